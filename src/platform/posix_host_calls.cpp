/*
 * Hands the system's results back unchanged, with errno left for the callers' EINTR loops to test;
 * the leading :: is needed because a bare read inside host would call the wrapper itself.
 */
#include "platform/posix_host_calls.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace host {

int open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t read(int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); }
ssize_t write(int fd, const void* buffer, size_t count) { return ::write(fd, buffer, count); }
int close(int fd) { return ::close(fd); }
int ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int stat(const char* path, struct stat* info) { return ::stat(path, info); }

// The answer comes back in `lock`: l_type becomes F_UNLCK when nothing conflicts.
int lock_test(int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); }

int set_status_flags(int fd, int flags) { return ::fcntl(fd, F_SETFL, flags); }

DIR* opendir(const char* path) { return ::opendir(path); }
// Null means the end or a failure, so find_case_variant zeroes errno before each call.
struct dirent* readdir(DIR* dir) {
  return ::readdir(dir);
}
int closedir(DIR* dir) { return ::closedir(dir); }

int tcgetattr(int fd, struct termios* settings) { return ::tcgetattr(fd, settings); }
int tcsetattr(int fd, int when, const struct termios* settings) {
  return ::tcsetattr(fd, when, settings);
}
int tcflush(int fd, int queue) { return ::tcflush(fd, queue); }
// The time left is not reported, so pause_briefly starts the full pause again after a signal.
int nanosleep(const struct timespec* duration) { return ::nanosleep(duration, nullptr); }
int sigaction(int signal, const struct sigaction* action, struct sigaction* old) {
  return ::sigaction(signal, action, old);
}
int sigprocmask(int how, const sigset_t* set, sigset_t* old) {
  return ::sigprocmask(how, set, old);
}
int raise(int signal) { return ::raise(signal); }

// _exit runs no atexit handlers or static destructors and flushes no stdio buffers.
void exit(int status) { ::_exit(status); }

}  // namespace host
