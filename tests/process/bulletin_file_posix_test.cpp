// The program as a process writing the bulletin file on POSIX: the
// controlling terminal as the console, device names that name nothing here,
// a real file size limit, permission bits for an unprivileged user, another
// process's lock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "process/bulletin_runs.h"
#include "process/process.h"

namespace {

using namespace bulletin_runs;

// On a terminal the console names the controlling terminal: the bulletin
// goes there raw (no CR added before its LF), and the terminal's settings
// are back for the completion line.
TEST(BulletinFile, TheConsoleAsTheBulletinFile) {
  for (const char* name : {"CON", "SCRN:", "cons:"}) {
    TempDir dir;
    write_inputs(dir, "", name);
    proc::Terminal terminal({.directory = dir.path(), .environment = {"LC_ALL=C"}});
    EXPECT_EQ(terminal.wait_exit(), 0) << name;
    const std::string& screen = terminal.output();
    std::string bulletin = reference_bulletin();
    std::size_t at = screen.find(bulletin);
    ASSERT_NE(at, std::string::npos) << name << ": the bulletin, byte for byte";
    EXPECT_EQ(screen.substr(at + bulletin.size(), 22), "That's All - folks!\r\r\n") << name;
    EXPECT_EQ(entries_in(dir.path()), 2u) << name << ": no file";
  }
}

TEST(BulletinFile, TheConsoleWithStandardOutputRedirected) {
  TempDir dir;
  write_inputs(dir, "", "CON");
  proc::Terminal terminal({.directory = dir.path(),
                           .output = proc::Stdout::file,
                           .output_file = dir.at("out.txt"),
                           .environment = {"LC_ALL=C"}});
  EXPECT_EQ(terminal.wait_exit(), 0);
  EXPECT_NE(terminal.output().find(reference_bulletin()), std::string::npos)
      << "the bulletin on the terminal";
  EXPECT_EQ(dir.read("out.txt"), kCompletion) << "the completion line where output goes";
}

// Without a controlling terminal there is no console to write to; the other
// device names name nothing on this host.
TEST(BulletinFile, DeviceNamesWithoutADeviceAre68) {
  for (const char* name :
       {"CON", "SCRN:", "KYBD:", "COM1:", "COM2:", "LPT1:", "LPT2:", "LPT3:", "PIPE:"}) {
    TempDir dir;
    write_inputs(dir, "", name);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 68) << name;
    EXPECT_TRUE(is_report(result.output, kNoDevice)) << name;
    EXPECT_EQ(entries_in(dir.path()), 2u) << name;
  }
}

// ---- a disk that fills up ------------------------------------------------

TEST(BulletinFile, ADiskThatFillsUpIs61AndKeepsWhatWasStored) {
  const std::string& bulletin = reference_bulletin();
  // The limit: inside the second block (a short write), at a block's end (the
  // next write refused), and nothing at all.
  for (long limit : {700L, 1024L, 0L}) {
    TempDir dir;
    write_inputs(dir, "", "B.ANS");
    dir.write("B.ANS", kOld);
    proc::Result result = proc::run({.directory = dir.path(), .file_size_limit = limit});
    EXPECT_EQ(result.status, 61) << limit;
    EXPECT_TRUE(is_report(result.output, kDiskFull)) << limit;
    EXPECT_EQ(dir.read("B.ANS"), bulletin.substr(0, static_cast<std::size_t>(limit))) << limit;
  }
}

TEST(RunFailures, UnreadableInputFilesAre75) {
  for (const char* name : {"VARNOK10.CFG", "WINNERS.ZRV"}) {
    TempDir dir;
    write_inputs(dir, "", "B.ANS");
    dir.write("B.ANS", kOld);
    ::chmod(dir.at(name).c_str(), 0200);
    proc::Result result = proc::run({.directory = dir.path(), .as_nobody = true});
    EXPECT_EQ(result.status, 75) << name;
    EXPECT_TRUE(is_report(result.output, kAccess)) << name;
    EXPECT_EQ(dir.read("B.ANS"), kOld) << name;
  }
}

// Permissions count for an unprivileged user: a file it may not write, a
// directory it may not create in.  A read-only file is refused to root too
// (above).
TEST(RunFailures, RefusedAccessIs75) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root's files and an unprivileged user";
  TempDir dir;
  write_inputs(dir, "", "B.ANS");
  dir.write("B.ANS", kOld);  // root's, 0644: no writing for others
  proc::Result result = proc::run({.directory = dir.path(), .as_nobody = true});
  EXPECT_EQ(result.status, 75);
  EXPECT_TRUE(is_report(result.output, kAccess));
  EXPECT_EQ(dir.read("B.ANS"), kOld);

  write_inputs(dir, "", "NEW.ANS");  // the directory is root's, 0755
  result = proc::run({.directory = dir.path(), .as_nobody = true});
  EXPECT_EQ(result.status, 75);
  EXPECT_TRUE(is_report(result.output, kAccess));
  EXPECT_FALSE(dir.exists("NEW.ANS"));
}

TEST(RunFailures, ABulletinLockedByAnotherProcessIs70) {
  for (short type : {F_WRLCK, F_RDLCK}) {
    TempDir dir;
    write_inputs(dir, "", "B.ANS");
    dir.write("B.ANS", kOld);
    int fd = ::open(dir.at("B.ANS").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_SETLK, &lock), 0);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 70) << type;
    EXPECT_TRUE(is_report(result.output, kLocked)) << type;
    EXPECT_EQ(dir.read("B.ANS"), kOld) << type;
    ::close(fd);
  }
}

}  // namespace
