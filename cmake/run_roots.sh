#!/bin/sh
# Runs roots ($1) at the user's terminal and accepts its exit status 1, which
# is what a complete run returns.
#
# `cmake --workflow` starts its build steps without the terminal on standard
# input, so the pause would find end of input and return at once. When the
# terminal is not standard input but can be opened, roots reads from it.
# Standard output stays what the build tool gave this console job: the
# terminal, unless the user sent it elsewhere.
if [ ! -t 0 ] && (: </dev/tty) 2>/dev/null; then
    "$1" </dev/tty
else
    "$1"
fi
status=$?
if [ "$status" -ne 1 ]; then
    echo "roots ended with '$status' instead of the status 1 of a complete run" >&2
    exit 1
fi
