// The one table from POSIX errno values to the host-neutral failure reasons.
// Reading and writing share it; the README lists it for the sysop.
#include <cerrno>

#include "platform/posix_files.h"

namespace platform::posix {
namespace {

struct Row {
  int error;
  Failure failure;
};

constexpr Row kRows[] = {
    {ENOENT, Failure::file_not_found},
    {ENAMETOOLONG, Failure::name_too_long},
    {ENOTDIR, Failure::path_not_found},
    {ELOOP, Failure::path_not_found},
    {EACCES, Failure::access_denied},
    {EPERM, Failure::access_denied},
    {EISDIR, Failure::access_denied},
    {EAGAIN, Failure::sharing_violation},  // a mandatory lock (a read that would wait: read_block)
#if EWOULDBLOCK != EAGAIN
    {EWOULDBLOCK, Failure::sharing_violation},
#endif
    {ETXTBSY, Failure::sharing_violation},
    {EBUSY, Failure::sharing_violation},
    {EROFS, Failure::write_protected},
    {EMFILE, Failure::too_many_open},
    {ENFILE, Failure::too_many_open},
    {ENOSPC, Failure::disk_full},
    {EDQUOT, Failure::disk_full},
    {EFBIG, Failure::disk_full},
    {ENXIO, Failure::no_such_unit},
    {ENODEV, Failure::no_such_unit},
    {ENOMEDIUM, Failure::not_ready},
    {EMEDIUMTYPE, Failure::media_unrecognised},
    {EIO, Failure::device_fault},
};

}  // namespace

Failure failure_of(int error) {
  for (const Row& row : kRows) {
    if (row.error == error) return row.failure;
  }
  return Failure::other;
}

}  // namespace platform::posix
