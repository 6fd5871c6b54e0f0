#ifndef ROOTS_TESTS_CHILD_PROCESS_H
#define ROOTS_TESTS_CHILD_PROCESS_H

#include <string>
#include <vector>

// How the child's standard input and output are set up.
enum class Stdin { DevNull, Closed, PipeWithData };
// PipeClosed: a pipe whose reader is gone before the child starts.
// PipeReadOnce: a pipe whose reader takes one byte and leaves, as head -c 1.
enum class Stdout { Captured, Closed, DevFull, PipeClosed, PipeReadOnce };

struct ChildOptions {
    std::vector<std::string> args;
    Stdin in = Stdin::DevNull;
    Stdout out = Stdout::Captured;
    // Extra "NAME=value" entries, put before the inherited environment.
    std::vector<std::string> env;
};

struct ChildResult {
    bool exited = false;    // ended by exit or return from main
    int status = -1;        // exit status when exited, else the signal
    bool timedOut = false;  // killed by the runner after its time limit
    std::string out;
    std::string err;
};

// How long a child may run before it counts as hung. Builds whose programs
// start through a slow emulator set a longer time.
#ifndef ROOTS_CHILD_TIMEOUT_SECONDS
#ifdef _WIN32
#define ROOTS_CHILD_TIMEOUT_SECONDS 60
#else
#define ROOTS_CHILD_TIMEOUT_SECONDS 20
#endif
#endif

// Runs the program at path to its end, with a time limit so that a hang
// shows as a failure rather than a stuck test run.
ChildResult runChild(const std::string& path, const ChildOptions& options);

#ifndef _WIN32
// In a child that the test forked and set up: becomes the program at path,
// without arguments, through the emulator where this build's programs need
// one; exits with 127 where it cannot start.
[[noreturn]] void execProgram(const char* path);
#endif

#endif
