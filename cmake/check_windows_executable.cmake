# Checks that EXE is a PE console program for PROCESSOR (x86 or AMD64) that
# needs none of the GCC runtime DLLs beside it, from what OBJDUMP -p reads
# in its headers and its import table.
execute_process(COMMAND "${OBJDUMP}" -p "${EXE}"
  OUTPUT_VARIABLE dump ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${EXE} as a Windows executable: ${error}")
endif()

# binutils names the format after the header's machine field.
if(PROCESSOR STREQUAL "x86")
  set(expected_format pei-i386)     # IMAGE_FILE_MACHINE_I386
  set(expected_magic "010b (PE32)")
else()
  set(expected_format pei-x86-64)   # IMAGE_FILE_MACHINE_AMD64
  set(expected_magic "020b (PE32+)")
endif()

# The value objdump prints after LABEL, tabs made single spaces.
function(field label regex out)
  if(NOT dump MATCHES "${label}[ \t]+(${regex})")
    message(FATAL_ERROR "${OBJDUMP} -p printed no ${label} for ${EXE}")
  endif()
  string(REGEX REPLACE "\t+" " " value "${CMAKE_MATCH_1}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

field("file format" "[^\n]+" format)
if(NOT format STREQUAL expected_format)
  message(FATAL_ERROR "${EXE} is ${format}, not ${expected_format} (${PROCESSOR})")
endif()
field("Magic" "[0-9a-f]+\t+\\([^)\n]+\\)" magic)
if(NOT magic STREQUAL expected_magic)
  message(FATAL_ERROR "${EXE} has optional header magic ${magic}, not ${expected_magic}")
endif()
field("Subsystem" "[0-9a-f]+\t+\\([^)\n]+\\)" subsystem)
if(NOT subsystem STREQUAL "00000003 (Windows CUI)")
  message(FATAL_ERROR "${EXE} is for subsystem ${subsystem}, not the console (00000003)")
endif()

# The import table, not the file's strings: a static libgcc still names its
# DLL as text, to use it only if it happens to be loaded.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "${EXE} imports no DLL at all, which no Windows program does")
endif()
foreach(import IN LISTS imports)
  if(import MATCHES "lib(stdc\\+\\+|gcc_s|winpthread)")
    message(FATAL_ERROR "${EXE} needs a DLL that is not part of Windows: ${import}")
  endif()
endforeach()
message(STATUS "${EXE}: PE console program for ${PROCESSOR}, no runtime DLLs needed")
