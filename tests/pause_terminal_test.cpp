// The pause at a real terminal: roots started on a pseudo-terminal the ways
// it meets one in use, as a shell's job, leading its own session (ssh -t,
// script), in the background, or on a terminal it does not control.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "support/case_name.h"
#include "support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

const char* const lastReportLine = "13\tx = 1.414213562373095\tf(x) = -0.000000000000001";
const char* const prompt = "Press any key to continue . . . ";

bool sameModes(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The wait's modes: one byte ends a read, with no line to finish and no time
// limit; no echo; Ctrl-S and Ctrl-Q are keys, and the signal keys still
// send their signals.
bool inRawMode(const termios& t)
{
    return (t.c_lflag & (ICANON | ECHO)) == 0 && (t.c_lflag & ISIG) != 0 && (t.c_iflag & IXON) == 0 &&
           t.c_cc[VMIN] == 1 && t.c_cc[VTIME] == 0;
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        n++;
    }
    return n;
}

// What Linux's /proc says of a process at this moment. A wait is shown by
// the state it leaves behind, not by nothing happening for a while: a window
// that a loaded machine may sleep through proves nothing.
std::string procFile(pid_t pid, const char* name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fields of /proc/PID/stat after the command's name, which may hold
// spaces and parentheses: the state first (R running, S asleep, T stopped),
// then the parent, the process group.
std::istringstream statFields(const std::string& stat)
{
    const size_t close = stat.rfind(')');
    return std::istringstream(close == std::string::npos ? "" : stat.substr(close + 1));
}

char processState(pid_t pid)
{
    char state = '?';
    statFields(procFile(pid, "stat")) >> state;
    return state;
}

// Whether the process sleeps in read(0, buffer, 1): roots waiting for the
// first byte of a key, which only a byte or a signal can end (with the
// terminal in the wait's modes), or, with oneByte false, asleep in some
// other system call, as roots is while it waits for the rest of a key.
// Under an emulator the call is the host's, whose numbers differ from the
// target's, so there the arguments alone identify the read. Where the call
// cannot be read at all (no permission to look into the process), its sleep
// is all that counts.
bool asleepReading(pid_t pid, bool oneByte)
{
    // The call first, then the state: asleep after it was seen in the call,
    // it sleeps in that call. A running process shows "running" instead.
    const std::string call = procFile(pid, "syscall");
    if (processState(pid) != 'S') {
        return false;
    }
    if (call.empty()) {
        return true;
    }
    std::istringstream fields(call);
    std::string number;
    std::string fd;
    std::string buffer;
    std::string count;
    if (!(fields >> number >> fd >> buffer >> count) || number == "-1") {
        return false;
    }
#ifdef ROOTS_EMULATOR
    const bool numberMatches = true;
#else
    const bool numberMatches = number == std::to_string(SYS_read);
#endif
    return (numberMatches && fd == "0x0" && count == "0x1") == oneByte;
}

#ifndef ROOTS_EMULATOR
// Whether the process ignores sig, from the mask that /proc/PID/status shows.
// (qemu catches every signal itself and applies the target's disposition, so
// there the host's mask shows none ignored.)
bool ignores(pid_t pid, int sig)
{
    std::istringstream status(procFile(pid, "status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 7, "SigIgn:") == 0) {
            return ((std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1U) != 0;
        }
    }
    return false;
}
#endif

// The process named name in process group group, or -1.
pid_t processInGroup(const std::string& name, pid_t group)
{
    DIR* proc = opendir("/proc");
    pid_t found = -1;
    for (dirent* entry = proc != nullptr ? readdir(proc) : nullptr; entry != nullptr && found < 0;
         entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        const std::string stat = pid > 0 ? procFile(pid, "stat") : "";
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos ||
            stat.substr(open + 1, close - open - 1) != name) {
            continue;
        }
        char state = '?';
        pid_t parent = -1;
        pid_t itsGroup = -1;
        if (statFields(stat) >> state >> parent >> itsGroup && itsGroup == group) {
            found = pid;
        }
    }
    if (proc != nullptr) {
        closedir(proc);
    }
    return found;
}

// Why no pseudo-terminal can be had here (a container or a chroot without
// /dev/pts, say), or nothing when one can.
const std::string& noTerminalReason()
{
    static const std::string reason = [] {
        int master = -1;
        int slave = -1;
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            return "no pseudo-terminal can be opened here (openpty: " + std::string(std::strerror(errno)) +
                   "; in a chroot or container, is /dev/pts mounted?)";
        }
        close(master);
        close(slave);
        return std::string();
    }();
    return reason;
}

// Every test here needs a pseudo-terminal; without one it is skipped with
// the reason instead of failing at its first step.
class TerminalTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!noTerminalReason().empty()) {
            GTEST_SKIP() << noTerminalReason();
        }
    }
};

