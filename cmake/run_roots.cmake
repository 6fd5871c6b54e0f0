# Runs roots with the terminal's standard streams and accepts its exit
# status 1, which is what a complete run returns.
execute_process(COMMAND "${ROOTS}" RESULT_VARIABLE status)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "roots ended with '${status}' instead of the status 1 of a complete run")
endif()
