#include <iostream>

#include "heading.h"

// std::endl on purpose: the flush at every heading also pushes out the
// previous section's printf lines, which share the synchronised stdout.
void writeHeading(const char* banner, int emptyLinesAfter)
{
    std::cout << std::endl;
    std::cout << banner << std::endl;
    for (int i = 0; i < emptyLinesAfter; i++) {
        std::cout << std::endl;
    }
}
