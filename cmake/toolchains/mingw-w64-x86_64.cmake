# 64-bit Windows, cross-compiled with Debian's mingw-w64; tests run under wine.
set(ROOTS_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# The wine wrapper may pick a 32-bit loader that this machine cannot run.
find_program(ROOTS_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ROOTS_WINE64 NAMES wine64 wine)
if(ROOTS_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ROOTS_WINE64})
endif()
