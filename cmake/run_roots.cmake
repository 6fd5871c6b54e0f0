# Runs roots at the user's terminal and accepts its exit status 1, which is
# what a complete run returns.
#
# `cmake --workflow` starts its build steps without the terminal on standard
# input, so the pause would find end of input and return at once. When the
# terminal is not standard input but can be opened, roots reads from it.
if(CMAKE_HOST_UNIX)
  execute_process(
    COMMAND sh -c "if [ ! -t 0 ] && (: < /dev/tty) 2>/dev/null; then exec \"$0\" < /dev/tty; else exec \"$0\"; fi"
            "${ROOTS}"
    RESULT_VARIABLE status)
else()
  execute_process(COMMAND "${ROOTS}" RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 1)
  message(FATAL_ERROR "roots ended with '${status}' instead of the status 1 of a complete run")
endif()
