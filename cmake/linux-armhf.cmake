# Linux on 32-bit ARM with hardware floating point (armhf, as 32-bit
# Raspberry Pi OS), cross-built with Debian's g++-arm-linux-gnueabihf and run
# under qemu-arm.  Debian's armhf is ARMv7: the libraries linked into the
# static program need a Raspberry Pi 2 or later.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(VARNOK10_CROSS_TRIPLET arm-linux-gnueabihf)
set(VARNOK10_CROSS_QEMU qemu-arm)
# The tests run on the processor of the Raspberry Pi 2, the first ARMv7 Pi.
set(VARNOK10_CROSS_QEMU_CPU cortex-a7)
set(VARNOK10_DEBIAN_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
