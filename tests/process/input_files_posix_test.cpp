// The program as a process and its input files on POSIX: permission bits and
// a lock that another process holds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "process/process.h"
#include "support/report.h"

namespace {

using proc::TempDir;

const std::string kConfiguration = "Box\r\n\r\nBULLETIN.ANS\r\n\r\n";
const std::string kWinners = "100\r\nAnna\r\n";

TEST(InputFiles, AnUnreadableConfigurationIs75) {
  TempDir dir;
  dir.write("VARNOK10.CFG", kConfiguration);
  dir.write("WINNERS.ZRV", kWinners);
  chmod(dir.at("VARNOK10.CFG").c_str(), 0);
  proc::Result result = proc::run({.directory = dir.path(), .as_nobody = true});
  EXPECT_EQ(result.status, 75);
  EXPECT_TRUE(is_report(result.output, "Pfad-/Datei-Zugriffsfehler")) << result.output;
}

// The test itself is the other process that holds the lock: a game that
// rewrites its winners list under an fcntl write lock.
TEST(InputFiles, AWinnersFileLockedByAnotherProcessIs70) {
  TempDir dir;
  dir.write("VARNOK10.CFG", kConfiguration);
  dir.write("WINNERS.ZRV", kWinners);
  int fd = open(dir.at("WINNERS.ZRV").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
  proc::Result result = proc::run({.directory = dir.path()});
  close(fd);
  EXPECT_EQ(result.status, 70);
  EXPECT_TRUE(is_report(result.output, "Zugriff nicht gestattet")) << result.output;
  EXPECT_FALSE(dir.exists("BULLETIN.ANS"));
}

// A flock is not seen (there is no asking for one without taking one), and
// varnok10 takes none that would get in a game's way.
TEST(InputFiles, AFlockOfAnotherProcessIsNotSeen) {
  TempDir dir;
  dir.write("VARNOK10.CFG", kConfiguration);
  dir.write("WINNERS.ZRV", kWinners);
  int fd = open(dir.at("WINNERS.ZRV").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.read("WINNERS.ZRV"), kWinners);
  close(fd);
}

}  // namespace
