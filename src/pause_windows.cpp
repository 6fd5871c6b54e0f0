#include <cstdlib>

#include "pause.h"

void pauseForKey()
{
    // PAUSE is a built-in of cmd.exe: it prints its prompt in the user's
    // language and waits for one key. Its result is of no use to the run.
    static_cast<void>(std::system("PAUSE"));
}

void ignoreBrokenPipe()
{
    // Nothing to do: Windows has no SIGPIPE, and a write into a closed pipe
    // already just fails.
}
