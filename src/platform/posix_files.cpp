// The POSIX host's drives and names, and files opened for reading.  Every
// system call goes through posix_host_calls.h.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/posix_host_calls.h"
#include "text/ascii.h"
#include "text/cp437.h"

namespace platform {
namespace posix {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

void append(HostPath* host, const char* bytes, std::size_t count) {
  std::memcpy(host->path + host->length, bytes, count);
  host->length += count;
  host->path[host->length] = '\0';
}

// The name's code page 437 bytes in UTF-8, the host's form of a file name.
struct Utf8Name {
  std::size_t length = 0;
  char path[kMaxNameLength * 3 + 1];
};

void utf8_name(const DosName& name, Utf8Name* out) {
  out->length = 0;
  for (std::size_t i = 0; i < name.length; ++i) {
    out->length += cp437_to_utf8(static_cast<std::uint8_t>(name.path[i]), out->path + out->length);
  }
  out->path[out->length] = '\0';
}

// Looks in `directory` (NUL-terminated) for a name of `length` bytes equal to
// `part` but for ASCII letter case; the byte-wise smallest such name is
// written over `out`.  Failure::file_not_found when there is none.
Failure find_case_variant(const char* directory, const char* part, std::size_t length, char* out) {
  DIR* dir = host::opendir(directory);
  if (dir == nullptr) {
    int error = errno;
    // A directory that may not be listed hides its case-variants.
    return error == EACCES ? Failure::file_not_found : failure_of(error);
  }
  bool found = false;
  Failure failure = Failure::none;
  for (;;) {
    errno = 0;
    struct dirent* entry = host::readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) failure = failure_of(errno);
      break;
    }
    const char* name = entry->d_name;
    if (!equal_ignoring_ascii_case(name, std::string_view(part, length))) continue;
    if (!found || std::memcmp(name, out, length) < 0) {
      std::memcpy(out, name, length);
      found = true;
    }
  }
  host::closedir(dir);
  if (failure != Failure::none) return failure;
  return found ? Failure::none : Failure::file_not_found;
}

// The files opened for reading in this run, which open_for_writing refuses
// to write.  A run reads two; the oldest goes when more are read.
constexpr std::size_t kFilesReadKept = 8;
FileIdentity files_read[kFilesReadKept];
std::size_t files_read_count = 0;

void remember_file_read(const struct stat& info) {
  if (files_read_count == kFilesReadKept) {
    for (std::size_t i = 1; i < kFilesReadKept; ++i) files_read[i - 1] = files_read[i];
    --files_read_count;
  }
  files_read[files_read_count++] = identity_of(info);
}

}  // namespace

int open_retrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = host::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

FileIdentity identity_of(const struct stat& info) { return {info.st_dev, info.st_ino}; }

bool was_read(const struct stat& info) {
  FileIdentity file = identity_of(info);
  for (std::size_t i = 0; i < files_read_count; ++i) {
    if (files_read[i] == file) return true;
  }
  return false;
}

void forget_files_read() { files_read_count = 0; }

namespace {

// Who holds a lock on fd that conflicts with `lock`: the query of open file
// description locks, which sees the classic POSIX locks too, where the
// kernel has it (Linux 3.15 on); the classic query elsewhere.
int query_lock(int fd, struct flock* lock) {
#ifdef F_OFD_GETLK
  int result = host::lock_test(fd, F_OFD_GETLK, lock);
  if (result == 0 || errno != EINVAL) return result;
#endif
  return host::lock_test(fd, F_GETLK, lock);
}

}  // namespace

Failure lock_conflict(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  if (query_lock(fd, &lock) != 0) {
    // A file system that keeps no locks: nobody can hold one.
    return errno == ENOLCK ? Failure::none : failure_of(errno);
  }
  return lock.l_type == F_UNLCK ? Failure::none : Failure::sharing_violation;
}

