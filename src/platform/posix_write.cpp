// The POSIX host: files opened for writing (the bulletin file).  Every system
// call goes through posix_host_calls.h.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_devices.h"
#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/posix_host_calls.h"
#include "platform/posix_terminal.h"

namespace platform {
namespace posix {
namespace {

constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
// A new file: read and write for everyone the umask allows.
constexpr mode_t kNewFileMode = 0666;

// The terminal that set_raw_mode changed.
int raw_terminal = -1;

void set_host_path(HostPath* host, const char* path) {
  host->length = std::strlen(path);
  std::memcpy(host->path, path, host->length + 1);
}

// The last name that find_existing found missing, and its host path: the
// directories as found, the last part as written.  The create that follows
// and the open after it take that path instead of looking the name up (and
// listing its directories) once more.
struct MissingFile {
  bool known = false;
  DosName name;
  HostPath host;
};
MissingFile missing;

bool is_the_missing_file(const DosName& name) {
  return missing.known && missing.name.drive == name.drive &&
         missing.name.from_root == name.from_root && missing.name.view() == name.view();
}

// The host path of an existing file (with its status in `*info`), found as
// written or else ignoring case.  Failure::file_not_found when the
// directories exist and the file does not.
Failure find_existing(const DosName& name, HostPath* host, struct stat* info) {
  if (is_the_missing_file(name)) {
    missing.known = false;
    *host = missing.host;
    return host::stat(host->path, info) == 0 ? Failure::none : failure_of(errno);
  }
  literal_host_path(name, host);
  if (host::stat(host->path, info) == 0) return Failure::none;
  int error = errno;
  if (error != ENOENT && error != ENOTDIR) return failure_of(error);
  Failure failure = find_ignoring_case(name, host);
  if (failure == Failure::file_not_found) missing = {true, name, *host};
  if (failure != Failure::none) return failure;
  if (host::stat(host->path, info) != 0) return failure_of(errno);
  return Failure::none;
}

// A directory, or a regular file whose mode lets nobody write it (the
// read-only attribute): refused before the open, also for a process that the
// host would let write anyway.
bool refused_by_mode(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return true;
  return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The file that open_for_writing opened last, when it is a regular file: the
// completion line does not go to it through standard output.
bool written_known = false;
FileIdentity written;

// What the open descriptor `fd` is, checked before anything is written to
// it: a file this run read is refused (75), a regular file that another
// process holds under a lock is refused (70).  `*stream` tells a device,
// FIFO or socket.
Failure check_opened(int fd, bool* stream) {
  struct stat info;
  if (host::fstat(fd, &info) != 0) return failure_of(errno);
  *stream = is_stream_device(info);
  if (!S_ISREG(info.st_mode)) return Failure::none;
  // The input files are never written, under whatever name they are reached.
  if (was_read(info)) return Failure::access_denied;
  Failure failure = lock_conflict(fd, F_WRLCK);
  if (failure != Failure::none) return failure;
  written = identity_of(info);
  written_known = true;
  return Failure::none;
}

// Writes wait for the device as ever; only the open must not wait.
Failure make_blocking(int fd) {
  return host::set_status_flags(fd, 0) == 0 ? Failure::none : failure_of(errno);
}

// Where a name that names a device goes on this host: the null device to
// /dev/null; the console (CON, SCRN:, CONS:) to the controlling terminal,
// /dev/tty (without one the open fails with "no such unit"); the ports and
// the other colon names to no device at all, "no such unit".  A name that
// is a device on Windows only is a file name here.  False for a name that is
// no device.
bool device_path(const DosName& name, HostPath* host, Failure* failure) {
  const DosDevice& device = dos_device_named(name.view());
  if (device.windows_only) return false;
  switch (device.kind) {
    case DeviceKind::none: return false;
    case DeviceKind::null: set_host_path(host, "/dev/null"); break;
    case DeviceKind::console: set_host_path(host, "/dev/tty"); break;
    case DeviceKind::port:
    case DeviceKind::absent: *failure = Failure::no_such_unit; return true;
  }
  *failure = Failure::none;
  return true;
}

}  // namespace

void restore_raw_mode(int fd) {
  if (fd != raw_terminal) return;
  raw_terminal = -1;
  give_back_terminal(fd, TCSADRAIN);
}

}  // namespace posix

Failure open_for_writing(const DosName& name, Handle* handle, bool* character_device) {
  posix::HostPath host;
  Failure failure = Failure::none;
  bool fifo = false;
  if (posix::device_path(name, &host, &failure)) {
    if (failure != Failure::none) return failure;
  } else {
    struct stat info;
    failure = posix::find_existing(name, &host, &info);
    if (failure != Failure::none) return failure;
    if (posix::refused_by_mode(info)) return Failure::access_denied;
    fifo = S_ISFIFO(info.st_mode);
  }
  // O_NONBLOCK: the open of a FIFO does not wait for a reader.
  int fd = posix::open_retrying(host.path, posix::kWriteFlags | O_NONBLOCK);
  if (fd < 0) {
    int error = errno;
    // A FIFO that nobody reads: a device that is not ready.
    if (fifo && error == ENXIO) {
      *character_device = true;
      return Failure::not_ready;
    }
    return posix::failure_of(error);
  }
  bool stream = false;
  failure = posix::check_opened(fd, &stream);
  if (failure == Failure::none) failure = posix::make_blocking(fd);
  if (failure != Failure::none) {
    host::close(fd);
    *character_device = stream;
    return failure;
  }
  *handle = fd;
  *character_device = stream;
  return Failure::none;
}

bool stdout_is_file_written() {
  struct stat info;
  if (!posix::written_known || host::fstat(STDOUT_FILENO, &info) != 0) return false;
  return S_ISREG(info.st_mode) && posix::identity_of(info) == posix::written;
}

void forget_run_files() {
  posix::forget_files_read();
  posix::written_known = false;
}

Failure create_file(const DosName& name) {
  posix::HostPath host;
  Failure failure = Failure::none;
  if (posix::device_path(name, &host, &failure)) return failure;
  // The directories as found (ignoring case), the new file's name as written:
  // the path that open_for_writing found, when it was asked for this name.
  if (posix::is_the_missing_file(name)) {
    host = posix::missing.host;
  } else {
    failure = posix::find_ignoring_case(name, &host);
    if (failure != Failure::none && failure != Failure::file_not_found) return failure;
  }
  int fd = posix::open_retrying(host.path, posix::kWriteFlags | O_CREAT, posix::kNewFileMode);
  if (fd < 0) return posix::failure_of(errno);
  return close_file(fd);
}

Failure write_block(Handle handle, const void* bytes, std::size_t count, std::size_t* stored) {
  // An interrupted write stored nothing, so it is simply made again.
  ssize_t written;
  do {
    written = host::write(static_cast<int>(handle), bytes, count);
  } while (written < 0 && errno == EINTR);
  if (written < 0) {
    *stored = 0;
    return posix::failure_of(errno);
  }
  *stored = static_cast<std::size_t>(written);
  return Failure::none;
}

Failure truncate_file(Handle handle) {
  int result;
  do {
    result = host::ftruncate(static_cast<int>(handle), 0);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? Failure::none : posix::failure_of(errno);
}

Failure set_raw_mode(Handle handle) {
  int fd = static_cast<int>(handle);
  struct termios settings;
  if (host::tcgetattr(fd, &settings) != 0) {
    // Not a terminal: the device passes bytes unchanged anyway.
    return errno == ENOTTY || errno == EINVAL ? Failure::none : posix::failure_of(errno);
  }
  struct termios raw = settings;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // no output processing
  // Every signal that ends or stops the process gives the settings back
  // first (posix_terminal.h).
  if (posix::change_terminal(fd, settings, raw, TCSADRAIN) != 0) return posix::failure_of(errno);
  posix::raw_terminal = fd;
  return Failure::none;
}

}  // namespace platform
