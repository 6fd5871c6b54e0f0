# 32-bit x86 Linux with Debian's cross compiler (g++-i686-linux-gnu); tests
# run under qemu-i386, which needs no 32-bit support in the kernel (not every
# kernel has it).
set(ROOTS_LINUX_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ROOTS_DEBIAN_ARCH i386)
set(ROOTS_QEMU qemu-i386)
set(ROOTS_TARGET_LOADER /lib/ld-linux.so.2)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