// How roots meets the terminal.
enum class Setup {
    // roots leads its own session, the terminal its controlling terminal:
    // its process group is orphaned, as under ssh -t, docker run -it, script.
    OwnSession,
    // A shell-like parent leads the session and runs roots as a job in its
    // own process group, in the foreground or in the background.
    ForegroundJob,
    BackgroundJob,
    // roots leads a session that has no controlling terminal (setsid).
    NotControlling,
    // An interactive POSIX shell, with job control, leads the session; the
    // test types the command that starts roots.
    Shell,
};

enum class Output { Terminal, Pipe };

// As an interactive shell starts a job: the signals of the terminal act by
// default, whatever the test runner ignores or blocks (a background job of a
// script ignores SIGINT and SIGQUIT, nohup SIGHUP); ignored, if asked, the
// one that the caller chose to ignore.
void defaultSignals(int ignoredSignal)
{
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT}) {
        ::signal(sig, SIG_DFL);
    }
    if (ignoredSignal != 0) {
        ::signal(ignoredSignal, SIG_IGN);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The command line that starts roots, as typed at a shell.
std::string rootsCommand()
{
#ifdef ROOTS_EMULATOR
    return std::string(ROOTS_EMULATOR) + " '" + ROOTS_EXE + "'";
#else
    return std::string("'") + ROOTS_EXE + "'";
#endif
}

const char* const shellPrompt = "roots-test$ ";

[[noreturn]] void execShell()
{
    defaultSignals(0);
    setenv("PS1", shellPrompt, 1);
    unsetenv("ENV");  // no start-up file of the user's
    execl("/bin/sh", "sh", "-i", static_cast<char*>(nullptr));
    _exit(127);
}

[[noreturn]] void execRoots(int ignoredSignal)
{
    defaultSignals(ignoredSignal);
    // SIGQUIT ends roots with a core dump; none is wanted in the build tree.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    execProgram(ROOTS_EXE);
}

// The shell-like parent of a job, as a shell that notices a stop before the
// whole job has stopped: on SIGUSR1 it takes the terminal back and only then
// stops roots; on SIGUSR2, as fg, it hands the terminal over and continues it.
int jobTerminal = -1;
pid_t jobRoots = -1;

extern "C" void takeTerminalThenStop(int /*sig*/)
{
    tcsetpgrp(jobTerminal, getpgrp());
    kill(jobRoots, SIGTSTP);
}

extern "C" void giveTerminalAndContinue(int /*sig*/)
{
    tcsetpgrp(jobTerminal, jobRoots);
    kill(jobRoots, SIGCONT);
}

class TerminalSession {
public:
    // typedAhead is typed at the terminal before roots starts, as keys meant
    // for the shell that roots must leave alone when it does not wait.
    // ignoredSignal, if not 0, is ignored by roots' caller (nohup, say).
    explicit TerminalSession(Setup setup = Setup::OwnSession, Output output = Output::Terminal,
                             const std::string& typedAhead = "", int ignoredSignal = 0)
        : job_(setup == Setup::ForegroundJob || setup == Setup::BackgroundJob), ignored_signal_(ignoredSignal)
    {
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
            return;
        }
        tcgetattr(slave_, &before_);
        type(typedAhead);
        int outPipe[2] = {-1, -1};
        int statusPipe[2] = {-1, -1};
        if ((output == Output::Pipe && pipe(outPipe) != 0) || (job_ && pipe(statusPipe) != 0)) {
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            close(master_);
            close(outPipe[0]);
            close(statusPipe[0]);
            setsid();
            if (setup != Setup::NotControlling) {
                ioctl(slave_, TIOCSCTTY, 0);
            }
            if (job_) {
                runAsJob(setup == Setup::ForegroundJob, outPipe[1], statusPipe[1]);
            }
            if (setup == Setup::Shell) {
                attach(-1);
                execShell();
            }
            attachAndExec(outPipe[1]);
        }
        close(outPipe[1]);
        close(statusPipe[1]);
        out_ = outPipe[0];
        status_pipe_ = statusPipe[0];
        roots_ = child_;
        if (job_ && child_ > 0) {
            // The shell-like parent reports roots' process id first.
            pid_t pid = -1;
            roots_ = readStatusPipe(&pid, seconds(10)) ? pid : -1;
        }
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    ~TerminalSession()
    {
        if (!ended_) {
            for (pid_t pid : {roots_, child_}) {
                if (pid > 0) {
                    kill(pid, SIGKILL);
                }
            }
        }
        if (child_ > 0) {
            waitpid(child_, nullptr, 0);
        }
        for (int fd : {master_, slave_, out_, status_pipe_}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    bool started() const { return roots_ > 0; }

    // Reads what the program shows until text appears or time runs out.
    // Each wait here looks once more after its time is up, so that what has
    // already happened is seen however late a loaded machine lets it look.
    bool waitFor(const std::string& text, milliseconds limit) { return waitForCount(text, 1, limit); }

    // The same, until text has appeared n times.
    bool waitForCount(const std::string& text, size_t n, milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (countOf(screen_, text) < n) {
            const bool late = Clock::now() >= deadline;
            readScreen(late ? milliseconds(0) : milliseconds(20));
            if (late) {
                break;
            }
        }
        return countOf(screen_, text) >= n;
    }

    // Waits until the terminal's modes satisfy pred, or time runs out.
    template <typename Pred>
    bool waitForModes(Pred pred, milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        termios now{};
        for (;;) {
            const bool late = Clock::now() >= deadline;
            if (tcgetattr(slave_, &now) == 0 && pred(now)) {
                return true;
            }
            if (late) {
                return false;
            }
            std::this_thread::sleep_for(milliseconds(5));
        }
    }

    // Waits until roots (or the process pid, if given) sleeps in the read of
    // the first byte of a key, the terminal in the wait's modes: a state that
    // only a byte or a signal can end. False if it ends or stops first, or
    // time runs out.
    bool waitsForAKey(milliseconds limit, pid_t pid = -1)
    {
        return waitForState(limit, pid, [this](pid_t p) {
            termios now{};
            return asleepReading(p, true) && tcgetattr(slave_, &now) == 0 && inRawMode(now);
        });
    }

    // Waits until roots has read the first byte of a key and sleeps waiting
    // for the rest of it.
    bool waitsForTheRestOfAKey(milliseconds limit)
    {
        return waitForState(limit, -1, [](pid_t p) { return asleepReading(p, false); });
    }

    // The roots process in the terminal's foreground process group, as a
    // shell's job started it, or -1.
    pid_t foregroundRoots() const { return processInGroup("roots", tcgetpgrp(master_)); }

    // Reads the screen up to everything written to the terminal so far: a
    // marker written now comes after all of it, so once the marker shows,
    // nothing written before it is still on the way.
    bool showsAllWritten(milliseconds limit)
    {
        static const std::string marker = "[the test's marker]";
        static_cast<void>(write(slave_, marker.data(), marker.size()));
        return waitForCount(marker, countOf(screen_, marker) + 1, limit);
    }

    // Waits for the end; false if the program is still running, or stopped,
    // at the limit.
    bool waitForEnd(milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (!ended_ && nextStatus(deadline)) {
            ended_ = WIFEXITED(status_) || WIFSIGNALED(status_);
        }
        return ended_;
    }

    // Waits until the program is stopped (as by Ctrl-Z).
    bool waitForStop(milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (nextStatus(deadline)) {
            if (WIFSTOPPED(status_)) {
                return true;
            }
            ended_ = WIFEXITED(status_) || WIFSIGNALED(status_);
        }
        return false;
    }

    void type(const std::string& keys) const { static_cast<void>(write(master_, keys.data(), keys.size())); }
    void signal(int sig) const { kill(roots_, sig); }
    void signalParent(int sig) const { kill(child_, sig); }
    pid_t pid() const { return roots_; }
    int status() const { return status_; }
    const std::string& screen() const { return screen_; }

    // roots has printed the prompt and waits at it, the terminal in raw mode.
    testing::AssertionResult waitsAtThePrompt()
    {
        if (!started()) {
            return testing::AssertionFailure() << "roots did not start";
        }
        if (!waitFor(prompt, seconds(10))) {
            return testing::AssertionFailure() << "no prompt:\n" << screen_;
        }
        if (!waitForModes(inRawMode, seconds(5))) {
            return testing::AssertionFailure() << "the terminal is not in raw mode";
        }
        return testing::AssertionSuccess();
    }

    // roots ends as after its key: it exits, with status 1. `otherwise` says
    // what it did where it had not ended 10 seconds on.
    testing::AssertionResult exitsWithOne(const char* otherwise)
    {
        if (!waitForEnd(seconds(10))) {
            return testing::AssertionFailure() << otherwise;
        }
        if (!WIFEXITED(status_)) {
            return testing::AssertionFailure() << "roots was ended by signal " << WTERMSIG(status_);
        }
        if (WEXITSTATUS(status_) != 1) {
            return testing::AssertionFailure() << "roots exited with status " << WEXITSTATUS(status_);
        }
        return testing::AssertionSuccess();
    }

    // A key ends the wait: roots exits with 1, the terminal's modes as it
    // found them.
    testing::AssertionResult keyEndsTheWait(const char* otherwise)
    {
        type("k");
        testing::AssertionResult exited = exitsWithOne(otherwise);
        if (exited && !modesAsBefore()) {
            return testing::AssertionFailure() << "terminal modes changed";
        }
        return exited;
    }

    // Whether the terminal's modes now are those it had before roots started.
    bool modesAsBefore() const
    {
        termios now{};
        return tcgetattr(slave_, &now) == 0 && sameModes(before_, now);
    }

    // Everything roots wrote into the pipe on its standard output.
    std::string pipeOutput() const
    {
        std::string text;
        pollfd p{out_, POLLIN, 0};
        char buffer[4096];
        ssize_t n = 0;
        while (poll(&p, 1, 2000) > 0 && (n = read(out_, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    // What the next program to read the terminal would get: typed bytes that
    // nobody consumed, whole lines or not.
    std::string pendingInput() const
    {
        termios look = before_;
        look.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        look.c_cc[VMIN] = 0;
        look.c_cc[VTIME] = 2;
        tcsetattr(slave_, TCSANOW, &look);
        std::string pending;
        char buffer[256];
        ssize_t n = 0;
        while ((n = read(slave_, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<size_t>(n));
        }
        tcsetattr(slave_, TCSANOW, &before_);
        return pending;
    }

private:
    // In the child: the terminal, or the pipe, becomes the standard streams.
    void attach(int outPipe) const
    {
        dup2(slave_, 0);
        dup2(outPipe >= 0 ? outPipe : slave_, 1);
        dup2(slave_, 2);
        close(slave_);
        if (outPipe >= 0) {
            close(outPipe);
        }
    }

    [[noreturn]] void attachAndExec(int outPipe) const
    {
        attach(outPipe);
        execRoots(ignored_signal_);
    }

    // In the child, now a session leader with the terminal: acts as a job
    // control shell would. roots gets a process group of its own, made the
    // terminal's foreground group if asked, before it starts; its changes of
    // state go back to the test through the status pipe.
    [[noreturn]] void runAsJob(bool foreground, int outPipe, int statusPipe) const
    {
        const pid_t pid = fork();
        if (pid == 0) {
            close(statusPipe);
            setpgid(0, 0);
            if (foreground) {
                // A background group may change the foreground only when
                // SIGTTOU does not stop it.
                ::signal(SIGTTOU, SIG_IGN);
                tcsetpgrp(slave_, getpgrp());
                ::signal(SIGTTOU, SIG_DFL);
            }
            attachAndExec(outPipe);
        }
        if (outPipe >= 0) {
            close(outPipe);
        }
        jobTerminal = slave_;
        jobRoots = pid;
        ::signal(SIGTTOU, SIG_IGN);
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        action.sa_handler = takeTerminalThenStop;
        sigaction(SIGUSR1, &action, nullptr);
        action.sa_handler = giveTerminalAndContinue;
        sigaction(SIGUSR2, &action, nullptr);
        static_cast<void>(write(statusPipe, &pid, sizeof pid));
        int status = 0;
        while (pid > 0 && waitpid(pid, &status, WUNTRACED) == pid) {
            static_cast<void>(write(statusPipe, &status, sizeof status));
            if (!WIFSTOPPED(status)) {
                break;
            }
        }
        _exit(0);
    }

    void readScreen(milliseconds limit)
    {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(limit.count())) > 0) {
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                screen_.append(buffer, static_cast<size_t>(n));
            }
        }
    }

    template <typename T>
    bool readStatusPipe(T* value, milliseconds limit)
    {
        pollfd p{status_pipe_, POLLIN, 0};
        return poll(&p, 1, static_cast<int>(limit.count())) > 0 &&
               read(status_pipe_, value, sizeof *value) == static_cast<ssize_t>(sizeof *value);
    }

    // Whether roots' state has changed (stopped, exited, killed), into
    // status_, without waiting.
    bool statusChanged()
    {
        if (job_) {
            return readStatusPipe(&status_, milliseconds(0));
        }
        return waitpid(child_, &status_, WNOHANG | WUNTRACED) == child_;
    }

    // The next change of roots' state before the deadline, into status_;
    // meanwhile keeps reading the screen, so that roots never blocks on a
    // full terminal.
    bool nextStatus(Clock::time_point deadline)
    {
        for (;;) {
            const bool late = Clock::now() >= deadline;
            if (statusChanged()) {
                return true;
            }
            if (late) {
                return false;
            }
            readScreen(milliseconds(5));
        }
    }

    // Waits until inState holds for the process pid (roots if -1), reading
    // the screen meanwhile; false once roots ends or stops, or at the limit.
    template <typename Pred>
    bool waitForState(milliseconds limit, pid_t pid, Pred inState)
    {
        const auto deadline = Clock::now() + limit;
        for (;;) {
            const bool late = Clock::now() >= deadline;
            const pid_t p = pid > 0 ? pid : roots_;
            if (p <= 0 || ended_) {
                return false;
            }
            if (statusChanged()) {
                ended_ = WIFEXITED(status_) || WIFSIGNALED(status_);
                return false;
            }
            if (inState(p)) {
                return true;
            }
            if (late) {
                return false;
            }
            readScreen(milliseconds(1));
        }
    }

    bool job_;
    int ignored_signal_;
    int master_ = -1;
    int slave_ = -1;
    int out_ = -1;
    int status_pipe_ = -1;
    pid_t child_ = -1;  // roots itself, or the shell-like parent of a job
    pid_t roots_ = -1;
    int status_ = 0;
    bool ended_ = false;
    termios before_{};
    std::string screen_;
};

struct Ending {
    const char* name;
    const char* keys;    // typed at the terminal, or nullptr
    int signal;          // sent with kill, or 0
    int expectedSignal;  // the signal that ends roots, or 0 for exit status 1
};

void PrintTo(const Ending& e, std::ostream* os)
{
    *os << e.name;
}

class PauseTerminalTest : public TerminalTest, public testing::WithParamInterface<Ending> {};

TEST_P(PauseTerminalTest, WaitsInRawModeAndPutsTheTerminalBack)
{
    const Ending& e = GetParam();
    TerminalSession session;
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor(prompt, seconds(10))) << session.screen();
    // The whole report comes before the prompt.
    EXPECT_NE(std::string::npos, session.screen().find("13\tx = 1.414213562373095"));

    // One key without Enter and without echo: roots sleeps in a read that
    // only a byte or a signal can end, and nothing else ends it meanwhile.
    ASSERT_TRUE(session.waitsForAKey(seconds(10))) << "roots did not wait at the terminal";
    EXPECT_FALSE(session.waitForEnd(milliseconds(200))) << "roots did not wait at the terminal";

    if (e.keys != nullptr) {
        session.type(e.keys);
    }
    if (e.signal != 0) {
        session.signal(e.signal);
    }
    ASSERT_TRUE(session.waitForEnd(seconds(10))) << "roots went on waiting";

    if (e.expectedSignal == 0) {
        ASSERT_TRUE(WIFEXITED(session.status()));
        EXPECT_EQ(1, WEXITSTATUS(session.status()));
        // Nothing typed was echoed between the prompt and the newline.
        EXPECT_TRUE(session.waitFor("continue . . . \r\n", seconds(2))) << session.screen();
    } else {
        ASSERT_TRUE(WIFSIGNALED(session.status()));
        EXPECT_EQ(e.expectedSignal, WTERMSIG(session.status()));
    }
    EXPECT_TRUE(session.modesAsBefore()) << "terminal modes changed";
    // The whole key went to roots: no "[A" for the shell.
    EXPECT_EQ("", session.pendingInput());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PauseTerminalTest,
    testing::Values(Ending{"a key", "k", 0, 0},
                    // Without canonical mode the end-of-file key is just a key,
                    // and without IXON so are the keys that stop and start output.
                    Ending{"ctrl-d", "\x04", 0, 0}, Ending{"ctrl-s", "\x13", 0, 0},
                    Ending{"ctrl-q", "\x11", 0, 0}, Ending{"escape alone", "\x1b", 0, 0},
                    Ending{"up arrow", "\x1b[A", 0, 0}, Ending{"function key F5", "\x1b[15~", 0, 0},
                    Ending{"non-ASCII letter", "\xc3\xbc", 0, 0}, Ending{"ctrl-c", "\x03", 0, SIGINT},
                    Ending{"ctrl-backslash", "\x1c", 0, SIGQUIT},
                    Ending{"sigterm", nullptr, SIGTERM, SIGTERM}, Ending{"sighup", nullptr, SIGHUP, SIGHUP}),
    CaseName());

// A key whose bytes come in more than one write, as over a slow link: having
// read the first, roots waits a moment for the rest and takes it too, so
// that the shell gets no stray "[A" after it.
struct SplitKey {
    const char* name;
    const char* first;  // typed first
    const char* rest;   // typed once roots has read the first byte
};

void PrintTo(const SplitKey& k, std::ostream* os)
{
    *os << k.name;
}

class PauseSplitKeyTest : public TerminalTest, public testing::WithParamInterface<SplitKey> {};

TEST_P(PauseSplitKeyTest, TakesTheRestOfTheKey)
{
    const SplitKey& k = GetParam();
    // roots waits 50 ms after each part for more of its key. It must be seen
    // waiting, and a rest typed within that time of the first byte must be
    // taken; a later one may be the shell's. A try on a machine too busy to
    // look and type within that time proves only what holds either way, and
    // is made again.
    const milliseconds tailTime(50);
    bool inTime = false;
    for (int attempt = 0; attempt < 20 && !inTime && !HasFailure(); attempt++) {
        TerminalSession session;
        ASSERT_TRUE(session.started());
        ASSERT_TRUE(session.waitsForAKey(seconds(10))) << session.screen();
        const auto typed = Clock::now();
        session.type(k.first);
        if (session.waitsForTheRestOfAKey(seconds(10))) {
            session.type(k.rest);
            inTime = Clock::now() - typed < tailTime;
        } else {
            ASSERT_TRUE(Clock::now() - typed >= tailTime) << "roots took one byte and went on";
        }

        ASSERT_TRUE(session.exitsWithOne("roots went on waiting"));
        EXPECT_TRUE(session.modesAsBefore());
        const std::string pending = session.pendingInput();
        if (inTime) {
            EXPECT_EQ("", pending) << "the rest of the key was left for the shell";
        } else {
            EXPECT_TRUE(pending.empty() || pending == k.rest) << pending;
        }
    }
    if (!inTime && !HasFailure()) {
        GTEST_SKIP() << "this machine was too busy to type the rest of a key within 50 ms in 20 tries";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseSplitKeyTest,
                         testing::Values(SplitKey{"up arrow", "\x1b", "[A"},
                                         SplitKey{"function key F5", "\x1b[1", "5~"},
                                         SplitKey{"non-ASCII letter", "\xc3", "\xbc"}),
                         CaseName());

using PauseJobControlTest = TerminalTest;

TEST_F(PauseJobControlTest, CtrlZGivesTheShellTheTerminalBackAndFgResumesTheWait)
{
    TerminalSession session(Setup::ForegroundJob);
    ASSERT_TRUE(session.waitsAtThePrompt());

    session.type("\x1a");
    ASSERT_TRUE(session.waitForStop(seconds(10))) << "Ctrl-Z did not stop roots";
    EXPECT_TRUE(session.modesAsBefore()) << "the shell got the terminal back changed";

    // As the shell's fg does: the wait goes on in raw mode, says again why it
    // waits, and one key ends it.
    session.signal(SIGCONT);
    EXPECT_TRUE(session.waitForModes(inRawMode, seconds(5)));
    EXPECT_TRUE(session.waitFor(std::string(prompt) + "\r" + prompt, seconds(5))) << session.screen();
    ASSERT_TRUE(session.keyEndsTheWait("roots went on waiting"));
}

// In a job of several processes (cmake, make, sh, roots under the run
// target) the shell hears of the stop from its own child and takes the
// terminal back before roots has put its modes back. roots must still
// restore them and stop, and after fg wait for a key, not stop again.
TEST_F(PauseJobControlTest, CtrlZAfterTheShellHasTakenTheTerminalBack)
{
    TerminalSession session(Setup::ForegroundJob);
    ASSERT_TRUE(session.waitsAtThePrompt());

    session.signalParent(SIGUSR1);
    ASSERT_TRUE(session.waitForStop(seconds(10))) << "roots did not stop";
    EXPECT_EQ(SIGTSTP, WSTOPSIG(session.status())) << "stopped before its modes were put back";
    EXPECT_TRUE(session.modesAsBefore()) << "the shell got the terminal back changed";

    session.signalParent(SIGUSR2);
    EXPECT_TRUE(session.waitForCount(prompt, 2, seconds(5))) << session.screen();
    EXPECT_TRUE(session.waitForModes(inRawMode, seconds(5)));
    ASSERT_TRUE(session.keyEndsTheWait("roots stopped again or went on waiting"));
}

// Continued in the background (bg), roots leaves the shell's terminal
// alone: no modes changed, no prompt written among the shell's lines.
// Needing the terminal, it stops again at once; fg then takes up the wait
// with the prompt once more, once.
TEST_F(PauseJobControlTest, BgLeavesTheTerminalAloneAndFgResumesTheWait)
{
    TerminalSession session(Setup::ForegroundJob);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor(prompt, seconds(10))) << session.screen();
    ASSERT_TRUE(session.waitsForAKey(seconds(10))) << session.screen();

    // Ctrl-Z as the shell sees it: it takes the terminal back, roots stops.
    session.signalParent(SIGUSR1);
    ASSERT_TRUE(session.waitForStop(seconds(10))) << "roots did not stop";
    ASSERT_TRUE(session.modesAsBefore());

    // bg: roots goes on while the shell keeps the terminal.
    session.signal(SIGCONT);
    ASSERT_TRUE(session.waitForStop(seconds(10))) << "roots went on in the background";
    const int stoppedBy = WSTOPSIG(session.status());
    EXPECT_TRUE(stoppedBy == SIGTTOU || stoppedBy == SIGTTIN) << "stopped by signal " << stoppedBy;
    EXPECT_TRUE(session.modesAsBefore()) << "roots changed the shell's modes from the background";
    ASSERT_TRUE(session.showsAllWritten(seconds(10)));
    EXPECT_EQ(1U, countOf(session.screen(), prompt)) << "a prompt from the background\n" << session.screen();

    // fg: the shell hands the terminal over and continues roots.
    session.signalParent(SIGUSR2);
    ASSERT_TRUE(session.waitsForAKey(seconds(10))) << session.screen();
    ASSERT_TRUE(session.showsAllWritten(seconds(10)));
    EXPECT_EQ(2U, countOf(session.screen(), prompt)) << session.screen();
    ASSERT_TRUE(session.keyEndsTheWait("roots stopped again or went on waiting"));
}

TEST_F(PauseJobControlTest, CtrlZInItsOwnSessionNeverLeavesRootsStopped)
{
    // No shell could continue roots here, so stopping would hang it and the
    // terminal for good; the key after Ctrl-Z must still end the wait.
    TerminalSession session(Setup::OwnSession);
    ASSERT_TRUE(session.waitsAtThePrompt());

    session.type("\x1a");
    ASSERT_TRUE(session.keyEndsTheWait("roots stopped or went on waiting"));
    // It never stopped, so nothing more was said: one prompt, one line end.
    EXPECT_EQ(1U, countOf(session.screen(), prompt)) << session.screen();
}

// What the shell printed for a command typed after the n-th shell prompt:
// the lines between its echo and the next prompt.
std::string shellOutput(const std::string& screen, size_t n)
{
    size_t at = 0;
    for (size_t i = 0; i < n && at != std::string::npos; i++) {
        at = screen.find(shellPrompt, at);
        at = at == std::string::npos ? at : at + std::strlen(shellPrompt);
    }
    const size_t echoEnd = at == std::string::npos ? at : screen.find("\r\n", at);
    if (echoEnd == std::string::npos) {
        return "";
    }
    const size_t next = screen.find(shellPrompt, echoEnd);
    return screen.substr(echoEnd + 2, next == std::string::npos ? std::string::npos : next - echoEnd - 2);
}

// Types a command line at the shell and waits until the shell has shown its
// prompt the given number of times in all.
bool runAtShell(TerminalSession& session, const std::string& line, size_t prompts,
                milliseconds limit = seconds(10))
{
    session.type(line + "\n");
    return session.waitForCount(shellPrompt, prompts, limit);
}

TEST_F(PauseJobControlTest, CtrlZAndFgUnderAShellShowThePromptAgain)
{
    // A real job-control shell at the terminal, and the keys a user types.
    TerminalSession session(Setup::Shell);
    ASSERT_TRUE(session.started());
    auto command = [&session](const std::string& line, size_t prompts) {
        return runAtShell(session, line, prompts);
    };
    ASSERT_TRUE(session.waitForCount(shellPrompt, 1, seconds(10))) << session.screen();
    ASSERT_TRUE(command("stty -g", 2)) << session.screen();

    session.type(rootsCommand() + "\n");
    ASSERT_TRUE(session.waitFor(std::string(lastReportLine) + "\r\n" + prompt, seconds(10)))
        << session.screen();
    ASSERT_TRUE(session.waitForModes(inRawMode, seconds(5)));
    session.type("\x1a");
    ASSERT_TRUE(session.waitForCount(shellPrompt, 3, seconds(10))) << "Ctrl-Z did not stop roots\n"
                                                                   << session.screen();

    // fg: the shell names the job, and roots says again why it waits.
    session.type("fg\n");
    ASSERT_TRUE(session.waitForCount(prompt, 2, seconds(10))) << session.screen();
    EXPECT_LT(session.screen().rfind("fg\r\n"), session.screen().rfind(prompt)) << session.screen();
    ASSERT_TRUE(session.waitForModes(inRawMode, seconds(5)));
    session.type("k");
    ASSERT_TRUE(session.waitForCount(shellPrompt, 4, seconds(10))) << "roots went on waiting\n"
                                                                   << session.screen();
    ASSERT_TRUE(command("echo \"status=$?\"", 5)) << session.screen();
    EXPECT_EQ("status=1\r\n", shellOutput(session.screen(), 4));

    // The shell's terminal as it was before roots ran.
    ASSERT_TRUE(command("stty -g", 6)) << session.screen();
    EXPECT_EQ(shellOutput(session.screen(), 1), shellOutput(session.screen(), 5));
    EXPECT_NE("", shellOutput(session.screen(), 1));

    session.type("exit\n");
    EXPECT_TRUE(session.waitForEnd(seconds(10)));
}

#ifdef ROOTS_CMAKE
// The command that starts the run target of this build tree as
// `cmake --workflow` does: from a cmake process that has the command's input,
// with standard input from /dev/null and the output shared.
std::string runTargetCommand()
{
    return std::string("'") + ROOTS_CMAKE +
           "' -E env sh -c 'exec \"$0\" --build \"$1\" --target run </dev/null' '" + ROOTS_CMAKE + "' '" +
           ROOTS_BUILD_DIR + "'";
}

// The run target hands roots the input of the command that started it, also
// through `cmake --workflow`: typed at a terminal roots waits for a key,
// after `< /dev/null` it does not.
TEST_F(PauseJobControlTest, RunTargetTakesTheInputOfTheCommand)
{
    TerminalSession session(Setup::Shell);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitForCount(shellPrompt, 1, seconds(10))) << session.screen();

    ASSERT_TRUE(runAtShell(session, runTargetCommand() + " < /dev/null", 2, seconds(60)))
        << "roots waited, with no input\n"
        << session.screen();
    EXPECT_EQ(1U, countOf(session.screen(), std::string(prompt) + "\r\n")) << session.screen();
    ASSERT_TRUE(runAtShell(session, "echo \"status=$?\"", 3)) << session.screen();
    EXPECT_EQ("status=0\r\n", shellOutput(session.screen(), 2));

    session.type(runTargetCommand() + "\n");
    ASSERT_TRUE(session.waitForCount(prompt, 2, seconds(60))) << session.screen();
    // roots, in the job that the shell started (cmake, make, sh, roots),
    // sleeps in the read of a key, and the shell gets no prompt meanwhile.
    const pid_t roots = session.foregroundRoots();
    ASSERT_GT(roots, 0) << "no roots in the terminal's foreground job";
    EXPECT_TRUE(session.waitsForAKey(seconds(10), roots)) << "roots did not wait at the terminal";
    EXPECT_FALSE(session.waitForCount(shellPrompt, 4, milliseconds(300))) << session.screen();
    session.type("k");
    ASSERT_TRUE(session.waitForCount(shellPrompt, 4, seconds(30))) << session.screen();
    ASSERT_TRUE(runAtShell(session, "echo \"status=$?\"", 5)) << session.screen();
    EXPECT_EQ("status=0\r\n", shellOutput(session.screen(), 4));
}
#endif

// A signal that roots' caller ignores stays ignored during the wait: it
// neither ends nor stops roots nor puts the terminal back early, and a key
// still ends the wait.
struct Ignored {
    const char* name;
    int signal;
    const char* keys;  // what sends it at the terminal, or nullptr for kill
};

void PrintTo(const Ignored& i, std::ostream* os)
{
    *os << i.name;
}

class PauseIgnoredSignalTest : public TerminalTest, public testing::WithParamInterface<Ignored> {};

TEST_P(PauseIgnoredSignalTest, StaysIgnoredDuringTheWait)
{
    const Ignored& i = GetParam();
    TerminalSession session(Setup::ForegroundJob, Output::Terminal, "", i.signal);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor(prompt, seconds(10))) << session.screen();
    ASSERT_TRUE(session.waitsForAKey(seconds(10))) << session.screen();
#ifndef ROOTS_EMULATOR
    // What keeps the signal from acting, whenever it comes.
    EXPECT_TRUE(ignores(session.pid(), i.signal)) << "roots does not ignore it during the wait";
#endif

    if (i.keys != nullptr) {
        session.type(i.keys);
    } else {
        session.signal(i.signal);
    }
    // kill drops an ignored signal before it returns; a typed one comes from
    // the terminal a moment later, and the window gives it that moment.
    EXPECT_FALSE(session.waitForEnd(milliseconds(500))) << "the ignored signal ended roots";
    EXPECT_TRUE(session.waitsForAKey(seconds(10)))
        << "the ignored signal stopped roots or put the terminal back";

    ASSERT_TRUE(session.keyEndsTheWait("roots went on waiting"));
}

INSTANTIATE_TEST_SUITE_P(Signals, PauseIgnoredSignalTest,
                         testing::Values(Ignored{"ctrl-c", SIGINT, "\x03"},
                                         Ignored{"ctrl-backslash", SIGQUIT, "\x1c"},
                                         Ignored{"sighup under nohup", SIGHUP, nullptr},
                                         Ignored{"sigterm", SIGTERM, nullptr},
                                         Ignored{"ctrl-z", SIGTSTP, "\x1a"}),
                         CaseName());

struct NotOurs {
    const char* name;
    Setup setup;
    Output output;
};

void PrintTo(const NotOurs& n, std::ostream* os)
{
    *os << n.name;
}

class PauseNotOursTest : public TerminalTest, public testing::WithParamInterface<NotOurs> {};

TEST_P(PauseNotOursTest, WritesThePromptAndLeavesTheTerminalAlone)
{
    const NotOurs& n = GetParam();
    const std::string forTheShell = "echo hello\n";
    TerminalSession session(n.setup, n.output, forTheShell);
    ASSERT_TRUE(session.started());

    ASSERT_TRUE(session.exitsWithOne("roots waited, or stopped, at a terminal not its own"));
    if (n.output == Output::Pipe) {
        EXPECT_NE(std::string::npos,
                  session.pipeOutput().find(std::string(lastReportLine) + "\n" + prompt + "\n"));
    } else {
        EXPECT_TRUE(session.waitFor(std::string(lastReportLine) + "\r\n" + prompt + "\r\n", seconds(2)))
            << session.screen();
    }
    EXPECT_TRUE(session.modesAsBefore()) << "terminal modes changed";
    EXPECT_EQ(forTheShell, session.pendingInput()) << "roots took keys meant for the shell";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PauseNotOursTest,
    testing::Values(
        // roots | less: the pager owns the terminal; roots > file: the prompt is in the file.
        NotOurs{"stdout a pipe", Setup::OwnSession, Output::Pipe},
        NotOurs{"stdout a pipe in a shell job", Setup::ForegroundJob, Output::Pipe},
        // setsid roots: the keys belong to the shell roots does not run under.
        NotOurs{"a terminal roots does not control", Setup::NotControlling, Output::Terminal},
        // roots &: the shell, in the foreground, reads the keys.
        NotOurs{"a background job", Setup::BackgroundJob, Output::Terminal}),
    CaseName());

}  // namespace
