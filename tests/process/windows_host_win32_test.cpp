// The program as a process on Windows: sharing modes of other processes, the
// read-only attribute, device names, drive letters and letter case.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "process/process.h"
#include "support/report.h"

namespace {

using proc::TempDir;

// One record, points then name, which is enough input for a run to end with status 0.
const std::string kWinners = "100\r\nAnna\r\n";
const std::string kCompletion = "That's All - folks!\r\n";

std::string configuration_for(const std::string& line2, const std::string& line3) {
  return "Box\r\n" + line2 + "\r\n" + line3 + "\r\n\r\n";
}

// A directory with both input files; the bulletin goes to `line2` + `line3`.
void prepare(const TempDir& dir, const std::string& line2, const std::string& line3) {
  dir.write("VARNOK10.CFG", configuration_for(line2, line3));
  dir.write("WINNERS.ZRV", kWinners);
}

// This test process holds a file open with the given sharing, as another
// program on the board would.
class Holder {
 public:
  // OPEN_EXISTING creates nothing, so the file has to be written before the Holder is made.
  // `share` is what other opens may ask for while this handle is open; 0 admits none. A failed
  // open shows only in held(), so tests assert that first.
  Holder(const std::string& path, DWORD access, DWORD share)
      : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~Holder() {
    if (held()) CloseHandle(handle_);
  }
  // A copy would close the same handle a second time.
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST(WindowsHost, ACompleteRunWritesTheBulletinAndTheCompletionLine) {
  TempDir dir;
  prepare(dir, "", "BULLETIN.ANS");
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kCompletion);
  std::string bulletin = dir.read("BULLETIN.ANS");
  // Stops the test on a shorter bulletin, where size() - 2 would wrap round and substr would
  // throw.
  ASSERT_GE(bulletin.size(), 2u);
  EXPECT_EQ(bulletin.substr(bulletin.size() - 2), "\r\n");
}

// Windows checks sharing in both directions: the program's access must fit the holder's share
// mode, and the holder's access must fit the share mode the program opens with. The two
// GENERIC_WRITE rows therefore succeed only if the program itself shares its files for writing.
TEST(WindowsHost, FilesHeldByAnotherProcess) {
  struct Case {
    const char* what;
    const char* held;  // the file the other process holds
    DWORD access;
    DWORD share;
    int status;
  };
  constexpr DWORD kAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const Case kCases[] = {
      {"winners, no sharing", "WINNERS.ZRV", GENERIC_READ, 0, 70},
      {"configuration, no sharing", "VARNOK10.CFG", GENERIC_READ, 0, 70},
      {"bulletin, no sharing", "BULLETIN.ANS", GENERIC_READ, 0, 70},
      {"bulletin, shared for reading only", "BULLETIN.ANS", GENERIC_READ, FILE_SHARE_READ, 70},
      {"winners, shared for reading", "WINNERS.ZRV", GENERIC_READ, FILE_SHARE_READ, 0},
      {"winners, held by a writer sharing all", "WINNERS.ZRV", GENERIC_WRITE, kAll, 0},
      {"bulletin, held by a writer sharing all", "BULLETIN.ANS", GENERIC_WRITE, kAll, 0},
  };
  for (const Case& c : kCases) {
    TempDir dir;
    prepare(dir, "", "BULLETIN.ANS");
    // The bulletin has to exist already, since Holder opens existing files only.
    dir.write("BULLETIN.ANS", "old");
    // Declared after `dir`, so it is destroyed first: the file stays held during the whole run and
    // is released before the directory object goes.
    Holder holder(dir.at(c.held), c.access, c.share);
    ASSERT_TRUE(holder.held()) << c.what;
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, c.status) << c.what;
    if (c.status == 70) {
      EXPECT_TRUE(is_report(result.output, "Zugriff nicht gestattet")) << c.what << result.output;
    } else {
      EXPECT_EQ(result.output, kCompletion) << c.what;
    }
  }
}

TEST(WindowsHost, AReadOnlyBulletinIs75AndKeepsItsContent) {
  TempDir dir;
  prepare(dir, "", "BULLETIN.ANS");
  dir.write("BULLETIN.ANS", "old");
  // Set after the write, because a read-only file refuses to be opened for writing.
  ASSERT_TRUE(SetFileAttributesA(dir.at("BULLETIN.ANS").c_str(), FILE_ATTRIBUTE_READONLY));
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 75);
  EXPECT_TRUE(is_report(result.output, "Pfad-/Datei-Zugriffsfehler")) << result.output;
  // The old content shows that the refused run did not cut the file before failing.
  EXPECT_EQ(dir.read("BULLETIN.ANS"), "old");
}

// An open that asked for write access would fail on these files, so status 0 shows that the inputs
// are opened for reading alone.
TEST(WindowsHost, ReadOnlyInputFilesAreRead) {
  TempDir dir;
  prepare(dir, "", "BULLETIN.ANS");
  ASSERT_TRUE(SetFileAttributesA(dir.at("WINNERS.ZRV").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA(dir.at("VARNOK10.CFG").c_str(), FILE_ATTRIBUTE_READONLY));
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kCompletion);
}