bool is_stream_device(const struct stat& info) {
  return S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

void literal_host_path(const DosName& name, HostPath* host) {
  host->length = 0;
  host->path[0] = '\0';
  if (name.length == 0) {
    append(host, ".", 1);
    return;
  }
  Utf8Name utf8;
  utf8_name(name, &utf8);
  append(host, utf8.path, utf8.length);
  for (std::size_t i = 0; i < host->length; ++i) {
    if (host->path[i] == '\\') host->path[i] = '/';
  }
}

Failure find_ignoring_case(const DosName& name, HostPath* host) {
  Utf8Name utf8;
  utf8_name(name, &utf8);
  const char* path = utf8.path;
  const std::size_t length = utf8.length;
  host->length = 0;
  host->path[0] = '\0';
  if (name.from_root) append(host, "/", 1);
  std::size_t at = 0;
  for (;;) {
    while (at < length && is_separator(path[at])) ++at;
    if (at == length) break;
    std::size_t start = at;
    while (at < length && !is_separator(path[at])) ++at;
    std::size_t part_length = at - start;
    std::size_t behind = at;
    while (behind < length && is_separator(path[behind])) ++behind;
    bool last = behind == length;
    bool directory_wanted = !last || at < length;  // a separator follows

    std::size_t directory_end = host->length;
    if (directory_end > 0 && host->path[directory_end - 1] != '/') append(host, "/", 1);
    std::size_t part_at = host->length;
    append(host, path + start, part_length);

    struct stat info;
    if (host::stat(host->path, &info) == 0) {
      if (directory_wanted && !S_ISDIR(info.st_mode)) return Failure::path_not_found;
      continue;
    }
    int error = errno;
    if (error == ENOTDIR) return Failure::path_not_found;
    if (error != ENOENT) return failure_of(error);

    // The directory's own path, NUL-terminated in place for the listing.
    char saved = host->path[part_at];
    host->path[part_at] = '\0';
    const char* directory = part_at == 0 ? "." : host->path;
    char variant[256];
    Failure failure = part_length < sizeof variant
                          ? find_case_variant(directory, path + start, part_length, variant)
                          : Failure::file_not_found;
    host->path[part_at] = saved;
    if (failure == Failure::file_not_found) {
      return last && !directory_wanted ? Failure::file_not_found : Failure::path_not_found;
    }
    if (failure != Failure::none) return failure;
    std::memcpy(host->path + part_at, variant, part_length);
    if (directory_wanted) {
      if (host::stat(host->path, &info) != 0) return failure_of(errno);
      if (!S_ISDIR(info.st_mode)) return Failure::path_not_found;
    }
  }
  if (host->length == 0) append(host, ".", 1);
  return Failure::none;
}

}  // namespace posix

// The host has one drive, C:.
bool drive_exists(char letter) { return letter == 'C'; }

Failure open_for_reading(const DosName& name, Handle* handle, bool* character_device) {
  // O_NONBLOCK: a FIFO without a writer opens at once (and reads as empty),
  // and a read that would wait for more (a FIFO whose writer is idle,
  // /proc/kmsg) fails instead of hanging the run.  Plain files do not care.
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  posix::HostPath host;
  posix::literal_host_path(name, &host);
  int fd = posix::open_retrying(host.path, kFlags);
  if (fd < 0) {
    int error = errno;
    if (error != ENOENT && error != ENOTDIR) return posix::failure_of(error);
    // Not there as written: look the parts up ignoring case.
    Failure failure = posix::find_ignoring_case(name, &host);
    if (failure != Failure::none) return failure;
    fd = posix::open_retrying(host.path, kFlags);
    if (fd < 0) return posix::failure_of(errno);
  }
  struct stat info;
  Failure failure = Failure::none;
  if (host::fstat(fd, &info) != 0) {
    failure = posix::failure_of(errno);
  } else if (S_ISDIR(info.st_mode)) {
    failure = Failure::access_denied;  // a directory where a file is expected
  } else if (S_ISREG(info.st_mode)) {
    // Another process's write lock excludes this reader.
    failure = posix::lock_conflict(fd, F_RDLCK);
  }
  if (failure != Failure::none) {
    host::close(fd);
    return failure;
  }
  if (S_ISREG(info.st_mode)) posix::remember_file_read(info);
  *handle = fd;
  *character_device = posix::is_stream_device(info);
  return Failure::none;
}

Failure read_block(Handle handle, void* buffer, std::size_t count, std::size_t* got) {
  ssize_t result;
  do {
    result = host::read(static_cast<int>(handle), buffer, count);
  } while (result < 0 && errno == EINTR);
  if (result < 0) {
    *got = 0;
    // The descriptor does not wait (see open_for_reading): nothing has come
    // yet, and the run does not wait for it.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return Failure::not_ready;
    return posix::failure_of(errno);
  }
  *got = static_cast<std::size_t>(result);
  return Failure::none;
}

Failure close_file(Handle handle) {
  int fd = static_cast<int>(handle);
  posix::restore_raw_mode(fd);
  // The descriptor is gone after close even when it reports EINTR.
  if (host::close(fd) != 0 && errno != EINTR) return posix::failure_of(errno);
  return Failure::none;
}

}  // namespace platform
