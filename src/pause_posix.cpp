// No POSIX shell knows PAUSE, and handing it to /bin/sh would print an error
// and run whatever program called PAUSE comes first on the PATH. So this
// stands in for cmd.exe's built-in without starting a shell at all.
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "pause.h"

namespace {

const char prompt[] = "Press any key to continue . . . ";

// The terminal modes to put back and the ones the wait uses, shared with the
// signal handlers. Both are complete before the first handler is installed,
// so no handler can apply half-made modes.
struct termios savedModes;
struct termios rawModes;

// The Ctrl-Z handler's own installation, which it puts back after each stop.
struct sigaction suspendAction;

// Signals that can end the wait while the terminal is in raw mode: the keys
// that still generate signals (ISIG stays on), a kill, a hang-up.
const int exitSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int exitSignalCount = sizeof exitSignals / sizeof exitSignals[0];

// How long the rest of a key that sends several bytes may lag behind its
// first byte. Terminals send a key in one write, but a slow link can split it.
constexpr int keyTailMilliseconds = 50;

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
//
// The stop goes through SIGTSTP's default action, not SIGSTOP. When roots
// leads its own session (ssh -t, docker run -it, script -c), its process group
// is orphaned: no shell could ever continue it, and the kernel discards a
// default SIGTSTP there instead of stopping. The wait then simply goes on.
extern "C" void suspendAndResume(int /*sig*/)
{
    const int savedErrno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);

    signal(SIGTSTP, SIG_DFL);
    sigset_t stopOnly;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, SIGTSTP);
    sigset_t inHandler;
    // SIGTSTP is blocked while its handler runs; unblocked, the raised signal
    // takes effect before raise returns.
    sigprocmask(SIG_UNBLOCK, &stopOnly, &inHandler);
    raise(SIGTSTP);
    sigprocmask(SIG_SETMASK, &inHandler, nullptr);
    sigaction(SIGTSTP, &suspendAction, nullptr);

    tcsetattr(STDIN_FILENO, TCSANOW, &rawModes);
    errno = savedErrno;
}

// Continued after a stop, by Ctrl-Z or by any other stop signal: the shell
// has printed its own lines since the prompt, and may have set the terminal's
// modes for itself. Back in the foreground, roots takes up raw mode again
// and says once more why it waits. Continued in the background (bg), it
// leaves both alone. The carriage return makes the prompt overwrite itself
// when there was no stop at all, only a stray SIGCONT.
extern "C" void resumeWait(int /*sig*/)
{
    const int savedErrno = errno;
    if (tcgetpgrp(STDIN_FILENO) == getpgrp()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &rawModes);
        static_cast<void>(write(STDOUT_FILENO, "\r", 1));
        static_cast<void>(write(STDOUT_FILENO, prompt, sizeof prompt - 1));
    }
    errno = savedErrno;
}

// Reads one byte, retrying when a signal handler interrupts the read. End of
// input, a closed descriptor or any other error gives false, which ends the
// wait: the program never hangs without a terminal.
bool readOneByte(unsigned char* c)
{
    ssize_t n = 0;
    while ((n = read(STDIN_FILENO, c, 1)) < 0 && errno == EINTR) {
    }
    return n == 1;
}

// An arrow key, a function key or a letter outside ASCII sends several bytes.
// Leaving all but the first would hand the shell a stray "[A" after the
// program ends, so the whole key, and anything typed with it, is consumed.
void readWholeKey()
{
    unsigned char first = 0;
    if (!readOneByte(&first)) {
        return;
    }
    // An escape or a UTF-8 lead byte: the rest of its key may still be on the way.
    if (first == 0x1b || first >= 0xc0) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        char rest[64];
        while (poll(&input, 1, keyTailMilliseconds) > 0 && read(STDIN_FILENO, rest, sizeof rest) > 0) {
        }
    }
    tcflush(STDIN_FILENO, TCIFLUSH);
}

