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

namespace platform {
namespace posix {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

void append(HostPath* host, const char* bytes, std::size_t count) {
  std::memcpy(host->path + host->length, bytes, count);
  host->length += count;
  host->path[host->length] = '\0';
}

// Looks in `directory` (NUL-terminated) for a name of `length` bytes equal to
// `part` but for ASCII letter case; the byte-wise smallest such name is
// written over `out`.  Failure::file_not_found when there is none.
Failure find_case_variant(const char* directory, const char* part, std::size_t length,
                          char* out) {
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

int open_retrying(const char* path, int flags) {
  int fd;
  do {
    fd = host::open(path, flags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Another process holds the file under a lock that excludes a reader: a POSIX
// or OFD write lock, or an exclusive flock.  A probe that the host cannot
// answer finds nothing.
bool held_against_reader(int fd) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (host::lock_test(fd, &lock) == 0 && lock.l_type != F_UNLCK) return true;
  return host::flock_test(fd) != 0 && errno == EWOULDBLOCK;
}

}  // namespace

void literal_host_path(const DosName& name, HostPath* host) {
  host->length = 0;
  host->path[0] = '\0';
  if (name.length == 0) {
    append(host, ".", 1);
    return;
  }
  append(host, name.path, name.length);
  for (std::size_t i = 0; i < host->length; ++i) {
    if (host->path[i] == '\\') host->path[i] = '/';
  }
}

Failure find_ignoring_case(const DosName& name, HostPath* host) {
  const char* path = name.path;
  const std::size_t length = name.length;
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
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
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
  } else if (S_ISREG(info.st_mode) && posix::held_against_reader(fd)) {
    failure = Failure::sharing_violation;
  }
  if (failure != Failure::none) {
    host::close(fd);
    return failure;
  }
  *handle = fd;
  *character_device = S_ISCHR(info.st_mode);
  return Failure::none;
}

Failure read_block(Handle handle, void* buffer, std::size_t count, std::size_t* got) {
  ssize_t result;
  do {
    result = host::read(static_cast<int>(handle), buffer, count);
  } while (result < 0 && errno == EINTR);
  if (result < 0) {
    *got = 0;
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
