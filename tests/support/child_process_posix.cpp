/*
 * Starts a program with chosen standard streams and gathers how it ended and what it wrote. Files,
 * pipes, argv and envp are built before fork, so the child only rewires descriptors 0, 1 and 2 and
 * execs. The parent meanwhile drops its spare pipe ends, takes the one byte if asked, polls for
 * the exit until the deadline, and reads the files once the child is gone.
 */
#include "child_process.h"
#include "stdout_capture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

ChildResult runChild(const std::string& path, const ChildOptions& options)
{
    // Files rather than pipes: a child that writes a lot never blocks on a full buffer while the
    // parent only waits for its exit.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int inPipe[2] = {-1, -1};
    if (options.in == Stdin::PipeWithData && pipe(inPipe) == 0) {
        // Small enough to sit in the pipe's buffer before anyone reads it.
        static const char data[] = "some keys\nand more\n";
        static_cast<void>(write(inPipe[1], data, sizeof data - 1));
        // With the only write end closed before fork, the child reads the data and then end of
        // file.
        close(inPipe[1]);
    }
    int outPipe[2] = {-1, -1};
    const bool outIsPipe = options.out == Stdout::PipeClosed || options.out == Stdout::PipeReadOnce;
    if (outIsPipe && pipe(outPipe) == 0 && options.out == Stdout::PipeClosed) {
        close(outPipe[0]);
        outPipe[0] = -1;
    }

    // getenv typically returns the first match, so an extra entry overrides an inherited one.
    std::vector<std::string> envStrings = options.env;
    for (char** e = environ; *e != nullptr; e++) {
        envStrings.emplace_back(*e);
    }
    std::vector<char*> argv;
#ifdef ROOTS_EMULATOR
    // A program for another architecture starts through its emulator.
    static std::string emulator = ROOTS_EMULATOR;
    argv.push_back(emulator.data());
#endif
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : options.args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(envStrings.size() + 1);
    for (std::string& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        switch (options.in) {
            case Stdin::DevNull:
                dup2(open("/dev/null", O_RDONLY), 0);
                break;
            case Stdin::Closed:
                close(0);
                break;
            case Stdin::PipeWithData:
                dup2(inPipe[0], 0);
                break;
        }
        switch (options.out) {
            case Stdout::Captured:
                dup2(fileno(out), 1);
                break;
            case Stdout::Closed:
                close(1);
                break;
            case Stdout::DevFull:
                dup2(open("/dev/full", O_WRONLY), 1);
                break;
            case Stdout::PipeClosed:
            case Stdout::PipeReadOnce:
                dup2(outPipe[1], 1);
                break;
        }
        // The reader's end stays with the parent alone, or the child could
        // never find its pipe broken.
        if (outPipe[0] >= 0) {
            close(outPipe[0]);
        }
        dup2(fileno(err), 2);
        // As a shell starts a program: a broken pipe ends it unless it says
        // otherwise, whatever the test runner does with SIGPIPE.
        signal(SIGPIPE, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; _exit skips the exit handlers and buffered output copied
        // from the test runner.
        _exit(127);
    }
    if (inPipe[0] >= 0) {
        close(inPipe[0]);
    }
    // A write end left open here would keep the read below from seeing end of file when the child
    // exits without writing.
    if (outPipe[1] >= 0) {
        close(outPipe[1]);
    }

    ChildResult result;
    int wstatus = 0;
    // Set before the wait for the first byte, so a silent child that uses up that wait is not
    // given a second full limit.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(ROOTS_CHILD_TIMEOUT_SECONDS);
    if (outPipe[0] >= 0) {
        pollfd reader{outPipe[0], POLLIN, 0};
        char first = 0;
        // A child that exits without output also wakes poll, by hangup; read then returns 0 and
        // out stays empty.
        if (poll(&reader, 1, ROOTS_CHILD_TIMEOUT_SECONDS * 1000) > 0 && read(outPipe[0], &first, 1) == 1) {
            result.out = std::string(1, first);
        }
        close(outPipe[0]);
    }
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.exited = WIFEXITED(wstatus);
    // A child killed at the deadline gives exited false and status 9, SIGKILL's number.
    result.status = result.exited ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus);
    result.out += readAndClose(out);
    result.err = readAndClose(err);
    return result;
}

void execProgram(const char* path)
{
#ifdef ROOTS_EMULATOR
    execl(ROOTS_EMULATOR, ROOTS_EMULATOR, path, static_cast<char*>(nullptr));
#else
    execl(path, path, static_cast<char*>(nullptr));
#endif
    _exit(127);
}
