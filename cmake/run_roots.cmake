# Runs roots at the user's console and accepts its exit status 1, which is
# what a complete run returns. On POSIX hosts cmake/run_roots.sh does this
# instead: execute_process would give roots a pipe, not the terminal, for
# standard output, and the pause waits for a key only at a terminal that is
# both its input and its output.
execute_process(COMMAND "${ROOTS}" RESULT_VARIABLE status)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "roots ended with '${status}' instead of the status 1 of a complete run")
endif()
