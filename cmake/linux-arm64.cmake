# Linux on 64-bit ARM (arm64, as 64-bit Raspberry Pi OS), cross-built with
# Debian's g++-aarch64-linux-gnu and run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VARNOK10_CROSS_TRIPLET aarch64-linux-gnu)
set(VARNOK10_CROSS_QEMU qemu-aarch64)
# The tests run on the processor of the Raspberry Pi 3, the first 64-bit Pi.
set(VARNOK10_CROSS_QEMU_CPU cortex-a53)
set(VARNOK10_DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
