// The bulletin file on Windows: real files in a scratch directory, the
// Windows layer's own refusals (read-only attribute, sharing), and the Win32
// error codes of a write through the writer.
#include "bulletin/bulletin_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "files/file_numbers.h"
#include "run/fatal_error.h"
#include "run/message_table.h"
#include "support/exit_status.h"
#include "support/fault_win32.h"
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

std::string sample_text(std::size_t length) {
  std::string text;
  // Steps of 7 reach all 256 byte values before any repeats, since 7 and 256 share no factor. CR
  // and LF are skipped, so i can run ahead of the text's size.
  for (std::size_t i = 0; text.size() < length; ++i) {
    char byte = static_cast<char>(i * 7 + 3);
    if (byte != '\r' && byte != '\n') text += byte;
  }
  return text;
}

DWORD open_handles() {
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return count;
}

// A test must end with file 1 free and with the text store total and the handle count back at
// their SetUp values. dir_ is made before SetUp and destroyed after TearDown, so whatever it holds
// counts on both sides.
class BulletinFileWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    fault::reset();
    start_total_ = text_store::live_total();
    start_handles_ = open_handles();
  }
  void TearDown() override {
    EXPECT_EQ(file_mode(1), FileMode::free);
    EXPECT_EQ(text_store::live_total(), start_total_);
    EXPECT_EQ(open_handles(), start_handles_) << "a handle stayed open";
  }

  // Opens `path`, writes `line`, closes: the exit status (0 when all went
  // through).
  int write_file(const std::string& path, const std::string& line) {
    // A bare name such as B.ANS is resolved against the current directory, so this must stand
    // before the open.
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

  std::string at(const std::string& name) const { return dir_.path() + "\\" + name; }

  scratch::Dir dir_;
  std::size_t start_total_ = 0;
  DWORD start_handles_ = 0;
};

TEST_F(BulletinFileWin32Test, BlocksOf512AndTheCutBeforeTheFirst) {
  for (std::size_t length :
       {std::size_t{0}, std::size_t{510}, std::size_t{511}, std::size_t{3000}}) {
    fault::reset();
    // Longer than the longest line written below (3002 bytes with its CR LF), so without the cut
    // old bytes would follow the new ones.
    dir_.write("B.ANS", std::string(5000, 'o'));
    std::string line = sample_text(length);
    ASSERT_EQ(write_file("B.ANS", line), 0) << length;
    EXPECT_EQ(contents(at("B.ANS")), line + "\r\n") << length;
    // CR LF goes through the same blocks as the text: length 510 makes 512 bytes and 1 write, 511
    // makes 513 and 2, 3000 makes 3002 and 6.
    std::size_t n = length + 2;
    EXPECT_EQ(fault::calls(Op::write), static_cast<int>((n - 1) / 512 + 1)) << length;
    EXPECT_EQ(fault::calls(Op::truncate), 1) << length;
  }
}

