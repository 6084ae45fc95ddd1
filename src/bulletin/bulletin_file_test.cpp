// The bulletin file writer against real files, with host failures injected.
#include "bulletin/bulletin_file.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_numbers.h"
#include "run/fatal_error.h"
#include "run/message_table.h"
#include "support/exit_status.h"
#include "support/open_handles.h"
#include "support/scratch_dir.h"
#include "text/text_store.h"

namespace {

using fault::Op;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool exists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// `length` bytes of every value but CR and LF, 0x1A, ESC and 0x80 to 0xFF
// among them.
std::string sample_text(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; text.size() < length; ++i) {
    char byte = static_cast<char>(i * 7 + 3);
    if (byte != '\r' && byte != '\n') text += byte;
  }
  return text;
}

// Texts that leave exactly `room` bytes (an even number) of the store free.
std::vector<Text> fill_store_leaving(std::size_t room) {
  std::vector<Text> fillers;
  while (text_store::room_left() > room) {
    std::size_t need = text_store::room_left() - room;
    std::size_t charge = need < 32768 ? need : 32768;
    if (need - charge == 2) charge -= 2;  // no text is charged 2
    fillers.push_back(make_text(charge - 2));
  }
  EXPECT_EQ(text_store::room_left(), room);
  return fillers;
}

// The report for `number` as it reaches the console, location aside.
void expect_report(int number, const char* what) {
  std::string expected =
      report_without_location(std::string(message_text(static_cast<ErrorNumber>(number))));
  const std::string& report = fault::console_output();
  EXPECT_EQ(report.substr(0, expected.size()), expected) << what;
  EXPECT_EQ(report.size(), expected.size() + 9 + 2) << what;
}

class BulletinFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fault::reset();
    start_total_ = text_store::live_total();
    start_handles_ = scratch::open_handles();
  }
  void TearDown() override {
    EXPECT_EQ(file_mode(1), FileMode::free);
    EXPECT_EQ(text_store::live_total(), start_total_);
    EXPECT_EQ(scratch::open_handles(), start_handles_);
  }

  // Opens `path`, writes `line`, closes: the exit status (0 when all went
  // through).  The report is in fault::console_output().
  int write_file(const std::string& path, const std::string& line) {
    scratch::WorkingDirectory here(dir_.path());
    Text name = text_of(path);
    Text text = text_of(line);
    try {
      open_for_writing(name, 1);
      write_text_line(1, text);
      close_written_file(1);
    } catch (const fault::Exit& exit) {
      return exit.status;
    }
    return 0;
  }

  std::string at(const std::string& name) const { return dir_.at(name); }

  scratch::Dir dir_;
  std::size_t start_total_ = 0;
  int start_handles_ = 0;
};

// ---- disk files ------------------------------------------------------------

TEST_F(BulletinFileTest, TheFileHoldsTheTextAndOneCrLfAtItsEnd) {
  std::string text = sample_text(3100);
  ASSERT_EQ(write_file("B.ANS", text), 0);
  EXPECT_EQ(contents(at("B.ANS")), text + "\r\n");
}

TEST_F(BulletinFileTest, ALongerExistingFileIsReplacedExactly) {
  dir_.write("B.ANS", std::string(10000, 'x'));
  ASSERT_EQ(write_file("B.ANS", "new"), 0);
  EXPECT_EQ(contents(at("B.ANS")), "new\r\n");
}

