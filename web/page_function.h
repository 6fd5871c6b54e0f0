// What the page's module shares between its files: how an entry point is
// exported to JavaScript, and the function that the user typed.
#ifndef ROOTS_WEB_PAGE_FUNCTION_H
#define ROOTS_WEB_PAGE_FUNCTION_H

#include "typed_function.h"

#define ROOTS_EXPORT(name) extern "C" __attribute__((export_name(name)))

// The function that the user typed, as the sections run on it; nullptr
// where they run on roots' cubic.
const TypedFunction* typedFunction();

#endif
