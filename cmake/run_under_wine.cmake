# For CTest in the Windows builds. Makes the wine prefix (WINEPREFIX) with
# WINEBOOT_LOADER, or WINE when that is not set, and waits until wine has
# finished with it (WINESERVER), so that no test program pays for setting it
# up inside its own time limit. Then, if PROGRAM is given, runs it with
# PROGRAM_ARGS under WINE and fails when its exit status is not 0.
#
# Where WINE cannot start here (not installed, or a 32-bit loader on a kernel
# that refuses 32-bit programs), it prints a line beginning with
# "Skipped under wine:" and the reason, which the tests take as a skip.

function(skip reason)
  message("Skipped under wine: ${reason}")
endfunction()

if(NOT WINE OR NOT EXISTS "${WINE}")
  skip("no wine loader for this build's programs is installed (wine64 for 64-bit, wine32 for 32-bit)")
  return()
endif()
execute_process(COMMAND "${WINE}" --version
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  string(STRIP "${status} ${error}" error)
  skip("${WINE} cannot start here (${error}). Where the kernel refuses 32-bit programs, \
.ci/enable-i386.sh (as root) makes them start through qemu-i386.")
  return()
endif()

if(NOT WINEBOOT_LOADER)
  set(WINEBOOT_LOADER "${WINE}")
endif()
execute_process(COMMAND "${WINEBOOT_LOADER}" wineboot --init RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wineboot could not make the prefix '$ENV{WINEPREFIX}': ${status}")
endif()
# wineboot returns before the services it started have settled; the server
# ends only once they have.
execute_process(COMMAND "${WINESERVER}" --wait RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "waiting for ${WINESERVER} failed: ${status}")
endif()

if(PROGRAM)
  execute_process(COMMAND "${WINE}" "${PROGRAM}" ${PROGRAM_ARGS} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with '${status}'")
  endif()
endif()
