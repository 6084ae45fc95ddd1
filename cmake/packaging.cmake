# Installation, the Debian package and the Windows zip.
#
#   cmake --install build/release --prefix /usr/local
#       bin/varnok10, bin/varnok10-show, their manual pages (compressed) and
#       share/doc/varnok10/ (README, docs, licence, changelog, examples)
#   make package           build/release/varnok10_<version>_<architecture>.deb
#   make package-windows   build/windows/varnok10-<version>-win64.zip
#
# The Debian package installs under /usr.  The zip holds varnok10.exe, a
# README.txt for Windows, LICENSE.txt and the example, all text with CR LF.

set(CPACK_PACKAGE_NAME "varnok10")
set(CPACK_PACKAGE_VENDOR "varnok10 maintainers")
set(CPACK_PACKAGE_CONTACT "varnok10 maintainers <varnok10@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "winners bulletin of a BBS door game as an 80x23 ANSI screen")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(VARNOK10_PLATFORM STREQUAL "win32")
  include(${CMAKE_CURRENT_LIST_DIR}/packaging_windows.cmake)
  return()
endif()

set(doc_dir share/doc/varnok10)
install(TARGETS varnok10 RUNTIME DESTINATION bin)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/viewer/varnok10-show DESTINATION bin)

# Manual pages and the changelog go compressed (gzip -9n: no name, no time
# stamp, so the same sources give the same package).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(packaged_docs "")
foreach(source docs/varnok10.1 docs/varnok10-show.1 packaging/debian/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND ${GZIP_PROGRAM} -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND packaged_docs ${compressed})
endforeach()
add_custom_target(varnok10_packaged_docs ALL DEPENDS ${packaged_docs})
install(FILES ${PROJECT_BINARY_DIR}/packaging/varnok10.1.gz
              ${PROJECT_BINARY_DIR}/packaging/varnok10-show.1.gz
        DESTINATION share/man/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${doc_dir})

# The copyright file in Debian's machine-readable form, carrying LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" license_text "${license_text}")
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
set(LICENSE_TEXT "${license_text}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in
               ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
        DESTINATION share/lintian/overrides RENAME varnok10)

# The sysop's documentation and the examples (the licence is in copyright).
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${doc_dir})
file(GLOB doc_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
install(FILES ${doc_pages} ${PROJECT_SOURCE_DIR}/docs/bulletin.png DESTINATION ${doc_dir}/docs)
install(FILES ${PROJECT_SOURCE_DIR}/examples/VARNOK10.CFG
              ${PROJECT_SOURCE_DIR}/examples/WINNERS.ZRV
              ${PROJECT_SOURCE_DIR}/examples/crontab
        DESTINATION ${doc_dir}/examples)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/varnok10-event
        DESTINATION ${doc_dir}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/examples/systemd/varnok10.service
              ${PROJECT_SOURCE_DIR}/examples/systemd/varnok10.timer
        DESTINATION ${doc_dir}/examples/systemd)

set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "varnok10 reads the winners list WINNERS.ZRV of a door game and its own
four-line configuration VARNOK10.CFG, gives each of the first ten winners a
military rank title looked up from the points, and writes one 80x23 colour
screen of ANSI escape sequences and code page 437 box characters, the
bulletin, for the board software to show its callers.  Failures end the run
with a German error report and the error number as the exit status.
varnok10-show shows a bulletin on a UTF-8 terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")

# The Debian architecture of the package: a cross build's target, as its
# toolchain file names it (cmake/linux-*.cmake); otherwise the architecture
# dpkg reports for this machine (amd64, arm64, ...).
find_program(DPKG_PROGRAM dpkg)
if(VARNOK10_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${VARNOK10_DEBIAN_ARCHITECTURE}")
elseif(DPKG_PROGRAM)
  execute_process(COMMAND ${DPKG_PROGRAM} --print-architecture
                  OUTPUT_VARIABLE dpkg_architecture OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${dpkg_architecture}")
endif()

# The release binary is static and needs no library; a dynamic build depends
# on the C and C++ runtime libraries.  The viewer is a shell script whose
# awk, iconv and stty every Debian system has (lintian counts a dependency
# on awk as needless).
if(NOT VARNOK10_STATIC)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
endif()

include(CPack)
