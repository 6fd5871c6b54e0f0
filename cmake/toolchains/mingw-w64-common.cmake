# Shared by the mingw-w64 toolchain files, which set ROOTS_MINGW_TRIPLE and
# CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)
# The posix thread model: GoogleTest needs std::mutex, which the win32 model
# of this mingw-w64 lacks. winpthread is linked in statically.
set(CMAKE_C_COMPILER ${ROOTS_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROOTS_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ROOTS_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ROOTS_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
