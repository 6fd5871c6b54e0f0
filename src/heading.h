// How the report's banners reach standard output. roots writes them through
// std::cout, flushing at each one (std::endl), as it always has; the page's
// WebAssembly module writes the same bytes with stdio, since iostreams would
// bring libc++'s locale machinery, most of the module's size, into the page.
#ifndef ROOTS_HEADING_H
#define ROOTS_HEADING_H

// An empty line, the banner, then this many empty lines, and a flush.
void writeHeading(const char* banner, int emptyLinesAfter);

#endif
