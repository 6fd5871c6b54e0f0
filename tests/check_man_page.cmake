# Checks one manual page: groff renders it without a single warning (groff
# only warns, so any text on standard error fails), it has the sections a
# reader looks for, in the usual order, and its SYNOPSIS names every option
# in OPTIONS (a list, may be empty).
#   cmake -DGROFF=... -DPAGE=... [-DOPTIONS=...] -P check_man_page.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${PAGE}
  RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE} (status ${status}):\n${warnings}")
endif()

file(STRINGS ${PAGE} headings REGEX "^\\.SH ")
list(TRANSFORM headings REPLACE "^\\.SH +\"?([^\"]*)\"?$" "\\1")
set(wanted NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES "SEE ALSO")
set(found)
foreach(heading IN LISTS headings)
  if(heading IN_LIST wanted)
    list(APPEND found "${heading}")
  endif()
endforeach()
if(NOT found STREQUAL wanted)
  message(FATAL_ERROR "${PAGE}: sections '${found}', expected '${wanted}' in this order")
endif()

file(READ ${PAGE} text)
string(REGEX MATCH "\n\\.SH SYNOPSIS\n[^\n]*(\n[^.][^\n]*|\n\\.[^S][^\n]*)*" synopsis "${text}")
string(REPLACE "\\-" "-" synopsis "${synopsis}")
foreach(option IN LISTS OPTIONS)
  string(REGEX MATCH "(^|[^-a-z])${option}([^-a-z]|$)" named "${synopsis}")
  if(named STREQUAL "")
    message(FATAL_ERROR "${PAGE}: the SYNOPSIS does not name ${option}:${synopsis}")
  endif()
endforeach()
