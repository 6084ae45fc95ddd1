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
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

#include "platform/platform.h"

namespace platform::posix {

// The host's reason for an errno value (posix_errors.cpp, the one table).
Failure failure_of(int error);

// open(2), made again when a signal interrupted it.
int open_retrying(const char* path, int flags, mode_t mode = 0);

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

// What tells two names of one file apart from two files: the device and the
// inode, whatever name, letter case, symbolic or hard link led to it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity identity_of(const struct stat& info);

// Whether open_for_reading opened this file in this run.
bool was_read(const struct stat& info);
void forget_files_read();

// Whether another process holds a lock on `fd` that conflicts with a lock of
// `type` (F_RDLCK: is there a write lock; F_WRLCK: is there any), asked with
// F_OFD_GETLK, which sees POSIX and OFD record locks and takes nothing.
// Failure::sharing_violation when one is held; the query's own failure
// otherwise (a file system that keeps no locks, ENOLCK, holds none).  Locks
// taken with flock are not seen: looking for them without taking one is not
// possible through a descriptor.
Failure lock_conflict(int fd, short type);

// A terminal, another character device, a FIFO or a socket: bytes that
// stream past, without a length, a cut or an offset.  Written one byte at a
// time, like a character device.
bool is_stream_device(const struct stat& info);

// Given back the settings of a terminal that set_raw_mode changed, when `fd`
// is that terminal; nothing otherwise.  Defined in posix_write.cpp; called by
// close_file before the descriptor is closed.
void restore_raw_mode(int fd);

}  // namespace platform::posix
