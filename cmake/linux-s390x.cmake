# Linux on IBM Z (s390x), the big-endian build, cross-built with Debian's
# g++-s390x-linux-gnu and run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(VARNOK10_CROSS_TRIPLET s390x-linux-gnu)
set(VARNOK10_CROSS_QEMU qemu-s390x)
set(VARNOK10_DEBIAN_ARCHITECTURE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
