#pragma once
// What the POSIX file functions share (reading in posix_files.cpp, writing in
// posix_write.cpp): the one errno table, and the mapping of DOS names onto
// host paths.
//
// Drives: the host has one drive, C:, whose root is the host's "/" and whose
// current directory is the process's working directory.  "C:\BBS\X",
// "\BBS\X" and "/bbs/x" name the same host path; "C:X" and "X" are relative
// to the working directory.  Backslash and slash both separate.
//
// Names are code page 437 text; the host names files in UTF-8, so each byte
// from 0x80 on becomes its UTF-8 form ("\x81" is "ü", the bytes C3 BC).
#include <cstddef>

#include "platform/platform.h"

namespace platform::posix {

// The host's reason for an errno value (posix_errors.cpp, the one table).
Failure failure_of(int error);

struct HostPath {
  std::size_t length = 0;
  // UTF-8: up to three bytes for each byte of the name; "." may stand for an
  // empty name.
  char path[kMaxNameLength * 3 + 2] = {};
};

// The name spelled for the host exactly as written: in UTF-8, "/" for the
// root, each backslash a slash.  No system call.
void literal_host_path(const DosName& name, HostPath* host);

// For a name whose literal spelling was not found: each part is looked up
// exactly first (stat), and only when it does not exist by an ASCII
// case-insensitive comparison in its directory; among several case-variants
// the byte-wise smallest name is taken.  Gives
//   Failure::none            `host` names an existing file or directory;
//   Failure::file_not_found  the directories exist, the last part does not:
//                            `host` is their path followed by the last part
//                            as written (where a create makes it);
//   Failure::path_not_found  a directory part does not exist or is no
//                            directory;
//   or the reason a directory could not be read.
Failure find_ignoring_case(const DosName& name, HostPath* host);

// Given back the settings of a terminal that set_raw_mode changed, when `fd`
// is that terminal; nothing otherwise.  Defined in posix_write.cpp; called by
// close_file before the descriptor is closed.
void restore_raw_mode(int fd);

}  // namespace platform::posix
