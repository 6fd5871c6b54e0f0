# 64-bit ARM Linux (Raspberry Pi OS 64-bit, Debian arm64) with Debian's cross
# compiler (g++-aarch64-linux-gnu); tests run under qemu-aarch64.
set(ROOTS_LINUX_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ROOTS_DEBIAN_ARCH arm64)
set(ROOTS_QEMU qemu-aarch64)
set(ROOTS_TARGET_LOADER /lib/ld-linux-aarch64.so.1)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
