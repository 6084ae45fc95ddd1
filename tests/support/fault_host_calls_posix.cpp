/*
 * Applies the fault plan to the POSIX layer. A wrapper in host that can be made to fail asks
 * fails() first, which counts the call and, when an armed fault is due, sets errno so that the
 * wrapper returns its failure value. Other calls go on to the real function, except where standard
 * input or output is answered from the plan's terminal flags or captured text. The plan is shared
 * by the whole process, so faults and counts carry over until reset.
 */
#include "support/fault_host_calls.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix_host_calls.h"
#include "run/fatal_error.h"
#include "support/fault_plan.h"

namespace fault {
namespace {

// Counts the call; true when it is to fail (errno is then set).
bool fails(Op op) {
  std::optional<plan::Error> error = plan::failure(op);
  if (!error) return false;
  errno = static_cast<int>(*error);
  return true;
}

bool pretended_terminal(int fd) {
  return (fd == STDIN_FILENO && plan::stdin_terminal) ||
         (fd == STDOUT_FILENO && plan::stdout_terminal);
}

}  // namespace

void reset() {
  plan::clear();
  clear_last_error_number();
  platform::forget_run_files();
}

void fail(Op op, int nth, int error, bool persistent) {
  plan::arm(op, nth, static_cast<plan::Error>(error), persistent);
}

void pretend_terminals(bool stdin_is_terminal, bool stdout_is_terminal) {
  plan::stdin_terminal = stdin_is_terminal;
  plan::stdout_terminal = stdout_is_terminal;
}

}  // namespace fault

namespace host {

using fault::fails;
using fault::Op;
namespace plan = fault::plan;

int open(const char* path, int flags, mode_t mode) {
  // The kind depends on the flag alone: O_CREAT on a file that already exists still counts as
  // create. An attempt on /dev/tty is counted too, since the plan is asked first.
  if (fails((flags & O_CREAT) != 0 ? Op::create : Op::open)) return -1;
  if (std::string_view(path) == "/dev/tty") {
    errno = ENXIO;
    return -1;
  }
  return ::open(path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t count) {
  // A pretended terminal answers before the plan is asked, so these reads are not counted and an
  // armed read fault does not touch them.
  if (fd == STDIN_FILENO && plan::stdin_terminal) {
    static_cast<char*>(buffer)[0] = 'x';  // the key the wait reads
    return 1;
  }
  if (fails(Op::read)) return -1;
  return ::read(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  if (fd == STDOUT_FILENO) {
    if (fails(Op::console_write)) return -1;
    plan::captured.append(static_cast<const char*>(buffer), count);
    return static_cast<ssize_t>(count);
  }
  if (fails(Op::write)) return -1;
  // Must follow fails(Op::write), which has just counted this write. After short_write(2, 5), the
  // second write of 20 bytes hands only 5 to the real call.
  if (std::optional<std::size_t> stored = plan::short_write_stores(count)) {
    if (*stored == 0) return 0;
    count = *stored;
  }
  return ::write(fd, buffer, count);
}

int close(int fd) {
  if (fails(Op::close)) {
    ::close(fd);  // the descriptor is gone either way, as on a real failure
    return -1;
  }
  return ::close(fd);
}

int ftruncate(int fd, off_t length) {
  if (fails(Op::truncate)) return -1;
  return ::ftruncate(fd, length);
}

int fstat(int fd, struct stat* info) {
  if (fails(Op::stat)) return -1;
  return ::fstat(fd, info);
}

int stat(const char* path, struct stat* info) {
  if (fails(Op::stat)) return -1;
  return ::stat(path, info);
}

int lock_test(int fd, int command, struct flock* lock) {
  if (fails(Op::lock_test)) return -1;
  return ::fcntl(fd, command, lock);
}

int set_status_flags(int fd, int flags) {
  if (fails(Op::status_flags)) return -1;
  return ::fcntl(fd, F_SETFL, flags);
}

DIR* opendir(const char* path) {
  if (fails(Op::dir)) return nullptr;
  return ::opendir(path);
}

struct dirent* readdir(DIR* dir) {
  // Shares its count with opendir: after reset, nth 1 fails the opendir and nth 3 the second
  // readdir. A null with errno set is an error, not the end of the directory.
  if (fails(Op::dir)) return nullptr;
  return ::readdir(dir);
}

int closedir(DIR* dir) { return ::closedir(dir); }

int tcgetattr(int fd, struct termios* settings) {
  if (fails(Op::terminal)) return -1;
  if (fd == STDIN_FILENO || fd == STDOUT_FILENO) {
    if (fault::pretended_terminal(fd)) {
      *settings = termios{};
      return 0;
    }
    errno = ENOTTY;
    return -1;
  }
  return ::tcgetattr(fd, settings);
}

int tcsetattr(int fd, int when, const struct termios* settings) {
  if (fails(Op::terminal)) return -1;
  if (fd == STDIN_FILENO || fd == STDOUT_FILENO) return 0;
  return ::tcsetattr(fd, when, settings);
}

int tcflush(int fd, int queue) {
  if (fails(Op::terminal)) return -1;
  if (fd == STDIN_FILENO || fd == STDOUT_FILENO) return 0;
  return ::tcflush(fd, queue);
}

int nanosleep(const struct timespec*) {
  if (fails(Op::sleep)) return -1;
  return 0;  // the tests do not wait
}

int sigaction(int signal, const struct sigaction* action, struct sigaction* old) {
  if (fails(Op::signal)) return -1;
  return ::sigaction(signal, action, old);
}

int sigprocmask(int how, const sigset_t* set, sigset_t* old) {
  if (fails(Op::signal)) return -1;
  return ::sigprocmask(how, set, old);
}

int raise(int signal) { return ::raise(signal); }

// The throw unwinds the caller's frames, so destructors run here that a real exit would skip, and
// no noexcept function may lie between.
void exit(int status) { throw fault::Exit{status}; }

}  // namespace host
