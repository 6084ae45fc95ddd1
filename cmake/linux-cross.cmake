# Cross-building for another Linux architecture with Debian's cross compilers
# (packages g++-aarch64-linux-gnu, g++-arm-linux-gnueabihf,
# g++-s390x-linux-gnu).  Included by the toolchain file of each architecture,
# which sets first:
#   CMAKE_SYSTEM_PROCESSOR       the target's processor
#   VARNOK10_CROSS_TRIPLET       the compilers' prefix, e.g. aarch64-linux-gnu
#   VARNOK10_CROSS_QEMU          the qemu-user emulator of that processor
#   VARNOK10_CROSS_QEMU_CPU      optional: the processor it emulates
#   VARNOK10_DEBIAN_ARCHITECTURE the Debian architecture of the package
# Everything is linked statically, the tests too: they then run under
# qemu-user without the target's libraries beside them.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${VARNOK10_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VARNOK10_CROSS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${VARNOK10_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# qemu-user runs the test programs (and the test discovery); the process
# tests start the program through it as well.  The programs are static, so
# qemu needs no -L for the target's libraries (which would also put the
# target's /usr/TRIPLET in front of every absolute path the tests look up).
find_program(VARNOK10_QEMU NAMES ${VARNOK10_CROSS_QEMU} NO_CMAKE_FIND_ROOT_PATH)
if(VARNOK10_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNOK10_QEMU})
  if(VARNOK10_CROSS_QEMU_CPU)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${VARNOK10_CROSS_QEMU_CPU})
  endif()
endif()
