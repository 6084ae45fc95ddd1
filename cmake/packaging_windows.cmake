# The Windows zip (make package-windows): varnok10-<version>-win64.zip with
# one folder of that name holding varnok10.exe, README.txt, LICENSE.txt and
# the example VARNOK10.CFG and WINNERS.ZRV.  Every text file has CR LF line
# ends, as Notepad and the program expect them.

install(TARGETS varnok10 RUNTIME DESTINATION .)

# The text files are kept with LF in the sources and given CR LF here.
function(install_with_crlf source name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/${name} "${text}")
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${name} DESTINATION .)
endfunction()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
             ${PROJECT_SOURCE_DIR}/LICENSE)
install_with_crlf(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt README.txt)
install_with_crlf(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
# The example is CR LF already (the sources keep its bytes exactly).
install(FILES ${PROJECT_SOURCE_DIR}/examples/VARNOK10.CFG
              ${PROJECT_SOURCE_DIR}/examples/WINNERS.ZRV
        DESTINATION .)

set(CPACK_GENERATOR "ZIP")
set(CPACK_PACKAGE_FILE_NAME "varnok10-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
