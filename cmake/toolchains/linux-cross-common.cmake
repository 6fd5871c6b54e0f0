# Shared by the Linux cross toolchain files, which include it and call
# roots_linux_cross_toolchain with the target's GNU triple, processor,
# Debian architecture, qemu-user program and dynamic loader (the last three
# kept as ROOTS_DEBIAN_ARCH, ROOTS_QEMU and ROOTS_TARGET_LOADER for the
# tests). Debian's cross compilers (g++-TRIPLE) install beside one another,
# where the multilib compilers exclude them, and keep the target's C and C++
# libraries for linking in /usr/TRIPLE.
#
# Tests run under qemu-user with the target's dynamic loader and libraries
# from Debian multiarch (libc6:ARCH and libstdc++6:ARCH, the packages the .deb
# depends on), found where the target itself has them, not with qemu's -L
# /usr/TRIPLE: under qemu 7.2 the loader of Debian 12's cross packages
# (glibc 2.36-8) leaves every child of fork spinning before its first system
# call, or crashing on armhf, so no test that starts roots could pass.
macro(roots_linux_cross_toolchain)
  cmake_parse_arguments(ROOTS_CROSS "" "TRIPLE;PROCESSOR;DEBIAN_ARCH;QEMU;LOADER" "" ${ARGN})
  set(ROOTS_LINUX_TRIPLE ${ROOTS_CROSS_TRIPLE})
  set(CMAKE_SYSTEM_PROCESSOR ${ROOTS_CROSS_PROCESSOR})
  set(ROOTS_DEBIAN_ARCH ${ROOTS_CROSS_DEBIAN_ARCH})
  set(ROOTS_QEMU ${ROOTS_CROSS_QEMU})
  set(ROOTS_TARGET_LOADER ${ROOTS_CROSS_LOADER})
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_C_COMPILER ${ROOTS_LINUX_TRIPLE}-gcc)
  set(CMAKE_CXX_COMPILER ${ROOTS_LINUX_TRIPLE}-g++)
  set(CMAKE_FIND_ROOT_PATH /usr/${ROOTS_LINUX_TRIPLE})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  find_program(ROOTS_QEMU_${ROOTS_DEBIAN_ARCH} ${ROOTS_QEMU})
  if(ROOTS_QEMU_${ROOTS_DEBIAN_ARCH})
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ROOTS_QEMU_${ROOTS_DEBIAN_ARCH}})
  endif()
endmacro()
