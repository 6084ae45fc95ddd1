// Open for reading on POSIX: a failing status probe, a lock probe the host
// cannot answer, locks that another process holds, permission bits for an
// unprivileged user.
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <string>

#include "input/open_failures_test.h"

namespace {

using open_failures::OpenFailuresTest;

TEST_F(OpenFailuresTest, AFailingFstatClosesTheHandle) {
  fault::fail(fault::Op::stat, 1, EIO);
  EXPECT_EQ(open_status("FILE.TXT"), 57);
  EXPECT_EQ(fault::calls(fault::Op::close), 1);
}

// A file system that keeps no locks (ENOLCK) has none to find; any other
// failure of the lock query ends the run.
TEST_F(OpenFailuresTest, ALockQueryThatFails) {
  fault::fail(fault::Op::lock_test, 1, ENOLCK, true);
  EXPECT_EQ(open_status("FILE.TXT"), 0);
  fault::reset();
  fault::fail(fault::Op::lock_test, 1, EIO, true);
  EXPECT_EQ(open_status("FILE.TXT"), 57);
  EXPECT_EQ(fault::calls(fault::Op::close), 1) << "the handle is closed";
}

// Another process holds the file: a child takes the lock and waits until the
// test is done.
class LockHolder {
 public:
  enum class Kind { flock_exclusive, flock_shared, ofd_write, ofd_read, posix_write };

  LockHolder(const std::string& path, Kind kind) {
    int ready[2], done[2];
    if (pipe(ready) != 0 || pipe(done) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(done[1]);
      int fd = ::open(path.c_str(), O_RDWR);
      if (fd < 0 || !take(fd, kind)) _exit(1);
      char byte = 'L';
      if (::write(ready[1], &byte, 1) != 1) _exit(1);
      ::read(done[0], &byte, 1);  // until the test closes its end
      _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    done_ = done[1];
    char byte = 0;
    locked_ = ::read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }

  ~LockHolder() {
    close(done_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }

  bool locked() const { return locked_; }

 private:
  static bool take(int fd, Kind kind) {
    struct flock lock {};
    lock.l_whence = SEEK_SET;
    switch (kind) {
      case Kind::flock_exclusive: return ::flock(fd, LOCK_EX) == 0;
      case Kind::flock_shared: return ::flock(fd, LOCK_SH) == 0;
      case Kind::ofd_write: lock.l_type = F_WRLCK; return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
      case Kind::ofd_read: lock.l_type = F_RDLCK; return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
      case Kind::posix_write: lock.l_type = F_WRLCK; return ::fcntl(fd, F_SETLK, &lock) == 0;
    }
    return false;
  }

  pid_t pid_ = -1;
  int done_ = -1;
  bool locked_ = false;
};

TEST_F(OpenFailuresTest, LocksOfAnotherProcess) {
  struct Case {
    LockHolder::Kind kind;
    int status;
  };
  const Case kCases[] = {
      {LockHolder::Kind::ofd_write, 70},
      {LockHolder::Kind::posix_write, 70},
      // Locks that other readers may share do not exclude this one.
      {LockHolder::Kind::ofd_read, 0},
      // flock locks are not seen: there is no asking for one without taking
      // one.
      {LockHolder::Kind::flock_exclusive, 0},
      {LockHolder::Kind::flock_shared, 0},
  };
  for (const Case& c : kCases) {
    fault::reset();
    LockHolder holder(dir_.at("FILE.TXT"), c.kind);
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(open_status("FILE.TXT"), c.status) << static_cast<int>(c.kind);
    if (c.status != 0) {
      EXPECT_EQ(fault::calls(fault::Op::close), 1) << "the handle is closed";
    }
  }
  // The probe took no lock of its own: an exclusive flock is free to take.
  fault::reset();
  {
    scratch::WorkingDirectory here(dir_.path());
    open_for_reading(text_of("FILE.TXT"), 1);
    LockHolder holder(dir_.at("FILE.TXT"), LockHolder::Kind::flock_exclusive);
    EXPECT_TRUE(holder.locked());
    close_read_file(1);
  }
}

// A kernel without the open file description query (before Linux 3.15)
// refuses it with EINVAL: the classic query then answers, and still sees
// another process's lock.
TEST_F(OpenFailuresTest, WithoutTheOfdQueryTheClassicQueryAnswers) {
  for (bool locked : {true, false}) {
    fault::reset();
    std::unique_ptr<LockHolder> holder;
    if (locked) {
      holder = std::make_unique<LockHolder>(dir_.at("FILE.TXT"), LockHolder::Kind::posix_write);
    }
    fault::fail(fault::Op::lock_test, 1, EINVAL);
    EXPECT_EQ(open_status("FILE.TXT"), locked ? 70 : 0) << locked;
    EXPECT_EQ(fault::calls(fault::Op::lock_test), 2) << locked;
  }
}

// Refused access needs an unprivileged user: root ignores permission bits.
// The open runs in a child that drops to user and group 65534 first.
TEST_F(OpenFailuresTest, AFileThatMayNotBeReadIs75) {
  dir_.write("SECRET.TXT", "x\r\n");
  dir_.make_dir("CLOSED");
  dir_.write("CLOSED/IN.TXT", "x\r\n");
  chmod(dir_.at("SECRET.TXT").c_str(), 0);
  chmod(dir_.at("CLOSED").c_str(), 0);
  struct Case {
    std::string name;
    int status;
  };
  const Case kCases[] = {
      {"SECRET.TXT", 75},
      {"secret.txt", 75},      // found ignoring case, then refused
      {"CLOSED\\IN.TXT", 75},  // a directory that may not be searched
      {"FILE.TXT", 0},
  };
  for (const Case& c : kCases) {
    pid_t pid = fork();
    if (pid == 0) {
      if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                             setresuid(65534, 65534, 65534) != 0)) {
        _exit(126);
      }
      fault::reset();
      _exit(open_status(c.name));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.name;
  }
}

}  // namespace
