# 32-bit ARM Linux with hardware floating point (Raspberry Pi OS 32-bit,
# Debian armhf: ARMv7, VFPv3-D16) with Debian's cross compiler
# (g++-arm-linux-gnueabihf); tests run under qemu-arm.
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
roots_linux_cross_toolchain(TRIPLE arm-linux-gnueabihf PROCESSOR armv7l DEBIAN_ARCH armhf
  QEMU qemu-arm LOADER /lib/ld-linux-armhf.so.3)
