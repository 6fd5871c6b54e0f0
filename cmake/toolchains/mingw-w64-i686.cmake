# 32-bit Windows on x86, the original target; its tests run under 32-bit wine.
set(ROOTS_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# Debian's 32-bit loader (wine32) is not on the PATH; elsewhere wine is.
find_program(ROOTS_WINE32 NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(ROOTS_WINE32 NAMES wine)
if(ROOTS_WINE32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ROOTS_WINE32})
endif()
