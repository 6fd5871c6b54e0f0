// The pause at a real terminal: roots started on a pseudo-terminal the ways
// it meets one in use, as a shell's job, leading its own session (ssh -t,
// script), in the background, or on a terminal it does not control.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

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

bool inRawMode(const termios& t)
{
    return (t.c_lflag & (ICANON | ECHO)) == 0;
}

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
};

enum class Output { Terminal, Pipe };

[[noreturn]] void execRoots()
{
    // As an interactive shell starts a job: the signals of the terminal act
    // on roots by default, whatever the test runner ignores or blocks (a
    // background job of a script ignores SIGINT and SIGQUIT, nohup SIGHUP).
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU}) {
        ::signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
#ifdef ROOTS_EMULATOR
    execl(ROOTS_EMULATOR, ROOTS_EMULATOR, ROOTS_EXE, static_cast<char*>(nullptr));
#else
    execl(ROOTS_EXE, ROOTS_EXE, static_cast<char*>(nullptr));
#endif
    _exit(127);
}

class TerminalSession {
public:
    // typedAhead is typed at the terminal before roots starts, as keys meant
    // for the shell that roots must leave alone when it does not wait.
    explicit TerminalSession(Setup setup = Setup::OwnSession, Output output = Output::Terminal,
                             const std::string& typedAhead = "")
        : job_(setup == Setup::ForegroundJob || setup == Setup::BackgroundJob)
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
    bool waitFor(const std::string& text, milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (screen_.find(text) == std::string::npos && Clock::now() < deadline) {
            readScreen(milliseconds(20));
        }
        return screen_.find(text) != std::string::npos;
    }

    // Waits until the terminal's modes satisfy pred, or time runs out.
    template <typename Pred>
    bool waitForModes(Pred pred, milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        termios now{};
        while (Clock::now() < deadline) {
            if (tcgetattr(slave_, &now) == 0 && pred(now)) {
                return true;
            }
            std::this_thread::sleep_for(milliseconds(5));
        }
        return false;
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
    int status() const { return status_; }
    const std::string& screen() const { return screen_; }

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
    // In the child: the terminal, or the pipe, becomes roots' standard
    // streams, and roots starts.
    [[noreturn]] void attachAndExec(int outPipe) const
    {
        dup2(slave_, 0);
        dup2(outPipe >= 0 ? outPipe : slave_, 1);
        dup2(slave_, 2);
        close(slave_);
        if (outPipe >= 0) {
            close(outPipe);
        }
        execRoots();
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

    // The next change of roots' state (stopped, exited, killed) before the
    // deadline, into status_; meanwhile keeps reading the screen, so that
    // roots never blocks on a full terminal.
    bool nextStatus(Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            if (job_) {
                if (readStatusPipe(&status_, milliseconds(0))) {
                    return true;
                }
            } else if (waitpid(child_, &status_, WNOHANG | WUNTRACED) == child_) {
                return true;
            }
            readScreen(milliseconds(5));
        }
        return false;
    }

    bool job_;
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

std::string testName(const char* name)
{
    std::string s = name;
    for (char& c : s) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            c = '_';
        }
    }
    return s;
}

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

class PauseTerminalTest : public testing::TestWithParam<Ending> {};

TEST_P(PauseTerminalTest, WaitsInRawModeAndPutsTheTerminalBack)
{
    const Ending& e = GetParam();
    TerminalSession session;
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor(prompt, seconds(10))) << session.screen();
    // The whole report comes before the prompt.
    EXPECT_NE(std::string::npos, session.screen().find("13\tx = 1.414213562373095"));

    // One key without Enter and without echo.
    EXPECT_TRUE(session.waitForModes(inRawMode, seconds(5)));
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
                    // Without canonical mode the end-of-file key is just a key.
                    Ending{"ctrl-d", "\x04", 0, 0}, Ending{"escape alone", "\x1b", 0, 0},
                    Ending{"up arrow", "\x1b[A", 0, 0}, Ending{"function key F5", "\x1b[15~", 0, 0},
                    Ending{"non-ASCII letter", "\xc3\xbc", 0, 0}, Ending{"ctrl-c", "\x03", 0, SIGINT},
                    Ending{"sigterm", nullptr, SIGTERM, SIGTERM}, Ending{"sighup", nullptr, SIGHUP, SIGHUP}),
    [](const testing::TestParamInfo<Ending>& info) { return testName(info.param.name); });

TEST(PauseTerminalTest, CtrlZGivesTheShellTheTerminalBackAndFgResumesTheWait)
{
    TerminalSession session(Setup::ForegroundJob);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor(prompt, seconds(10))) << session.screen();
    ASSERT_TRUE(session.waitForModes(inRawMode, seconds(5)));

    session.type("\x1a");
    ASSERT_TRUE(session.waitForStop(seconds(10))) << "Ctrl-Z did not stop roots";
    EXPECT_TRUE(session.modesAsBefore()) << "the shell got the terminal back changed";

    // As the shell's fg does: the wait goes on in raw mode, and one key ends it.
    session.signal(SIGCONT);
    EXPECT_TRUE(session.waitForModes(inRawMode, seconds(5)));
    session.type("k");
    ASSERT_TRUE(session.waitForEnd(seconds(10)));
    ASSERT_TRUE(WIFEXITED(session.status()));
    EXPECT_EQ(1, WEXITSTATUS(session.status()));
    EXPECT_TRUE(session.modesAsBefore());
}

TEST(PauseTerminalTest, CtrlZInItsOwnSessionNeverLeavesRootsStopped)
{
    // No shell could continue roots here, so stopping would hang it and the
    // terminal for good; the key after Ctrl-Z must still end the wait.
    TerminalSession session(Setup::OwnSession);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor(prompt, seconds(10))) << session.screen();
    ASSERT_TRUE(session.waitForModes(inRawMode, seconds(5)));

    session.type("\x1a");
    session.type("k");
    ASSERT_TRUE(session.waitForEnd(seconds(10))) << "roots stopped or went on waiting";
    ASSERT_TRUE(WIFEXITED(session.status()));
    EXPECT_EQ(1, WEXITSTATUS(session.status()));
    EXPECT_TRUE(session.modesAsBefore());
}

struct NotOurs {
    const char* name;
    Setup setup;
    Output output;
};

void PrintTo(const NotOurs& n, std::ostream* os)
{
    *os << n.name;
}

class PauseNotOursTest : public testing::TestWithParam<NotOurs> {};

TEST_P(PauseNotOursTest, WritesThePromptAndLeavesTheTerminalAlone)
{
    const NotOurs& n = GetParam();
    const std::string forTheShell = "echo hello\n";
    TerminalSession session(n.setup, n.output, forTheShell);
    ASSERT_TRUE(session.started());

    ASSERT_TRUE(session.waitForEnd(seconds(10))) << "roots waited, or stopped, at a terminal not its own";
    ASSERT_TRUE(WIFEXITED(session.status()));
    EXPECT_EQ(1, WEXITSTATUS(session.status()));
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
    [](const testing::TestParamInfo<NotOurs>& info) { return testName(info.param.name); });

}  // namespace