TEST_F(BulletinFileWin32Test, ANewFileGetsItsNameAsWrittenAndNormalAttributes) {
  ASSERT_EQ(write_file("New.Ans", "x"), 0);
  WIN32_FIND_DATAA found;
  // The pattern matches in either case, while cFileName gives the spelling stored in the
  // directory, so a change of case would show.
  HANDLE search = FindFirstFileA(at("*.ans").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(found.cFileName, "New.Ans");
  EXPECT_FALSE(found.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
  FindClose(search);
  EXPECT_EQ(fault::calls(Op::create), 1);
}

TEST_F(BulletinFileWin32Test, RefusedExistingFilesKeepTheirContent) {
  dir_.write("RO.ANS", "read-only");
  ASSERT_TRUE(SetFileAttributesA(at("RO.ANS").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(write_file("RO.ANS", "new"), 75);
  EXPECT_EQ(contents(at("RO.ANS")), "read-only");
  EXPECT_TRUE(GetFileAttributesA(at("RO.ANS").c_str()) & FILE_ATTRIBUTE_READONLY);

  fault::reset();
  dir_.write("HELD.ANS", "held");
  // Sharing reads only makes another open for writing fail while this handle lives. It is closed
  // before TearDown counts the handles.
  HANDLE held = CreateFileA(at("HELD.ANS").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(write_file("HELD.ANS", "new"), 70);
  CloseHandle(held);
  EXPECT_EQ(contents(at("HELD.ANS")), "held");
}

TEST_F(BulletinFileWin32Test, FailuresWhileWriting) {
  struct Case {
    const char* what;
    Op op;
    int nth;
    DWORD error;  // 0: a short write of `stored` bytes instead
    std::size_t stored;
    int status;
    std::size_t left;  // bytes in the file afterwards
  };
  // Each case writes 1500 bytes and CR LF, 1502 in all, as blocks of 512, 512 and 478. A failure
  // at the second write thus leaves 512 bytes, or 612 when 100 more were stored. The cut comes
  // before the first write, so refusing it leaves the 11 old bytes; the close comes after all
  // 1502.
  const Case kCases[] = {
      {"first write, disk full", Op::write, 1, ERROR_DISK_FULL, 0, 61, 0},
      {"second write, handle disk full", Op::write, 2, ERROR_HANDLE_DISK_FULL, 0, 61, 512},
      {"second write stores 100 bytes", Op::write, 2, 0, 100, 61, 612},
      {"second write stores nothing", Op::write, 2, 0, 0, 61, 512},
      {"second write, write-protected", Op::write, 2, ERROR_WRITE_PROTECT, 0, 70, 512},
      {"second write, not ready", Op::write, 2, ERROR_NOT_READY, 0, 71, 512},
      {"second write, medium not recognised", Op::write, 2, ERROR_UNRECOGNIZED_MEDIA, 0, 72, 512},
      {"second write, lock", Op::write, 2, ERROR_LOCK_VIOLATION, 0, 70, 512},
      {"cut refused", Op::truncate, 1, ERROR_ACCESS_DENIED, 0, 75, 11},
      {"close fails", Op::close, 1, ERROR_GEN_FAILURE, 0, 57, 1502},
  };
  for (const Case& c : kCases) {
    fault::reset();
    dir_.write("B.ANS", "old content");
    // A short write carries no error code, only a smaller count; these cases expect the same
    // status 61 as a full disk.
    if (c.error == 0) {
      fault::short_write(c.nth, c.stored);
    } else {
      fault::fail_with_win32_error(c.op, c.nth, c.error);
    }
    EXPECT_EQ(write_file("B.ANS", std::string(1500, 'b')), c.status) << c.what;
    EXPECT_EQ(contents(at("B.ANS")).size(), c.left) << c.what;
    // Checked in each pass, because TearDown sees only the state after the last case.
    EXPECT_EQ(file_mode(1), FileMode::free) << c.what;
  }
}

TEST_F(BulletinFileWin32Test, AFailureBeforeTheFirstFlushLeavesTheFileEmpty) {
  dir_.write("B.ANS", "old content");
  scratch::WorkingDirectory here(dir_.path());
  Text name = text_of("B.ANS");
  // The run ends with the file open and no line written. The old 11 bytes must be gone even so,
  // and TearDown still expects file 1 to be free.
  int status = exit_status_of([&] {
    open_for_writing(name, 1);
    fatal_error(ErrorNumber::out_of_string_space);
  });
  EXPECT_EQ(status, 14);
  EXPECT_EQ(contents(at("B.ANS")), "");
}

TEST_F(BulletinFileWin32Test, TheNullDeviceTakesEveryByteButTheEndOfDataByte) {
  // Split in two because c and d are hex digits: in one literal they would be read as part of the
  // \x escape.
  std::string line =
      "ab\x1a"
      "cd";
  for (const char* name : {"NUL", "nul", "sub\\NUL"}) {
    fault::reset();
    dir_.make_dir("sub");
    EXPECT_EQ(write_file(name, line), 0) << name;
    // One write per byte: a, b, c, d, CR, LF.
    EXPECT_EQ(fault::calls(Op::write), 6) << name;
    EXPECT_EQ(fault::calls(Op::truncate), 0) << name;
  }
}

}  // namespace
