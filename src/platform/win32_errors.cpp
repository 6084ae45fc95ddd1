// The one table from Win32 error codes to the host-neutral failure reasons.
// Reading and writing share it; the README lists it for the sysop.
#include <windows.h>

#include "platform/win32_files.h"

namespace platform::win32 {
namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which not every SDK's headers name.
constexpr DWORD kDiskQuotaExceeded = 1295;

struct Row {
  DWORD error;
  Failure failure;
};

constexpr Row kRows[] = {
    {ERROR_FILE_NOT_FOUND, Failure::file_not_found},
    {ERROR_PATH_NOT_FOUND, Failure::path_not_found},
    // A name that the name rules let through and Windows still refuses has a
    // directory part that cannot exist here ("a*\", "\\?\" forms) or an
    // empty part: a directory of the path that does not exist, as on Linux.
    {ERROR_INVALID_NAME, Failure::path_not_found},
    {ERROR_BAD_PATHNAME, Failure::path_not_found},
    {ERROR_DIRECTORY, Failure::path_not_found},
    {ERROR_CANT_RESOLVE_FILENAME, Failure::path_not_found},  // links in a loop
    // A network share that is not there or cannot be reached.
    {ERROR_BAD_NETPATH, Failure::path_not_found},
    {ERROR_BAD_NET_NAME, Failure::path_not_found},
    {ERROR_REM_NOT_LIST, Failure::path_not_found},
    {ERROR_NO_NET_OR_BAD_PATH, Failure::path_not_found},
    {ERROR_NETWORK_UNREACHABLE, Failure::path_not_found},
    {ERROR_FILENAME_EXCED_RANGE, Failure::name_too_long},
    {ERROR_BUFFER_OVERFLOW, Failure::name_too_long},  // "the file name is too long"
    {ERROR_TOO_MANY_OPEN_FILES, Failure::too_many_open},
    {ERROR_ACCESS_DENIED, Failure::access_denied},  // a read-only file, a directory
    {ERROR_FILE_READ_ONLY, Failure::access_denied},
    {ERROR_NETWORK_ACCESS_DENIED, Failure::access_denied},
    {ERROR_LOGON_FAILURE, Failure::access_denied},
    {ERROR_PRIVILEGE_NOT_HELD, Failure::access_denied},
    {ERROR_ACCESS_DISABLED_BY_POLICY, Failure::access_denied},
    {ERROR_DELETE_PENDING, Failure::access_denied},
    {ERROR_CANT_ACCESS_FILE, Failure::access_denied},
    {ERROR_ENCRYPTION_FAILED, Failure::access_denied},
    {ERROR_SHARING_VIOLATION, Failure::sharing_violation},
    {ERROR_LOCK_VIOLATION, Failure::sharing_violation},
    {ERROR_DRIVE_LOCKED, Failure::sharing_violation},
    {ERROR_USER_MAPPED_FILE, Failure::sharing_violation},
    {ERROR_PIPE_BUSY, Failure::sharing_violation},  // every instance of a pipe in use
    {ERROR_CANNOT_MAKE, Failure::no_room_in_directory},
    {ERROR_HANDLE_DISK_FULL, Failure::disk_full},
    {ERROR_DISK_FULL, Failure::disk_full},
    {kDiskQuotaExceeded, Failure::disk_full},
    {ERROR_FILE_TOO_LARGE, Failure::disk_full},
    {ERROR_WRITE_PROTECT, Failure::write_protected},
    {ERROR_INVALID_DRIVE, Failure::no_such_unit},
    {ERROR_BAD_UNIT, Failure::no_such_unit},
    {ERROR_DEV_NOT_EXIST, Failure::no_such_unit},
    {ERROR_DEVICE_REMOVED, Failure::no_such_unit},
    {ERROR_INVALID_HANDLE, Failure::no_such_unit},  // CON without a console
    {ERROR_OUT_OF_PAPER, Failure::out_of_paper},
    {ERROR_WRITE_FAULT, Failure::write_fault},
    {ERROR_NOT_READY, Failure::not_ready},
    {ERROR_NO_MEDIA_IN_DRIVE, Failure::not_ready},
    {ERROR_DEVICE_NOT_CONNECTED, Failure::not_ready},
    {ERROR_UNRECOGNIZED_MEDIA, Failure::media_unrecognised},
    {ERROR_NOT_DOS_DISK, Failure::media_unrecognised},
    {ERROR_READ_FAULT, Failure::device_fault},
    {ERROR_GEN_FAILURE, Failure::device_fault},
    {ERROR_CRC, Failure::device_fault},
    {ERROR_SEEK, Failure::device_fault},
    {ERROR_SECTOR_NOT_FOUND, Failure::device_fault},
    {ERROR_BAD_COMMAND, Failure::device_fault},
    {ERROR_WRONG_DISK, Failure::device_fault},
    {ERROR_MEDIA_CHANGED, Failure::device_fault},
    {ERROR_IO_DEVICE, Failure::device_fault},
    {ERROR_NETNAME_DELETED, Failure::device_fault},
};

}  // namespace

Failure failure_of(DWORD error) {
  for (const Row& row : kRows) {
    if (row.error == error) return row.failure;
  }
  return Failure::other;
}

Failure last_failure() { return failure_of(GetLastError()); }

}  // namespace platform::win32