TEST(WindowsHost, TheNullDeviceTakesTheBulletin) {
  // The device is expected in either letter case and also behind a directory, which is why SUB is
  // created below.
  for (const char* name : {"NUL", "nul", "SUB\\NUL"}) {
    TempDir dir;
    CreateDirectoryA(dir.at("SUB").c_str(), nullptr);
    prepare(dir, "", name);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_EQ(result.output, kCompletion) << name;
  }
}

// The program runs without a console here, as in a scheduled event.
TEST(WindowsHost, DevicesThatAreNotThereAreNotAvailable) {
  for (const char* name : {"CON", "SCRN:", "CONS:", "KYBD:", "PIPE:", "kybd:x"}) {
    TempDir dir;
    prepare(dir, "", name);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 68) << name;
    // The report is compared in code page 437, where 0x84 is a-umlaut and 0x81 is u-umlaut. The
    // escapes end where they should because neither 't' nor 'g' is a hexadecimal digit.
    EXPECT_TRUE(is_report(result.output, "Ger\x84t nicht verf\x81gbar")) << name << result.output;
  }
}

TEST(WindowsHost, DriveLettersResolve) {
  TempDir dir;
  // The directory's full name begins with its drive, "C:\...".
  std::string full = dir.path() + "\\";
  // The cases below cut the name after its second character, which makes sense only if it starts
  // with a drive letter and not with a network share.
  ASSERT_EQ(full[1], ':');
  std::string lower = full;
  // Bit 0x20 turns an ASCII capital into its small letter, 'C' (0x43) into 'c' (0x63), and leaves
  // a small letter as it is.
  lower[0] = static_cast<char>(lower[0] | 0x20);
  // A drive without a backslash means the current directory on that drive, so "C:" + "THREE.ANS"
  // lands in the directory the run starts in.
  std::string relative_on_drive = full.substr(0, 2);  // "C:": the current directory
  struct Case {
    std::string line2;
    std::string line3;
    std::string file;
  };
  const Case kCases[] = {
      {full, "ONE.ANS", "ONE.ANS"},
      {lower, "two.ans", "two.ans"},
      {relative_on_drive, "THREE.ANS", "THREE.ANS"},
      {full.substr(2), "FOUR.ANS", "FOUR.ANS"},  // from the root of the current drive
  };
  // The cases share one directory, so each has its own file name; otherwise the file of an earlier
  // case would satisfy the check of a later one.
  for (const Case& c : kCases) {
    prepare(dir, c.line2, c.line3);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 0) << c.line2 << c.line3;
    EXPECT_TRUE(dir.exists(c.file)) << c.line2 << c.line3;
  }
}

TEST(WindowsHost, ADriveThatDoesNotExistIs68) {
  DWORD drives = GetLogicalDrives();
  char missing = 0;
  for (char letter = 'Y'; letter >= 'D'; --letter) {
    // Bit 0 of the mask stands for A:, so 'Y' tests bit 24 and 'D' bit 3. The first clear bit from
    // the top gives the missing drive.
    if (!((drives >> (letter - 'A')) & 1)) {
      missing = letter;
      break;
    }
  }
  ASSERT_NE(missing, 0) << "every drive letter is in use";
  TempDir dir;
  prepare(dir, std::string(1, missing) + ":", "BULLETIN.ANS");
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 68);
  EXPECT_TRUE(is_report(result.output, "Ger\x84t nicht verf\x81gbar")) << result.output;
}

TEST(WindowsHost, LetterCaseDoesNotMatter) {
  TempDir dir;
  dir.write("varnok10.cfg", configuration_for("", "bulletin.ans"));
  dir.write("Winners.Zrv", kWinners);
  // The same name as in the configuration but in capitals, so that a second file or a renamed one
  // would be noticed below.
  dir.write("BULLETIN.ANS", "old content that is longer than nothing");
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kCompletion);
  // The existing file was written, under its own name.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(dir.at("*.ANS").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(found.cFileName, "BULLETIN.ANS");
  // No second match: the run did not create another bulletin beside the existing one.
  EXPECT_FALSE(FindNextFileA(search, &found));
  FindClose(search);
  // The old text holds no escape sequence, so finding one proves that the content was replaced.
  EXPECT_NE(dir.read("BULLETIN.ANS").find("\x1b["), std::string::npos);
}

TEST(WindowsHost, PathFailuresOfTheBulletin) {
  struct Case {
    const char* line3;
    int status;
    const char* text;
  };
  const Case kCases[] = {
      {"NOWHERE\\BULLETIN.ANS", 76, "Pfad nicht gefunden"},
      {"SUB", 75, "Pfad-/Datei-Zugriffsfehler"},  // a directory
  };
  for (const Case& c : kCases) {
    TempDir dir;
    // Made for both cases, but it matters to the second, where the bulletin's name is that of an
    // existing directory.
    CreateDirectoryA(dir.at("SUB").c_str(), nullptr);
    prepare(dir, "", c.line3);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, c.status) << c.line3;
    EXPECT_TRUE(is_report(result.output, c.text)) << c.line3 << result.output;
    // A missing directory is reported and not created.
    EXPECT_FALSE(dir.exists("NOWHERE")) << c.line3;
  }
}

TEST(WindowsHost, AMissingConfigurationIs53) {
  TempDir dir;
  // The winners are there, so the configuration is the only input that can be missing.
  dir.write("WINNERS.ZRV", kWinners);
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 53);
  EXPECT_TRUE(is_report(result.output, "Datei nicht gefunden")) << result.output;
}

}  // namespace
