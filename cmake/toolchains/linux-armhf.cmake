# 32-bit ARM Linux with hardware floating point (Raspberry Pi OS 32-bit,
# Debian armhf: ARMv7, VFPv3-D16) with Debian's cross compiler
# (g++-arm-linux-gnueabihf); tests run under qemu-arm.
set(ROOTS_LINUX_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(ROOTS_DEBIAN_ARCH armhf)
set(ROOTS_QEMU qemu-arm)
set(ROOTS_TARGET_LOADER /lib/ld-linux-armhf.so.3)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
