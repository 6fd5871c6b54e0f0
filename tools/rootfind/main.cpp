// rootfind: roots' three methods on a function that the user types, each
// iterate and its residual printed as roots prints them. Unlike roots it
// takes input, does not pause, and exits 0 when it has printed its runs.
#include <cstdio>
#include <string>
#include <vector>

#include "rootfind.h"

namespace {

// A full disk or a closed pipe: what was asked for is not where the user
// expects it, which must not pass for success.
int finishOutput()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("rootfind: could not write to standard output\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    RootfindRun run;
    std::string message;
    switch (readArguments(arguments, run, message)) {
        case Command::Help:
            std::fputs(rootfindUsage().c_str(), stdout);
            return finishOutput();
        case Command::Version:
            std::puts("rootfind " ROOTS_VERSION);
            return finishOutput();
        case Command::Error:
            std::fputs(message.c_str(), stderr);
            std::fputs("usage: rootfind [options] EXPR; rootfind --help tells more\n", stderr);
            return 2;
        case Command::Run:
            break;
    }
    std::string notes;
    writeRun(run, notes);
    std::fputs(notes.c_str(), stderr);
    return finishOutput();
}
