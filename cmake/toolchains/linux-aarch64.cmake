# 64-bit ARM Linux (Raspberry Pi OS 64-bit, Debian arm64) with Debian's cross
# compiler (g++-aarch64-linux-gnu); tests run under qemu-aarch64.
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
roots_linux_cross_toolchain(TRIPLE aarch64-linux-gnu PROCESSOR aarch64 DEBIAN_ARCH arm64
  QEMU qemu-aarch64 LOADER /lib/ld-linux-aarch64.so.1)
