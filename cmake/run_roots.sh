#!/bin/sh
# Runs roots ($1) with the input of the command that the user typed, and
# accepts its exit status 1, which is what a complete run returns. $2 is the
# cmake that runs the build.
#
# `cmake --workflow` starts its build step with standard input from
# /dev/null, whatever its own input is, so the pause would never wait for a
# key. roots therefore reads what the outermost cmake above this script
# reads: the terminal when the command was typed at one, nothing after
# `< /dev/null`, the pipe in `... | cmake --workflow --preset run`. Under
# make, ninja or `cmake --build` alone that is this script's own input.
# Standard output stays what the build tool gave this console job: the
# terminal, unless the user sent it elsewhere.

# The process id of the outermost of the consecutive cmake processes among
# this script's ancestors, found through /proc; nothing if there is none.
outermost_cmake() {
    exe=$(readlink -f "$1") || return 0
    pid=$PPID
    found=
    while [ -n "$pid" ] && [ "$pid" -gt 1 ]; do
        if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$exe" ]; then
            found=$pid
        elif [ -n "$found" ]; then
            break
        fi
        pid=$(awk '$1 == "PPid:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
    done
    echo "$found"
}

if [ -d /proc/self/fd ]; then
    pid=$(outermost_cmake "$2")
    input=/proc/$pid/fd/0
    if [ -z "$pid" ]; then
        "$1"
    elif [ ! -e "$input" ] && [ ! -L "$input" ]; then
        "$1" <&-    # the command ran with its input closed
    elif (: <"$input") 2>/dev/null; then
        "$1" <"$input"
    else
        "$1"        # an input that cannot be opened again, such as a socket
    fi
elif [ ! -t 0 ] && (: </dev/tty) 2>/dev/null; then
    # Without /proc the command's input cannot be seen; the terminal, if
    # there is one, is the best guess.
    "$1" </dev/tty
else
    "$1"
fi
status=$?
if [ "$status" -ne 1 ]; then
    echo "roots ended with '$status' instead of the status 1 of a complete run" >&2
    exit 1
fi
