# Which source files a build takes, by their names alone.
#
# A file is for one host when a part of its name between underscores is
# posix or win32: src/platform/posix_files.cpp, tests/support/
# scratch_dir_win32.cpp, src/text/cp437_posix_test.cpp.  Every other file is
# built for both hosts.  The name's end says what a file is: *_test.cpp a
# test, *_host_calls.cpp the real system calls (which the tests replace with
# a stand-in), main.cpp the program's entry; anything else is code.
#
#   varnok10_sources(<variable> <directory> <kind>...)
#
# sets <variable> to the files under <directory> (and its subdirectories) of
# the given kinds (test, host_calls, main, code) that belong to the host
# VARNOK10_PLATFORM.
function(varnok10_sources out_var directory)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${directory}/*.cpp)
  set(selected "")
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME_WE)
    if(name MATCHES "(^|_)(posix|win32)(_|$)" AND NOT CMAKE_MATCH_2 STREQUAL VARNOK10_PLATFORM)
      continue()
    endif()
    if(name MATCHES "_test$")
      set(kind test)
    elseif(name MATCHES "_host_calls$")
      set(kind host_calls)
    elseif(name STREQUAL "main")
      set(kind main)
    else()
      set(kind code)
    endif()
    if(kind IN_LIST ARGN)
      list(APPEND selected ${file})
    endif()
  endforeach()
  set(${out_var} ${selected} PARENT_SCOPE)
endfunction()
