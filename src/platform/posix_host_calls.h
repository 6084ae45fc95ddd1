#pragma once
// Every system call of the POSIX layer goes through these functions.  The
// program links posix_host_calls.cpp, which passes each call straight on; the
// tests link a stand-in (tests/support/fault_host_calls.cpp) that counts the
// calls, can make the Nth one fail with a chosen errno or store only part of a
// write, and captures what goes to standard output.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>
#include <time.h>

#include <cstddef>

namespace host {

int open(const char* path, int flags, mode_t mode = 0);
ssize_t read(int fd, void* buffer, size_t count);
ssize_t write(int fd, const void* buffer, size_t count);
int close(int fd);
int ftruncate(int fd, off_t length);
int fstat(int fd, struct stat* info);
int stat(const char* path, struct stat* info);
// fcntl(fd, command, lock) with a lock query, F_OFD_GETLK or F_GETLK: who
// holds a lock on fd.  It only asks; no lock is ever taken.
int lock_test(int fd, int command, struct flock* lock);
// fcntl(F_SETFL): the file status flags (O_NONBLOCK and the like).
int set_status_flags(int fd, int flags);

DIR* opendir(const char* path);
struct dirent* readdir(DIR* dir);
int closedir(DIR* dir);

int tcgetattr(int fd, struct termios* settings);
int tcsetattr(int fd, int when, const struct termios* settings);
int tcflush(int fd, int queue);
int nanosleep(const struct timespec* duration);
int sigaction(int signal, const struct sigaction* action, struct sigaction* old);
int sigprocmask(int how, const sigset_t* set, sigset_t* old);
int raise(int signal);

[[noreturn]] void exit(int status);

}  // namespace host
