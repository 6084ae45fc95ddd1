// The Windows host: files opened for writing (the bulletin file).  Every
// Win32 call goes through win32_host_calls.h.
#include "platform/platform.h"
#include "platform/win32_files.h"
#include "platform/win32_host_calls.h"

namespace platform {
namespace win32 {
namespace {

// The console that set_raw_mode changed, and the mode it had.
HANDLE raw_console = nullptr;
DWORD raw_console_mode = 0;

// The disk file that open_for_writing opened last: the completion line does
// not go to it through standard output.
bool written_known = false;
FileIdentity written;

// What the open handle is, checked before anything is written to it: a file
// this run read is refused (access denied).
Failure check_opened(HANDLE file, bool* character_device) {
  DWORD type = FILE_TYPE_UNKNOWN;
  Failure failure = file_kind(file, &type);
  if (failure != Failure::none) return failure;
  *character_device = type == FILE_TYPE_CHAR;
  if (type != FILE_TYPE_DISK) return Failure::none;
  FileIdentity identity;
  failure = identity_of(file, &identity);
  if (failure != Failure::none) return failure;
  // The input files are never written, under whatever name they are reached.
  if (was_read(identity)) return Failure::access_denied;
  written = identity;
  written_known = true;
  return Failure::none;
}

}  // namespace

void restore_raw_mode(HANDLE handle) {
  if (raw_console != nullptr && handle == raw_console) give_back_raw_console();
}

void give_back_raw_console() {
  HANDLE console = raw_console;
  raw_console = nullptr;
  if (console != nullptr) host::set_console_mode(console, raw_console_mode);
}

}  // namespace win32

Failure open_for_writing(const DosName& name, Handle* handle, bool* character_device) {
  win32::Win32Name path;
  if (Failure failure = win32::win32_name(name, &path); failure != Failure::none) return failure;
  HANDLE file = host::create_file(path.path, GENERIC_WRITE, win32::kFullSharing, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) return win32::open_failure(path);
  *character_device = false;
  Failure failure = win32::check_opened(file, character_device);
  if (failure != Failure::none) {
    host::close_handle(file);
    return failure;
  }
  *handle = win32::handle_from(file);
  return Failure::none;
}

bool stdout_is_file_written() {
  if (!win32::written_known) return false;
  HANDLE out = host::get_std_handle(STD_OUTPUT_HANDLE);
  DWORD type = FILE_TYPE_UNKNOWN;
  win32::FileIdentity identity;
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
  if (win32::file_kind(out, &type) != Failure::none || type != FILE_TYPE_DISK) return false;
  return win32::identity_of(out, &identity) == Failure::none &&
         win32::same_file(identity, win32::written);
}

void forget_run_files() {
  win32::forget_files_read();
  win32::written_known = false;
}

Failure create_file(const DosName& name) {
  win32::Win32Name path;
  if (Failure failure = win32::win32_name(name, &path); failure != Failure::none) return failure;
  HANDLE file = host::create_file(path.path, GENERIC_WRITE, win32::kFullSharing, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    // Made by someone else in the meantime: the open that follows finds it.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return Failure::none;
    return win32::open_failure(path);
  }
  if (!host::close_handle(file)) return win32::last_failure();
  return Failure::none;
}

Failure write_block(Handle handle, const void* bytes, std::size_t count, std::size_t* stored) {
  DWORD written = 0;
  if (!host::write_file(win32::handle_of(handle), bytes, static_cast<DWORD>(count), &written)) {
    *stored = 0;
    return win32::last_failure();
  }
  *stored = written;
  return Failure::none;
}

Failure truncate_file(Handle handle) {
  if (!host::truncate_at_start(win32::handle_of(handle))) return win32::last_failure();
  return Failure::none;
}

Failure set_raw_mode(Handle handle) {
  HANDLE device = win32::handle_of(handle);
  DWORD mode;
  // Only the console has a mode; bytes pass any other device unchanged.
  if (!host::get_console_mode(device, &mode)) return Failure::none;
  // The console shows the bulletin's escape sequences as colours and cursor
  // moves rather than as characters, where it knows them.
  if (host::set_console_mode(device,
                             mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    win32::raw_console = device;
    win32::raw_console_mode = mode;
  }
  return Failure::none;
}

}  // namespace platform
