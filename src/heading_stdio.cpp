#include <cstdio>

#include "heading.h"

// The page's module: the bytes and the flush of the iostream version.
void writeHeading(const char* banner, int emptyLinesAfter)
{
    std::fputs("\n", stdout);
    std::fputs(banner, stdout);
    std::fputs("\n", stdout);
    for (int i = 0; i < emptyLinesAfter; i++) {
        std::fputs("\n", stdout);
    }
    std::fflush(stdout);
}
