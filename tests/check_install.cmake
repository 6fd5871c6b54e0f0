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

# Read as hex, since file(READ) as text drops carriage returns; spaced out
# as "4d 49 54 " so that every match below falls on a byte.
foreach(name IN LISTS CRLF)
  file(READ ${PREFIX}/${name} hex HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
  string(REPLACE "0d 0a " "" without_crlf "${bytes}")
  if(without_crlf STREQUAL bytes OR without_crlf MATCHES "(^| )0a ")
    message(FATAL_ERROR "${name} does not end every line with CR LF")
  endif()
endforeach()

foreach(name IN LISTS MAN)
  file(STRINGS ${PREFIX}/${name} title REGEX "^\\.TH ")
  if(NOT title MATCHES "\"roots ${VERSION}\"")
    message(FATAL_ERROR "${name}: '${title}' does not name roots ${VERSION}")
  endif()
endforeach()
