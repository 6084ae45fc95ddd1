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
  path_not_found,         // a directory of the path does not exist
  file_not_found,         // the file itself does not exist
  access_denied,          // refused: read-only file, a directory, permissions
  sharing_violation,      // another process holds the file locked
  no_room_in_directory,   // a create found no room for the entry
  too_many_open,          // no free handle
  disk_full,              // a write stored fewer bytes than given
  write_protected,        // the medium is read-only
  no_such_unit,           // the drive or device does not exist
  out_of_paper,
  write_fault,
  not_ready,
  media_unrecognised,
  device_fault,           // any other fault the device reports
  other,
};

}  // namespace platform
