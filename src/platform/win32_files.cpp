// The Windows host: files opened for reading.  Every Win32 call goes through
// win32_host_calls.h.
#include <cstddef>

#include "platform/platform.h"
#include "platform/win32_files.h"
#include "platform/win32_host_calls.h"

namespace platform {
namespace win32 {
namespace {

// The files opened for reading in this run (a run reads two; the oldest goes
// when more are read).
constexpr std::size_t kFilesReadKept = 8;
FileIdentity files_read[kFilesReadKept];
std::size_t files_read_count = 0;

// Entries stay in order, oldest first. With all 8 slots taken, slots 1 to 7 move down to 0 to 6,
// the count drops to 7 and the new identity lands in slot 7. A file opened twice takes two slots.
void remember_file_read(const FileIdentity& identity) {
  if (files_read_count == kFilesReadKept) {
    for (std::size_t i = 1; i < kFilesReadKept; ++i) files_read[i - 1] = files_read[i];
    --files_read_count;
  }
  files_read[files_read_count++] = identity;
}

}  // namespace

Failure file_kind(HANDLE handle, DWORD* type) {
  // FILE_TYPE_UNKNOWN is also a valid answer, so only the last error tells it from a failure; an
  // error left by an earlier call would be mistaken for one.
  SetLastError(NO_ERROR);
  *type = host::get_file_type(handle);
  // FILE_TYPE_UNKNOWN with an error: the question itself failed.
  if (*type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return last_failure();
  return Failure::none;
}

Failure identity_of(HANDLE file, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!host::get_file_information(file, &info)) return last_failure();
  *identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return Failure::none;
}

// Only the first `files_read_count` entries count, so a file pushed out by eight later ones is no
// longer found.
bool was_read(const FileIdentity& identity) {
  for (std::size_t i = 0; i < files_read_count; ++i) {
    if (same_file(files_read[i], identity)) return true;
  }
  return false;
}

// The old identities stay in the array, but beyond the count, where was_read does not look.
void forget_files_read() { files_read_count = 0; }

}  // namespace win32

Failure open_for_reading(const DosName& name, Handle* handle, bool* character_device) {
  win32::Win32Name path;
  if (Failure failure = win32::win32_name(name, &path); failure != Failure::none) return failure;
  HANDLE file = host::create_file(path.path, GENERIC_READ, win32::kFullSharing, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) return win32::open_failure(path);
  DWORD type = FILE_TYPE_UNKNOWN;
  win32::FileIdentity identity;
  Failure failure = win32::file_kind(file, &type);
  // Only a disk file is asked for its identity and remembered below; a console or pipe opens
  // without one.
  if (failure == Failure::none && type == FILE_TYPE_DISK) {
    failure = win32::identity_of(file, &identity);
  }
  // The reason is already held in `failure`, so closing the handle cannot overwrite it.
  if (failure != Failure::none) {
    host::close_handle(file);
    return failure;
  }
  if (type == FILE_TYPE_DISK) win32::remember_file_read(identity);
  *handle = win32::handle_from(file);
  *character_device = type == FILE_TYPE_CHAR;
  return Failure::none;
}

// The end of the data is no failure: the caller sees Failure::none with `*got` at 0.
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
  // This must come before the close, since the mode is set through the open handle.
  win32::restore_raw_mode(file);
  if (!host::close_handle(file)) return win32::last_failure();
  return Failure::none;
}

}  // namespace platform
