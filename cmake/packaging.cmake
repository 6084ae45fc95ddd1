# Installation and the Debian package.
#
#   cmake --install build/release --prefix /usr/local
#       bin/varnok10 and share/man/man1/varnok10.1 under the prefix
#   cpack --config build/release/CPackConfig.cmake     (make package)
#       varnok10_<version>_<architecture>.deb, installing under /usr

install(FILES ${PROJECT_SOURCE_DIR}/docs/varnok10.1 DESTINATION share/man/man1)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "varnok10")
set(CPACK_PACKAGE_VENDOR "varnok10 maintainers")
set(CPACK_PACKAGE_CONTACT "varnok10 maintainers <varnok10@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "winners bulletin of a BBS door game as an 80x23 ANSI screen")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
varnok10 reads the winners list WINNERS.ZRV of a door game and its own
four-line configuration VARNOK10.CFG, gives each of the first ten winners a
military rank title looked up from the points, and writes one 80x23 colour
screen of ANSI escape sequences and code page 437 box characters, the
bulletin, for the board software to show its callers.  Failures end the run
with a German error report and the error number as the exit status.")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

# The architecture dpkg reports for this machine (amd64, arm64, ...).
find_program(DPKG_PROGRAM dpkg)
if(DPKG_PROGRAM)
  execute_process(COMMAND ${DPKG_PROGRAM} --print-architecture
                  OUTPUT_VARIABLE dpkg_architecture OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${dpkg_architecture}")
endif()

# The release binary is static and needs no library; a dynamic build depends
# on the C and C++ runtime libraries.
if(NOT VARNOK10_STATIC)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
endif()

include(CPack)
