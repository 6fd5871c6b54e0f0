// No POSIX shell knows PAUSE, and handing it to /bin/sh would print an error
// and run whatever program called PAUSE comes first on the PATH. So this
// stands in for cmd.exe's built-in without starting a shell at all.
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

#include "pause.h"

namespace {

// The terminal modes to put back and the ones the wait uses, shared with the
// signal handlers. Written only before the handlers are installed, so the
// handlers read stable copies.
struct termios savedModes;
struct termios rawModes;

// Signals that can end the wait while the terminal is in raw mode: the keys
// that still generate signals (ISIG stays on), a kill, a hang-up.
const int exitSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int exitSignalCount = sizeof exitSignals / sizeof exitSignals[0];

extern "C" void restoreAndReraise(int sig)
{
    // Only async-signal-safe calls here. The signal is blocked while this
    // runs, so the re-raise is delivered, with its default action, as soon as
    // the handler returns: the process ends as that signal would have ended it.
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Ctrl-Z: give the shell back its terminal as it was, stop, and take up the
// wait again in raw mode when continued; otherwise, after fg, the key would
// need Enter and be echoed.
extern "C" void suspendAndResume(int /*sig*/)
{
    const int savedErrno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    raise(SIGSTOP);
    tcsetattr(STDIN_FILENO, TCSANOW, &rawModes);
    errno = savedErrno;
}

// Reads one byte; end of input, a closed descriptor or any other error ends
// the wait, so the program never hangs without a terminal.
void readOneByte()
{
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
    }
}

void waitForKeyOnTerminal()
{
    struct sigaction handler {};
    handler.sa_handler = restoreAndReraise;
    sigemptyset(&handler.sa_mask);
    struct sigaction previous[exitSignalCount] {};
    for (int i = 0; i < exitSignalCount; i++) {
        sigaction(exitSignals[i], nullptr, &previous[i]);
        // A signal the caller chose to ignore (nohup, say) stays ignored.
        if (previous[i].sa_handler != SIG_IGN) {
            sigaction(exitSignals[i], &handler, nullptr);
        }
    }
    struct sigaction suspend {};
    suspend.sa_handler = suspendAndResume;
    sigemptyset(&suspend.sa_mask);
    suspend.sa_flags = SA_RESTART;
    struct sigaction previousSuspend {};
    sigaction(SIGTSTP, nullptr, &previousSuspend);
    if (previousSuspend.sa_handler != SIG_IGN) {
        sigaction(SIGTSTP, &suspend, nullptr);
    }

    // One key, no Enter, no echo: what PAUSE does at a console.
    rawModes = savedModes;
    rawModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    rawModes.c_cc[VMIN] = 1;
    rawModes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &rawModes);
    readOneByte();
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);

    sigaction(SIGTSTP, &previousSuspend, nullptr);
    for (int i = 0; i < exitSignalCount; i++) {
        sigaction(exitSignals[i], &previous[i], nullptr);
    }
}

}  // namespace

void pauseForKey()
{
    std::fputs("Press any key to continue . . . ", stdout);
    std::fflush(stdout);

    if (isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &savedModes) == 0) {
        waitForKeyOnTerminal();
    } else {
        readOneByte();
    }

    std::fputs("\n", stdout);
    std::fflush(stdout);
}
