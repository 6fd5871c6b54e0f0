# Installs a build tree into an empty prefix and compares what lands there
# with the expected list of files; text files meant for Windows must have
# CR LF line ends throughout, the manual pages must carry the version.
#   cmake -DBUILD=... -DPREFIX=... -DFILES=a;b;... -DCRLF=x;y -DMAN=... -DVERSION=... -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT FILES)
if(NOT installed STREQUAL FILES)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${FILES}")
endif()

foreach(name IN LISTS CRLF)
  file(READ ${PREFIX}/${name} text)
  string(FIND "${text}" "\r\n" first_crlf)
  string(REPLACE "\r\n" "" without_crlf "${text}")
  string(FIND "${without_crlf}" "\n" lone_lf)
  if(first_crlf EQUAL -1 OR NOT lone_lf EQUAL -1)
    message(FATAL_ERROR "${name} does not end every line with CR LF")
  endif()
endforeach()

foreach(name IN LISTS MAN)
  file(STRINGS ${PREFIX}/${name} title REGEX "^\\.TH ")
  if(NOT title MATCHES "\"roots ${VERSION}\"")
    message(FATAL_ERROR "${name}: '${title}' does not name roots ${VERSION}")
  endif()
endforeach()
