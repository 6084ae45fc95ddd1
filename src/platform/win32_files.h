#pragma once
// What the Windows file functions share (reading in win32_files.cpp, writing
// in win32_write.cpp): the one table of Win32 error codes, and the names as
// Win32 is handed them (win32_names.cpp).
//
// Drives are the real drives of the machine.  A name becomes a full UTF-16
// path for the W functions: its code page 437 bytes converted, joined to the
// directory it is relative to (the process's current directory, a drive path
// or a network path, or the current directory of the drive it names), and
// normalised as Windows normalises every name ("." and "..", '/', the
// trailing dots and spaces of the last part).  A path of MAX_PATH characters
// or more is handed over in its "\\?\" form, which has no such limit.
// Win32 itself ignores letter case and knows the device names (NUL, CON,
// PRN, AUX, COM1, LPT1, ...) in any directory.
#include <windows.h>

#include "platform/platform.h"

namespace platform::win32 {

// The reason for a Win32 error code (win32_errors.cpp, the one table).
Failure failure_of(DWORD error);
// The reason for the error the last failing Win32 call left.
Failure last_failure();

// The longest path that Win32 takes, in UTF-16 units, with its NUL.
inline constexpr std::size_t kMaxPath = 32768;

struct Win32Name {
  wchar_t path[kMaxPath];  // NUL-terminated, `length` units before the NUL
  std::size_t length = 0;
  bool device = false;     // a device name with its colon
  bool directory = false;  // the last part is empty, "." or "..": a directory
};

// The full path of `name` (see above).  A device name with its colon
// ("LPT1:", "SCRN:", platform/dos_devices.h; anything behind the colon
// ignored) names the Win32 device instead: SCRN: and CONS: the console (CON),
// COM1:, COM2:, LPT1: to LPT3: those ports; KYBD: and PIPE: have no Win32
// device and give Failure::no_such_unit.  A part of more than 255 characters,
// or a full path longer than Win32 takes, gives Failure::name_too_long.
Failure win32_name(const DosName& name, Win32Name* out);

// The reason a CreateFile of `name` failed (from GetLastError).
Failure open_failure(const Win32Name& name);

// Every file is opened without any sharing restriction.
inline constexpr DWORD kFullSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What a handle is, asked of the host: the kind (FILE_TYPE_DISK, _CHAR,
// _PIPE) and, for a disk file, the volume serial number and the file index
// that tell it from every other file.  A failing question is a failure.
struct FileIdentity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
};
Failure file_kind(HANDLE handle, DWORD* type);
Failure identity_of(HANDLE file, FileIdentity* identity);
inline bool same_file(const FileIdentity& a, const FileIdentity& b) {
  return a.volume == b.volume && a.index_high == b.index_high && a.index_low == b.index_low;
}
// Whether open_for_reading opened this file in this run.
bool was_read(const FileIdentity& identity);
void forget_files_read();

// The console mode that set_raw_mode changed is given back, when `handle` is
// that console; nothing otherwise.  Defined in win32_write.cpp; called by
// close_file before the handle is closed.
void restore_raw_mode(HANDLE handle);
// The same for whichever console set_raw_mode changed (the console's ending
// handler, win32.cpp).
void give_back_raw_console();

inline HANDLE handle_of(Handle handle) { return reinterpret_cast<HANDLE>(handle); }
inline Handle handle_from(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

}  // namespace platform::win32
