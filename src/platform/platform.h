#pragma once
// The host layer: everything the program asks of the machine it runs on.
// One implementation per host, chosen at link time (posix*.cpp, win32*.cpp);
// nothing outside src/platform knows which host it runs on.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// ---- start-up and exit ---------------------------------------------------

// Ask once whether standard input and standard output are the console, make
// device failures come back as errors, and make a vanished reader of standard
// output harmless.
void start_up();
bool stdin_is_console();
bool stdout_is_console();
// Undo what start_up changed on the host.
void restore();
[[noreturn]] void exit_process(int status);

// ---- console -------------------------------------------------------------

// Clear the console screen and home the cursor.  Acts on the terminal itself;
// writes nothing to a redirected standard output; does nothing without one.
void clear_screen();
// Write code page 437 bytes to standard output, shown as UTF-8 where the
// console expects it.  A failed write is ignored.
void write_stdout(const void* bytes, std::size_t count);
// The key wait: pause briefly, discard every key typed so far, then read one
// key without echo.  Only called when the console is interactive.
void wait_for_key();

// ---- files ---------------------------------------------------------------

using Handle = std::intptr_t;

// Why a host call on a file failed, in the terms the failure classification
// speaks (see run/failure_classification.h).
enum class Failure : std::uint8_t {
  none,
  path_not_found,        // a directory of the path does not exist
  file_not_found,        // the file itself does not exist
  access_denied,         // refused: read-only file, a directory, permissions
  sharing_violation,     // another process holds the file locked
  no_room_in_directory,  // a create found no room for the entry
  too_many_open,         // no free handle
  disk_full,             // a write stored fewer bytes than given
  write_protected,       // the medium is read-only
  no_such_unit,          // the drive or device does not exist
  out_of_paper,
  write_fault,
  not_ready,
  media_unrecognised,
  device_fault,   // any other fault the device reports
  name_too_long,  // a part of the name, or the whole path, is longer
                  // than the host takes
  other,
};

// ---- names and drives ----------------------------------------------------

// The longest file name accepted, in bytes, drive prefix included.  A longer
// name is refused by the name resolution (files/file_name.h) with error 64.
inline constexpr std::size_t kMaxNameLength = 1023;

// Whether drive `letter` ('A' to 'Z') exists and has a current directory.
bool drive_exists(char letter);

// A file name after the resolution and tests of files/file_name.h, in the
// form the host layer maps onto its file system.
//   drive:     'A' to 'Z' when the name began with "X:", a drive for which
//              drive_exists was true; 0 when it named no drive.
//   from_root: the path starts at a root (it began with a backslash or a
//              slash): the drive's root, or without a drive the root of the
//              process's current directory (its drive or network share);
//              otherwise it is relative to the drive's current directory,
//              or without a drive to the process's current directory.
//   path:      the name as written, without its drive prefix ("X:"), with
//              its letters NOT folded to capitals, either separator; code
//              page 437 bytes, NUL-terminated, `length` bytes before the NUL.
// The host converts the bytes to its own form of a name (UTF-16 on Windows,
// UTF-8 on POSIX).  It looks each part up exactly first and, where the host
// tells upper from lower case and the exact part does not exist, ignoring
// case (ASCII letters only).  A file that a create makes gets the last part
// as written.
struct DosName {
  char drive = 0;
  bool from_root = false;
  std::uint16_t length = 0;
  char path[kMaxNameLength + 1] = {};
  std::string_view view() const { return {path, length}; }
};

// ---- files ---------------------------------------------------------------
//
// Every file function reports how it went as a Failure: Failure::none on
// success, otherwise the reason, which the caller turns into an error number
// with error_number_for (run/failure_classification.h).  None of them retries
// a failure, prompts, or ends the run itself.  A failed open leaves nothing
// open.

// Open an existing file for reading only, without asking for exclusive use
// and without taking a lock, not even for a moment.  The open never waits
// (a FIFO without a writer opens at once).  The file is remembered: a later
// open_for_writing of the same file, under any name, is refused.
//   path_not_found     a directory of the path does not exist or is not one
//   file_not_found     the file does not exist
//   access_denied      permissions refuse it, or the name is a directory
//   sharing_violation  another process holds it under a lock that excludes a
//                      reader (POSIX: a POSIX or OFD write lock)
//   too_many_open      no free handle
//   device_fault etc.  device-level failures (error_number_for knows them);
//                      also when a question the open must ask of the host
//                      (what the file is, who locks it) fails
// `*character_device` tells whether the handle is a character device (POSIX:
// also a FIFO or a socket).
Failure open_for_reading(const DosName& name, Handle* handle, bool* character_device);

// One read of up to `count` bytes (at most 512 are asked for).  `*got` is
// the number of bytes read; 0 with Failure::none means nothing is left.
// A read that would have to wait for data that has not come (a FIFO whose
// writer is idle) fails with not_ready instead of waiting.
Failure read_block(Handle handle, void* buffer, std::size_t count, std::size_t* got);

// Close a handle of either kind.  A terminal that set_raw_mode changed gets
// its previous settings back first.  The handle is gone afterwards even when
// a failure is reported.
Failure close_file(Handle handle);

// ---- files for writing (the bulletin file writer) ------------------------

// Open an existing file for writing only: no truncation, no sharing
// restriction, no lock, no wait for a peer.  Failure::file_not_found when the
// file does not exist (the caller then creates it and opens it again);
// path_not_found, access_denied (read-only file, a directory, or a file that
// open_for_reading opened in this run, reached under any name or link),
// sharing_violation (another process holds a lock that excludes a writer),
// too_many_open, not_ready (a FIFO that nobody reads), device-level failures
// as for open_for_reading, also when asking what the handle is fails.
// `*character_device` tells whether the handle is a character device (POSIX:
// also a FIFO or a socket); it is set on a failure too, where known.
Failure open_for_writing(const DosName& name, Handle* handle, bool* character_device);

// Whether standard output is the very regular file that open_for_writing
// opened last (same file, whatever name): the completion line must not land
// in the bulletin.
bool stdout_is_file_written();

// Forget the files read and written so far, for a new run in the same
// process (tests, fuzzing).
void forget_run_files();

// Create the file as an empty file with normal attributes (for a file that
// open_for_writing reported missing), under the last part of the name as
// written, and close it again.  path_not_found, access_denied,
// no_room_in_directory, file_not_found, too_many_open, disk_full, ...
Failure create_file(const DosName& name);

// One write of `count` bytes.  `*stored` is how many the host took; fewer
// than `count` with Failure::none means the medium took no more (the caller
// decides: disk full, or a device that took less).
Failure write_block(Handle handle, const void* bytes, std::size_t count, std::size_t* stored);

// Cut the file to zero length.
Failure truncate_file(Handle handle);

// Switch a character device to raw mode: bytes pass unchanged.  A terminal
// keeps its previous settings, which close_file puts back; any other device
// needs nothing and succeeds.
Failure set_raw_mode(Handle handle);

}  // namespace platform
