// The pause at a real terminal: roots started on a pseudo-terminal as its
// controlling terminal, the way a user starts it from a shell.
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

bool sameModes(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

bool inRawMode(const termios& t)
{
    return (t.c_lflag & (ICANON | ECHO)) == 0;
}

class TerminalSession {
public:
    TerminalSession()
    {
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
            return;
        }
        tcgetattr(slave_, &before_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, 0);
            dup2(slave_, 1);
            dup2(slave_, 2);
            close(master_);
            close(slave_);
#ifdef ROOTS_EMULATOR
            execl(ROOTS_EMULATOR, ROOTS_EMULATOR, ROOTS_EXE, static_cast<char*>(nullptr));
#else
            execl(ROOTS_EXE, ROOTS_EXE, static_cast<char*>(nullptr));
#endif
            _exit(127);
        }
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    ~TerminalSession()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
        close(slave_);
    }

    bool started() const
    {
        return pid_ > 0;
    }

    // Reads what the program shows until text appears or time runs out.
    bool waitFor(const std::string& text, std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (screen_.find(text) == std::string::npos && Clock::now() < deadline) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buffer[4096];
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n > 0) {
                    screen_.append(buffer, static_cast<size_t>(n));
                }
            }
        }
        return screen_.find(text) != std::string::npos;
    }

    // Waits until the terminal's modes satisfy pred, or time runs out.
    template <typename Pred>
    bool waitForModes(Pred pred, std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        termios now{};
        while (Clock::now() < deadline) {
            if (tcgetattr(slave_, &now) == 0 && pred(now)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    bool running()
    {
        return waitpid(pid_, &status_, WNOHANG) == 0;
    }

    // Waits for the end; false if the program is still running at the limit.
    bool waitForEnd(std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (waitpid(pid_, &status_, WNOHANG) == pid_) {
                ended_ = true;
                return true;
            }
            waitFor("\x01never", std::chrono::milliseconds(5));
        }
        return false;
    }

    // Waits until the program is stopped (as by Ctrl-Z).
    bool waitForStop(std::chrono::milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (waitpid(pid_, &status_, WNOHANG | WUNTRACED) == pid_ && WIFSTOPPED(status_)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    void type(const std::string& keys) const
    {
        static_cast<void>(write(master_, keys.data(), keys.size()));
    }
    void signal(int sig) const
    {
        kill(pid_, sig);
    }
    int status() const
    {
        return status_;
    }
    const std::string& screen() const
    {
        return screen_;
    }
    const termios& modesBefore() const
    {
        return before_;
    }
    int slave() const
    {
        return slave_;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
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

class PauseTerminalTest : public testing::TestWithParam<Ending> {};

TEST_P(PauseTerminalTest, WaitsInRawModeAndPutsTheTerminalBack)
{
    const Ending& e = GetParam();
    TerminalSession session;
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . ", std::chrono::seconds(10)))
        << session.screen();
    // The whole report comes before the prompt.
    EXPECT_NE(std::string::npos, session.screen().find("13\tx = 1.414213562373095"));

    // One key without Enter and without echo.
    EXPECT_TRUE(session.waitForModes(inRawMode, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(session.running()) << "roots did not wait at the terminal";

    if (e.keys != nullptr) {
        session.type(e.keys);
    }
    if (e.signal != 0) {
        session.signal(e.signal);
    }
    ASSERT_TRUE(session.waitForEnd(std::chrono::seconds(10))) << "roots went on waiting";

    if (e.expectedSignal == 0) {
        ASSERT_TRUE(WIFEXITED(session.status()));
        EXPECT_EQ(1, WEXITSTATUS(session.status()));
        EXPECT_TRUE(session.waitFor("continue . . . \r\n", std::chrono::seconds(2)));
    } else {
        ASSERT_TRUE(WIFSIGNALED(session.status()));
        EXPECT_EQ(e.expectedSignal, WTERMSIG(session.status()));
    }
    termios after{};
    ASSERT_EQ(0, tcgetattr(session.slave(), &after));
    EXPECT_TRUE(sameModes(session.modesBefore(), after)) << "terminal modes changed";
    // Nothing typed was echoed.
    if (e.keys != nullptr && e.keys[0] == 'k') {
        EXPECT_EQ(std::string::npos, session.screen().find("continue . . . k"));
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, PauseTerminalTest,
                         testing::Values(Ending{"a key", "k", 0, 0},
                                         // Without canonical mode the end-of-file key is just a key.
                                         Ending{"ctrl-d", "\x04", 0, 0}, Ending{"ctrl-c", "\x03", 0, SIGINT},
                                         Ending{"sigterm", nullptr, SIGTERM, SIGTERM},
                                         Ending{"sighup", nullptr, SIGHUP, SIGHUP}),
                         [](const testing::TestParamInfo<Ending>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(PauseTerminalTest, CtrlZGivesTheTerminalBackAndContinuingResumesTheWait)
{
    TerminalSession session;
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . ", std::chrono::seconds(10)));
    ASSERT_TRUE(session.waitForModes(inRawMode, std::chrono::seconds(5)));

    session.type("\x1a");
    ASSERT_TRUE(session.waitForStop(std::chrono::seconds(10))) << "Ctrl-Z did not stop roots";
    termios stopped{};
    ASSERT_EQ(0, tcgetattr(session.slave(), &stopped));
    EXPECT_TRUE(sameModes(session.modesBefore(), stopped)) << "the shell got the terminal back changed";

    // As the shell's fg does: the wait goes on in raw mode, and one key ends it.
    session.signal(SIGCONT);
    EXPECT_TRUE(session.waitForModes(inRawMode, std::chrono::seconds(5)));
    session.type("k");
    ASSERT_TRUE(session.waitForEnd(std::chrono::seconds(10)));
    ASSERT_TRUE(WIFEXITED(session.status()));
    EXPECT_EQ(1, WEXITSTATUS(session.status()));
    termios after{};
    ASSERT_EQ(0, tcgetattr(session.slave(), &after));
    EXPECT_TRUE(sameModes(session.modesBefore(), after));
}

}  // namespace