#ifndef _WIN32
// Permission bits under the umask, and a host that tells letter case apart.
TEST_F(BulletinFileTest, ANewFileIsCreatedUnderTheNameAsWrittenWithNormalPermissions) {
  mode_t previous = ::umask(022);
  dir_.make_dir("Sub");
  ASSERT_EQ(write_file("sub\\New.Ans", "x"), 0);
  ::umask(previous);
  EXPECT_EQ(contents(at("Sub/New.Ans")), "x\r\n");
  struct stat info;
  ASSERT_EQ(::stat(at("Sub/New.Ans").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(BulletinFileTest, AnExistingFileIsFoundIgnoringCase) {
  dir_.write("bulletin.ans", "old");
  ASSERT_EQ(write_file("BULLETIN.ANS", "new"), 0);
  EXPECT_EQ(contents(at("bulletin.ans")), "new\r\n");
  EXPECT_FALSE(exists(at("BULLETIN.ANS")));
}
#endif

// A line of n bytes: floor((n - 1) / 512) writes of 512 while it is written,
// one last write at close, and the truncation just before the first write.
TEST_F(BulletinFileTest, HostWritesPerLineLength) {
  const std::size_t kTextLengths[] = {0, 1, 509, 510, 511, 1021, 1022, 1023, 3100};
  for (std::size_t length : kTextLengths) {
    fault::reset();
    dir_.write("B.ANS", "old content");
    scratch::WorkingDirectory here(dir_.path());
    Text name = text_of("B.ANS");
    Text text = text_of(sample_text(length));
    std::size_t n = length + 2;
    int full_blocks = static_cast<int>((n - 1) / 512);
    open_for_writing(name, 1);
    EXPECT_EQ(fault::calls(Op::write), 0) << length;
    EXPECT_EQ(fault::calls(Op::truncate), 0) << "opening cuts nothing " << length;
    EXPECT_EQ(contents(at("B.ANS")), "old content") << length;
    write_text_line(1, text);
    EXPECT_EQ(fault::calls(Op::write), full_blocks) << length;
    EXPECT_EQ(fault::calls(Op::truncate), full_blocks > 0 ? 1 : 0) << length;
    // The old content stays until the first flush cuts it.
    EXPECT_EQ(contents(at("B.ANS")).size(),
              full_blocks > 0 ? static_cast<std::size_t>(full_blocks) * 512 : 11)
        << length;
    close_written_file(1);
    EXPECT_EQ(fault::calls(Op::write), full_blocks + 1) << length;
    EXPECT_EQ(fault::calls(Op::truncate), 1) << length;
    EXPECT_EQ(contents(at("B.ANS")), sample_text(length) + "\r\n") << length;
  }
}

// A bulletin of about 3.1 kB costs seven writes.
TEST_F(BulletinFileTest, ABulletinOfThreeKilobytesCostsSevenWrites) {
  ASSERT_EQ(write_file("B.ANS", sample_text(3100)), 0);
  EXPECT_EQ(fault::calls(Op::write), 7);
}

TEST_F(BulletinFileTest, TheCutComesBeforeTheFirstWrite) {
  dir_.write("B.ANS", "old content");
  fault::fail(Op::truncate, 1, EIO);
  EXPECT_EQ(write_file("B.ANS", sample_text(3100)), 57);
  EXPECT_EQ(fault::calls(Op::write), 0) << "nothing is written after a failed cut";
  EXPECT_EQ(contents(at("B.ANS")), "old content");
}

// What a failure while writing leaves: the blocks before it, and of the
// failing one what the host took; its bytes are never written again.
TEST_F(BulletinFileTest, FailuresWhileWritingADiskFile) {
  const std::string text = sample_text(1500);  // 1502 bytes: writes of 512, 512, 478
  const std::string line = text + "\r\n";
  struct Case {
    const char* what;
    Op op;  // Op::count_: a short write instead
    int nth;
    int error;  // or the bytes the short write stores
    int number;
    std::size_t kept;
    int writes;  // host writes made in all
  };
  const Case kCases[] = {
      {"first write, disk full", Op::write, 1, ENOSPC, 61, 0, 1},
#ifndef _WIN32
      {"second write, quota", Op::write, 2, EDQUOT, 61, 512, 2},  // POSIX errno values
      {"second write, no medium", Op::write, 2, ENOMEDIUM, 71, 512, 2},
#endif
      {"second write, file too large", Op::write, 2, EFBIG, 61, 512, 2},
      {"last write at close, disk full", Op::write, 3, ENOSPC, 61, 1024, 3},
      {"second write, I/O error", Op::write, 2, EIO, 57, 512, 2},
      {"second write, refused otherwise", Op::write, 2, EBADF, 75, 512, 2},
      {"second write, access", Op::write, 2, EACCES, 75, 512, 2},
      {"second write, read-only medium", Op::write, 2, EROFS, 70, 512, 2},
      {"first write stores nothing", Op::count_, 1, 0, 61, 0, 1},
      {"second write stores 100 bytes", Op::count_, 2, 100, 61, 612, 2},
      {"last write stores 477 of 478", Op::count_, 3, 477, 61, 1024 + 477, 3},
      {"cut refused", Op::truncate, 1, EPERM, 75, 11, 0},
      {"cut, I/O error", Op::truncate, 1, EIO, 57, 11, 0},
      {"close, I/O error", Op::close, 1, EIO, 57, 1502, 3},
      {"close, refused otherwise", Op::close, 1, EBADF, 75, 1502, 3},
      {"close, disk full", Op::close, 1, ENOSPC, 75, 1502, 3},
  };
  for (const Case& c : kCases) {
    fault::reset();
    dir_.write("B.ANS", "old content");
    if (c.op == Op::count_) {
      fault::short_write(c.nth, static_cast<std::size_t>(c.error));
    } else {
      fault::fail(c.op, c.nth, c.error);
    }
    EXPECT_EQ(write_file("B.ANS", text), c.number) << c.what;
    expect_report(c.number, c.what);
    std::string kept = contents(at("B.ANS"));
    if (c.op == Op::truncate) {
      EXPECT_EQ(kept, "old content") << c.what;
    } else {
      EXPECT_EQ(kept, line.substr(0, c.kept)) << c.what;
    }
    EXPECT_EQ(fault::calls(Op::write), c.writes) << c.what;
    EXPECT_EQ(file_mode(1), FileMode::free) << c.what;
  }
}

#ifndef _WIN32
// A call that a signal interrupts.
TEST_F(BulletinFileTest, AnInterruptedWriteOrCutIsMadeAgain) {
  const std::string text = sample_text(1500);
  for (Op op : {Op::write, Op::truncate}) {
    fault::reset();
    dir_.write("B.ANS", "old content");
    fault::fail(op, 1, EINTR);
    EXPECT_EQ(write_file("B.ANS", text), 0);
    EXPECT_TRUE(fault::fired());
    EXPECT_EQ(contents(at("B.ANS")), text + "\r\n");
  }
  EXPECT_EQ(fault::calls(Op::write), 3);
  EXPECT_EQ(fault::calls(Op::truncate), 2);
}
#endif

// A failure between open and the first flush: the closing at the exit cuts
// the file, so it is empty, not unchanged.
TEST_F(BulletinFileTest, AFailureBeforeTheFirstFlushLeavesTheFileEmpty) {
  dir_.write("B.ANS", "old content");
  scratch::WorkingDirectory here(dir_.path());
  Text name = text_of("B.ANS");
  int status = exit_status_of([&] {
    open_for_writing(name, 1);
    fatal_error(ErrorNumber::out_of_string_space);
  });
  EXPECT_EQ(status, 14);
  EXPECT_EQ(contents(at("B.ANS")), "");
  EXPECT_EQ(fault::calls(Op::truncate), 1);
  EXPECT_EQ(fault::calls(Op::write), 0);
}

// The closing after a report reports nothing more, even when it fails.
TEST_F(BulletinFileTest, TheClosingAfterAReportReportsNothingMore) {
  dir_.write("B.ANS", "old content");
  scratch::WorkingDirectory here(dir_.path());
  Text name = text_of("B.ANS");
  Text text = text_of("abc");
  fault::fail(Op::write, 1, ENOSPC);
  int status = exit_status_of([&] {
    open_for_writing(name, 1);
    write_text_line(1, text);
    fatal_error(ErrorNumber::illegal_function_call);
  });
  EXPECT_EQ(status, 5);
  expect_report(5, "one report");
  EXPECT_EQ(contents(at("B.ANS")), "");
}

// ---- opening -------------------------------------------------------------

struct OpenCase {
  const char* what;
  const char* existing;  // content of B.ANS before, nullptr: no such file
  Op op;
  int nth;
  int error;
  int number;
  bool created;  // with no file before: whether one is there afterwards (empty)
};

#ifndef _WIN32
// The POSIX open: status first, create, open again; errno values and permission bits.
TEST_F(BulletinFileTest, HostFailuresOfTheOpen) {
  const OpenCase kCases[] = {
      // The open of the existing file.
      {"access", "old", Op::open, 1, EACCES, 75, false},
      {"not permitted", "old", Op::open, 1, EPERM, 75, false},
      {"a directory", "old", Op::open, 1, EISDIR, 75, false},
      {"read-only medium", "old", Op::open, 1, EROFS, 70, false},
      {"busy", "old", Op::open, 1, ETXTBSY, 70, false},
      {"no free handle", "old", Op::open, 1, EMFILE, 67, false},
      {"no free handle in the system", "old", Op::open, 1, ENFILE, 67, false},
      {"no such device", "old", Op::open, 1, ENXIO, 68, false},
      {"no such device type", "old", Op::open, 1, ENODEV, 68, false},
      {"I/O error", "old", Op::open, 1, EIO, 57, false},
      {"no medium", "old", Op::open, 1, ENOMEDIUM, 71, false},
      {"medium not recognised", "old", Op::open, 1, EMEDIUMTYPE, 72, false},
      {"other", "old", Op::open, 1, EINVAL, 67, false},
      {"the status", "old", Op::stat, 1, EACCES, 75, false},
      // Creating a missing file.
      {"create: access", nullptr, Op::create, 1, EACCES, 75, false},
      {"create: directory full", nullptr, Op::create, 1, ENOSPC, 67, false},
      {"create: quota", nullptr, Op::create, 1, EDQUOT, 67, false},
      {"create: read-only medium", nullptr, Op::create, 1, EROFS, 70, false},
      {"create: no free handle", nullptr, Op::create, 1, EMFILE, 67, false},
      {"create: not found", nullptr, Op::create, 1, ENOENT, 53, false},
      {"create: other", nullptr, Op::create, 1, EINVAL, 67, false},
      {"create: the close after it", nullptr, Op::close, 1, EIO, 57, true},
      // The open after the create.
      {"reopen: no free handle", nullptr, Op::open, 1, EMFILE, 67, true},
      {"reopen: access", nullptr, Op::open, 1, EACCES, 75, true},
  };
  for (const OpenCase& c : kCases) {
    fault::reset();
    ::unlink(at("B.ANS").c_str());
    if (c.existing != nullptr) dir_.write("B.ANS", c.existing);
    fault::fail(c.op, c.nth, c.error);
    EXPECT_EQ(write_file("B.ANS", "new"), c.number) << c.what;
    expect_report(c.number, c.what);
    if (c.existing != nullptr) {
      EXPECT_EQ(contents(at("B.ANS")), c.existing) << c.what;
    } else {
      EXPECT_EQ(exists(at("B.ANS")), c.created) << c.what;
      if (c.created) {
        EXPECT_EQ(contents(at("B.ANS")), "") << c.what;
      }
    }
    EXPECT_EQ(fault::calls(Op::write), 0) << c.what;
    EXPECT_EQ(fault::calls(Op::truncate), 0) << c.what;
  }
}

TEST_F(BulletinFileTest, RefusedByTheFileSystem) {
  dir_.write("ro.ans", "read-only");
  ::chmod(at("ro.ans").c_str(), 0444);
  dir_.write("none.ans", "mode 0");
  ::chmod(at("none.ans").c_str(), 0);
  dir_.make_dir("dir.ans");
  dir_.write("plain", "a file");
  struct Case {
    const char* path;
    int number;
  };
  // Also as root, whom the host would let write a read-only file.
  const Case kCases[] = {
      {"ro.ans", 75},       {"RO.ANS", 75},         {"none.ans", 75},
      {"dir.ans", 75},      {"missing\\b.ans", 76}, {"missing/deeper/b.ans", 76},
      {"plain\\b.ans", 76},
  };
  for (const Case& c : kCases) {
    fault::reset();
    EXPECT_EQ(write_file(c.path, "new"), c.number) << c.path;
    expect_report(c.number, c.path);
    EXPECT_EQ(fault::calls(Op::create), 0) << c.path;
  }
  EXPECT_EQ(contents(at("ro.ans")), "read-only");
  EXPECT_EQ(contents(at("plain")), "a file");
  EXPECT_FALSE(exists(at("missing")));
}
#endif

TEST_F(BulletinFileTest, NamesAndFileNumbers) {
  struct Case {
    const char* path;
    int number;
  };
  const Case kCases[] = {
      {"", 52},         {"b\"x.ans", 64}, {"b;x.ans", 64}, {"b*.ans", 64},
      {"ab:c.ans", 64}, {"ABCD:", 64},    {"D:b.ans", 68}, {"d:\\b.ans", 68},
  };
  for (const Case& c : kCases) {
    fault::reset();
    EXPECT_EQ(write_file(c.path, "new"), c.number) << c.path;
    EXPECT_EQ(fault::calls(Op::open) + fault::calls(Op::create) + fault::calls(Op::stat), 0)
        << c.path;
  }
  scratch::WorkingDirectory here(dir_.path());
  Text name = text_of("B.ANS");
  Text text = text_of("x");
  EXPECT_EQ(exit_status_of([&] { open_for_writing(name, 0); }), 52);
  EXPECT_EQ(exit_status_of([&] { open_for_writing(name, 256); }), 52);
  EXPECT_EQ(exit_status_of([&] { write_text_line(1, text); }), 52) << "not open";
  EXPECT_EQ(exit_status_of([&] { write_text_line(300, text); }), 52);
  EXPECT_EQ(exit_status_of([&] {
              open_for_writing(name, 1);
              open_for_writing(name, 1);
            }),
            55);
  close_written_file(7);  // not open: nothing happens
}

TEST_F(BulletinFileTest, NoRoomForTheFileRecordIs7) {
  dir_.write("OLD.ANS", "old");
  std::vector<Text> fillers = fill_store_leaving(text_store::kFileRecordCharge - 2);
  EXPECT_EQ(write_file("OLD.ANS", "new"), 7);
  EXPECT_EQ(contents(at("OLD.ANS")), "old") << "an existing file is unchanged";
  fault::reset();
  EXPECT_EQ(write_file("NEW.ANS", "new"), 7);
  EXPECT_TRUE(exists(at("NEW.ANS")));
  EXPECT_EQ(contents(at("NEW.ANS")), "") << "a created file stays, empty";
  fillers.clear();
  fault::reset();
  EXPECT_EQ(write_file("NEW.ANS", "new"), 0);
}

#ifndef _WIN32
// Locks, the POSIX names of devices, terminals.
// Another process's lock: an open file description of its own, which is what
// OFD locks and flock tell apart.
TEST_F(BulletinFileTest, ALockHeldElsewhereIs70) {
  struct Case {
    const char* what;
    int kind;  // 0 OFD write lock, 1 OFD read lock, 2 flock shared, 3 flock exclusive
  };
  const Case kCases[] = {
      {"OFD write lock", 0}, {"OFD read lock", 1}, {"shared flock", 2}, {"exclusive flock", 3}};
  for (const Case& c : kCases) {
    fault::reset();
    dir_.write("B.ANS", "locked");
    int other = ::open(at("B.ANS").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    if (c.kind < 2) {
      struct flock lock {};
      lock.l_type = c.kind == 0 ? F_WRLCK : F_RDLCK;
      lock.l_whence = SEEK_SET;
      ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0) << c.what;
    } else {
      ASSERT_EQ(::flock(other, c.kind == 2 ? LOCK_SH : LOCK_EX), 0) << c.what;
    }
    if (c.kind < 2) {
      EXPECT_EQ(write_file("B.ANS", "new"), 70) << c.what;
      EXPECT_EQ(contents(at("B.ANS")), "locked") << c.what;
    } else {
      // A flock cannot be looked for without taking one: it is not seen.
      EXPECT_EQ(write_file("B.ANS", "new"), 0) << c.what;
      EXPECT_EQ(contents(at("B.ANS")), "new\r\n") << c.what;
    }
    ::close(other);
  }
  fault::reset();
  EXPECT_EQ(write_file("B.ANS", "new"), 0) << "the lock is gone";
}

// A file system that keeps no locks has none to find; any other failure of
// the lock query ends the run before anything is cut.
TEST_F(BulletinFileTest, ALockQueryThatFails) {
  dir_.write("B.ANS", "old");
  fault::fail(Op::lock_test, 1, EINVAL, true);
  EXPECT_EQ(write_file("B.ANS", "new"), 67);
  EXPECT_EQ(contents(at("B.ANS")), "old");
  fault::reset();
  fault::fail(Op::lock_test, 1, ENOLCK, true);
  EXPECT_EQ(write_file("B.ANS", "new"), 0);
  EXPECT_EQ(contents(at("B.ANS")), "new\r\n");
}

// What the open handle is must be known: a failing status query of it ends
// the run with the classified number (57 for EIO), and so does a failure to
// make the handle's writes wait for the device again; the file is unchanged
// and the handle closed.
TEST_F(BulletinFileTest, AFailingQueryOfTheOpenHandleEndsTheRun) {
  struct Case {
    Op op;
    int nth;  // the bulletin's stat before the open is the first status query
    int error;
    int status;
  };
  const Case kCases[] = {
      {Op::stat, 2, EIO, 57}, {Op::stat, 2, EACCES, 75}, {Op::status_flags, 1, EIO, 57}};
  for (const Case& c : kCases) {
    fault::reset();
    dir_.write("B.ANS", "old");
    fault::fail(c.op, c.nth, c.error);
    EXPECT_EQ(write_file("B.ANS", "new"), c.status) << c.error;
    EXPECT_TRUE(fault::fired());
    EXPECT_EQ(contents(at("B.ANS")), "old") << c.error;
    EXPECT_EQ(fault::calls(Op::close), 1) << "the handle is closed";
  }
}

// ---- devices ---------------------------------------------------------------

TEST_F(BulletinFileTest, TheNullDeviceCompletesAndStoresNothing) {
  dir_.make_dir("sub");
  const char* kNames[] = {"NUL",     "nul",       "NUL.ANS",      "sub\\nul.txt",
                          "C:\\NUL", "/dev/null", "C:\\dev\\null"};
  const std::string text =
      "ab\x1a"
      "cd";
  for (const char* name : kNames) {
    fault::reset();
    EXPECT_EQ(write_file(name, text), 0) << name;
    EXPECT_EQ(fault::console_output(), "") << name;
    // One write per byte, 0x1A never sent, nothing cut.
    EXPECT_EQ(fault::calls(Op::write), 6) << name;
    EXPECT_EQ(fault::calls(Op::truncate), 0) << name;
  }
  DIR* dir = ::opendir(dir_.path().c_str());
  int entries = 0;
  while (dirent* entry = ::readdir(dir)) entries += entry->d_name[0] != '.';
  ::closedir(dir);
  EXPECT_EQ(entries, 1) << "only sub: no file was created";
}

// The console is the controlling terminal, which the test build does not
// have; the other device names name nothing on this host.
TEST_F(BulletinFileTest, DeviceNamesWithoutADevice) {
  const char* kNames[] = {"CON",   "con.ans", "SCRN:", "cons:",  "KYBD:", "COM1:",
                          "COM2:", "LPT1:",   "lpt2:", "LPT3:x", "PIPE:"};
  for (const char* name : kNames) {
    fault::reset();
    EXPECT_EQ(write_file(name, "x"), 68) << name;
    expect_report(68, name);
  }
}

// A terminal given as the file: raw mode while it is open, every byte as it
// is but 0x1A, the settings back at close.
class TerminalFileTest : public BulletinFileTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, slave_name_, nullptr, nullptr), 0);
    BulletinFileTest::SetUp();
  }
  void TearDown() override {
    BulletinFileTest::TearDown();
    ::close(master_);
    ::close(slave_);
  }
  bool output_processing() {
    struct termios settings;
    EXPECT_EQ(::tcgetattr(slave_, &settings), 0);
    return (settings.c_oflag & OPOST) != 0;
  }
  std::string drain() {
    std::string got;
    char buffer[256];
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    for (;;) {
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  int master_ = -1;
  int slave_ = -1;
  char slave_name_[128] = {};
};

TEST_F(TerminalFileTest, RawWhileOpenEveryByteButEndOfData) {
  ASSERT_TRUE(output_processing());
  scratch::WorkingDirectory here(dir_.path());
  Text name = text_of(slave_name_);
  Text text = text_of(
      "a\nb\x1a"
      "c\t\xdb");
  open_for_writing(name, 1);
  EXPECT_FALSE(output_processing());
  EXPECT_TRUE(open_file_record(1, FileMode::writing, Where::current()).character_device);
  write_text_line(1, text);
  EXPECT_EQ(fault::calls(Op::write), 8) << "one write per byte";
  EXPECT_EQ(drain(), "a\nbc\t\xdb\r\n") << "the whole line is there when it returns";
  close_written_file(1);
  EXPECT_TRUE(output_processing());
  EXPECT_EQ(fault::calls(Op::truncate), 0);
}

TEST_F(TerminalFileTest, Failures) {
  struct Case {
    const char* what;
    Op op;  // Op::count_: a short write storing nothing
    int nth;
    int error;
    int number;
    const char* sent;
  };
  const Case kCases[] = {
      {"raw mode refused", Op::terminal, 2, EIO, 57, ""},
      {"raw mode, settings unreadable", Op::terminal, 1, EIO, 57, ""},
      {"third byte, I/O error", Op::write, 3, EIO, 57, "ab"},
      {"third byte, no room", Op::write, 3, ENOSPC, 57, "ab"},
      {"third byte, refused", Op::write, 3, EBADF, 57, "ab"},
      {"third byte, not ready", Op::write, 3, ENOMEDIUM, 24, "ab"},
      {"third byte taken short", Op::count_, 3, 0, 57, "ab"},
      {"close", Op::close, 1, EIO, 57, "abcd\r\n"},
  };
  for (const Case& c : kCases) {
    fault::reset();
    if (c.op == Op::count_) {
      fault::short_write(c.nth, 0);
    } else {
      fault::fail(c.op, c.nth, c.error);
    }
    EXPECT_EQ(write_file(slave_name_, "abcd"), c.number) << c.what;
    expect_report(c.number, c.what);
    EXPECT_EQ(drain(), c.sent) << c.what;
    EXPECT_TRUE(output_processing()) << c.what << ": the settings are back";
  }
}
#endif

}  // namespace