void waitForKeyOnTerminal()
{
    // One key, no Enter, no echo: what PAUSE does at a console. Ctrl-S and
    // Ctrl-Q are keys too (no IXON): otherwise Ctrl-S would not end the wait
    // but stop the terminal's output, and roots would hang on its last
    // newline until Ctrl-Q.
    rawModes = savedModes;
    rawModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    rawModes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    rawModes.c_cc[VMIN] = 1;
    rawModes.c_cc[VTIME] = 0;

    struct sigaction handler {};
    handler.sa_handler = restoreAndReraise;
    sigemptyset(&handler.sa_mask);
    struct sigaction previous[exitSignalCount] {};
    sigset_t handled;
    sigemptyset(&handled);
    for (int i = 0; i < exitSignalCount; i++) {
        sigaction(exitSignals[i], nullptr, &previous[i]);
        // A signal the caller chose to ignore (nohup, say) stays ignored.
        if (previous[i].sa_handler != SIG_IGN) {
            sigaction(exitSignals[i], &handler, nullptr);
        }
        sigaddset(&handled, exitSignals[i]);
    }
    suspendAction.sa_handler = suspendAndResume;
    sigemptyset(&suspendAction.sa_mask);
    suspendAction.sa_flags = SA_RESTART;
    struct sigaction previousSuspend {};
    sigaction(SIGTSTP, nullptr, &previousSuspend);
    if (previousSuspend.sa_handler != SIG_IGN) {
        sigaction(SIGTSTP, &suspendAction, nullptr);
    }
    sigaddset(&handled, SIGTSTP);
    // SIGCONT continues a stopped process whatever its disposition, so the
    // handler goes in unconditionally; the caller's disposition comes back.
    struct sigaction resume {};
    resume.sa_handler = resumeWait;
    sigemptyset(&resume.sa_mask);
    resume.sa_flags = SA_RESTART;
    struct sigaction previousResume {};
    sigaction(SIGCONT, &resume, &previousResume);
    sigaddset(&handled, SIGCONT);

    tcsetattr(STDIN_FILENO, TCSANOW, &rawModes);
    readWholeKey();

    // A handler running between the restore and the removal of the handlers
    // would leave the terminal raw. Held back until the old dispositions are
    // in place, such a signal then acts as it would have without the pause.
    sigset_t unblocked;
    sigprocmask(SIG_BLOCK, &handled, &unblocked);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
    sigaction(SIGCONT, &previousResume, nullptr);
    sigaction(SIGTSTP, &previousSuspend, nullptr);
    for (int i = 0; i < exitSignalCount; i++) {
        sigaction(exitSignals[i], &previous[i], nullptr);
    }
    sigprocmask(SIG_SETMASK, &unblocked, nullptr);
}

// The terminal is roots' to take over only when it is the controlling
// terminal on both standard input and standard output and roots' process
// group is in its foreground. Otherwise the prompt went into a pipe or a file
// (a pager may own the terminal's modes), or the keys belong to a shell that
// roots does not run under (setsid), or the shell has roots in the background.
bool ownsTheTerminal()
{
    const pid_t group = getpgrp();
    return tcgetpgrp(STDIN_FILENO) == group && tcgetpgrp(STDOUT_FILENO) == group;
}

}  // namespace

void ignoreBrokenPipe()
{
    // Without this a reader that stops early (head, a pager quit before the
    // end) would end roots with SIGPIPE, or not, depending on timing.
    signal(SIGPIPE, SIG_IGN);
}

void pauseForKey()
{
    std::fputs(prompt, stdout);
    std::fflush(stdout);

    if (isatty(STDIN_FILENO) == 0) {
        unsigned char ignored = 0;
        static_cast<void>(readOneByte(&ignored));
    } else if (ownsTheTerminal() && tcgetattr(STDIN_FILENO, &savedModes) == 0) {
        waitForKeyOnTerminal();
    }
    // A terminal that is not roots' own: no wait, and the terminal untouched.

    std::fputs("\n", stdout);
    std::fflush(stdout);
}
