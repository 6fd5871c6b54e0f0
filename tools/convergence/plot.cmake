# roots < /dev/null | convergence, as a table and as a gnuplot SVG in DOCS.
execute_process(COMMAND "${ROOTS}" INPUT_FILE /dev/null OUTPUT_FILE "${WORK}/report.txt")
execute_process(COMMAND "${CONVERGENCE}" INPUT_FILE "${WORK}/report.txt"
                OUTPUT_FILE "${DOCS}/convergence.txt" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "convergence could not read the report")
endif()
execute_process(COMMAND "${CONVERGENCE}" --gnuplot INPUT_FILE "${WORK}/report.txt"
                COMMAND "${GNUPLOT}" OUTPUT_FILE "${DOCS}/convergence.svg" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gnuplot could not draw the plot")
endif()
message(STATUS "wrote ${DOCS}/convergence.txt and ${DOCS}/convergence.svg")
