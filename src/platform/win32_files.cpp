// The Windows host: files opened for reading.  Every Win32 call goes through
// win32_host_calls.h.
#include "platform/platform.h"
#include "platform/win32_files.h"
#include "platform/win32_host_calls.h"

namespace platform {

Failure open_for_reading(const DosName& name, Handle* handle, bool* character_device) {
  win32::Win32Name path;
  if (Failure failure = win32::win32_name(name, &path); failure != Failure::none) return failure;
  HANDLE file = host::create_file(path.path, GENERIC_READ, win32::kFullSharing, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) return win32::open_failure(path);
  *handle = win32::handle_from(file);
  *character_device = host::get_file_type(file) == FILE_TYPE_CHAR;
  return Failure::none;
}

Failure read_block(Handle handle, void* buffer, std::size_t count, std::size_t* got) {
  DWORD read = 0;
  if (!host::read_file(win32::handle_of(handle), buffer, static_cast<DWORD>(count), &read)) {
    *got = 0;
    DWORD error = GetLastError();
    // The writer of a pipe has gone: nothing more to read.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return Failure::none;
    return win32::failure_of(error);
  }
  *got = read;
  return Failure::none;
}

Failure close_file(Handle handle) {
  HANDLE file = win32::handle_of(handle);
  win32::restore_raw_mode(file);
  if (!host::close_handle(file)) return win32::last_failure();
  return Failure::none;
}

bool is_character_device(Handle handle) {
  return host::get_file_type(win32::handle_of(handle)) == FILE_TYPE_CHAR;
}

}  // namespace platform
