# 32-bit x86 Linux with Debian's cross compiler (g++-i686-linux-gnu); tests
# run under qemu-i386, which needs no 32-bit support in the kernel (not every
# kernel has it).
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
roots_linux_cross_toolchain(TRIPLE i686-linux-gnu PROCESSOR i686 DEBIAN_ARCH i386
  QEMU qemu-i386 LOADER /lib/ld-linux.so.2)
