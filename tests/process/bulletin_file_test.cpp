// The program as a process writing the bulletin file: real files, real
// permissions, a real file size limit, another process's lock; the failure
// table of a run row by row (console output, exit status, bulletin file).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "process/process.h"

namespace {

using proc::Options;
using proc::TempDir;

const std::string kOld = "an old bulletin that is longer than nothing at all";

// The configuration naming `directory` (line 2) and `file` (line 3).
std::string configuration(const std::string& directory, const std::string& file) {
  return "Box\r\n" + directory + "\r\n" + file + "\r\n(unused)\r\n";
}

// Ten winners, then `extra` lines that appear nowhere.
std::string winners(const std::string& extra = "") {
  std::string file;
  const char* kNames[] = {"Anna", "Bert", "Carla", "Dieter", "Eva",
                          "Fritz", "Gabi", "Hans", "Ilse", "J\x94rg"};
  const char* kPoints[] = {"200", "150", "120", "99", "75", "50", "20", "10", "5", "0"};
  for (int i = 0; i < 10; ++i) file += std::string(kPoints[i]) + "\r\n" + kNames[i] + "\r\n";
  return file + extra;
}

void write_inputs(const TempDir& dir, const std::string& directory, const std::string& file,
                  const std::string& extra = "") {
  dir.write("VARNOK10.CFG", configuration(directory, file));
  dir.write("WINNERS.ZRV", winners(extra));
}

// Standard output of a run that ends with a report: a line break, the text,
// the module and the location, a line break; nothing else.
::testing::AssertionResult is_report(const std::string& output, const std::string& text) {
  std::string head = "\r\n" + text + " in Modul PLONIX   an Adresse ";
  if (output.size() != head.size() + 9 + 2 || output.compare(0, head.size(), head) != 0 ||
      output[head.size() + 4] != ':' || output.compare(output.size() - 2, 2, "\r\n") != 0) {
    return ::testing::AssertionFailure() << "not the report \"" << text << "\": " << output;
  }
  return ::testing::AssertionSuccess();
}

const char kCompletion[] = "That's All - folks!\r\n";
const char kNotFound[] = "Datei nicht gefunden";
const char kPastEnd[] = "Eingabe nach Dateiende";
const char kBadName[] = "Falscher Dateiname oder Dateinummer";
const char kNoPath[] = "Pfad nicht gefunden";
const char kAccess[] = "Pfad-/Datei-Zugriffsfehler";
const char kLocked[] = "Zugriff nicht gestattet";
const char kDiskFull[] = "Diskette/Festplatte voll";
const char kNoDevice[] = "Ger\x84t nicht verf\x81gbar";
const char kNoRoom[] = "Platz f\x81r Zeichenkette nicht ausreichend";
const char kNoMemory[] = "Speicherkapazit\x84t reicht nicht aus";

// The bulletin a complete run writes for winners(): made once, in a
// directory of its own.
const std::string& reference_bulletin() {
  static const std::string bulletin = [] {
    TempDir dir;
    write_inputs(dir, "", "B.ANS");
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 0) << result.output;
    return dir.read("B.ANS");
  }();
  return bulletin;
}

std::size_t entries_in(const std::string& path) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    (void)entry;
    ++count;
  }
  return count;
}

// ---- what a complete run writes ------------------------------------------

TEST(BulletinFile, TheBulletinTextAndOneCrLfAtTheVeryEnd) {
  const std::string& bulletin = reference_bulletin();
  ASSERT_GT(bulletin.size(), 2000u);
  EXPECT_EQ(bulletin.find_first_of("\r\n"), bulletin.size() - 2);
  EXPECT_EQ(bulletin.substr(bulletin.size() - 2), "\r\n");
  EXPECT_EQ(bulletin.find('\x1a'), std::string::npos);
  EXPECT_EQ(bulletin[0], ' ');
  EXPECT_EQ(bulletin.substr(1, 5), "\x1b[40m");
}

TEST(BulletinFile, ALongerExistingFileIsReplacedExactly) {
  TempDir dir;
  write_inputs(dir, "", "B.ANS");
  dir.write("B.ANS", std::string(20000, 'x'));
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kCompletion);
  EXPECT_EQ(dir.read("B.ANS"), reference_bulletin());
}

TEST(BulletinFile, TwoRunsWriteIdenticalFiles) {
  TempDir dir;
  write_inputs(dir, "out/", "B.ANS");
  std::filesystem::create_directory(dir.at("out"));
  ASSERT_EQ(proc::run({.directory = dir.path()}).status, 0);
  std::string first = dir.read("out/B.ANS");
  ASSERT_EQ(proc::run({.directory = dir.path()}).status, 0);
  EXPECT_EQ(dir.read("out/B.ANS"), first);
  EXPECT_EQ(first, reference_bulletin());
}

TEST(BulletinFile, DirectoryAndNameAsDosWritesThem) {
  TempDir dir;
  std::filesystem::create_directories(dir.at("Bbs/Doors"));
  // Drive C:, backslashes, capitals for a directory written in mixed case.
  write_inputs(dir, dir.path() + "\\BBS\\DOORS\\", "Top10.Ans");
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.read("Bbs/Doors/Top10.Ans"), reference_bulletin());
  struct stat info;
  ASSERT_EQ(::stat(dir.at("Bbs/Doors/Top10.Ans").c_str(), &info), 0);
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask) << "0666 under the umask";
}

TEST(BulletinFile, TheNullDeviceCompletesAndStoresNothing) {
  for (const char* name : {"NUL", "nul.ans", "sub\\NUL", "/dev/null"}) {
    TempDir dir;
    write_inputs(dir, "", name);
    std::filesystem::create_directory(dir.at("sub"));
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 0) << name;
    EXPECT_EQ(result.output, kCompletion) << name;
    EXPECT_EQ(entries_in(dir.path()), 3u) << name << ": nothing was created";
    EXPECT_EQ(entries_in(dir.at("sub")), 0u) << name;
  }
}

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
  for (const char* name : {"CON", "SCRN:", "KYBD:", "COM1:", "COM2:", "LPT1:", "LPT2:",
                           "LPT3:", "PIPE:"}) {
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

// ---- the failure table of a run, row by row -------------------------------

struct Row {
  const char* what;
  std::string config;   // VARNOK10.CFG, or "-": none
  std::string winners;  // WINNERS.ZRV, or "-": none
  int status;
  const char* text;
};

void expect_untouched_rows(const Row* rows, std::size_t count, bool existing) {
  for (std::size_t i = 0; i < count; ++i) {
    const Row& row = rows[i];
    TempDir dir;
    if (row.config != "-") dir.write("VARNOK10.CFG", row.config);
    if (row.winners != "-") dir.write("WINNERS.ZRV", row.winners);
    if (existing) dir.write("B.ANS", kOld);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, row.status) << row.what;
    EXPECT_TRUE(is_report(result.output, row.text)) << row.what;
    EXPECT_EQ(dir.exists("B.ANS"), existing) << row.what;
    if (existing) {
      EXPECT_EQ(dir.read("B.ANS"), kOld) << row.what;
    }
  }
}

TEST(RunFailures, ConfigurationAndWinnersLeaveTheBulletinUntouched) {
  const std::string good = configuration("", "B.ANS");
  const Row kRows[] = {
      {"no configuration", "-", winners(), 53, kNotFound},
      {"a configuration of three lines", "a\r\n\r\nB.ANS\r\n", winners(), 62, kPastEnd},
      {"no winners file", good, "-", 53, kNotFound},
  };
  expect_untouched_rows(kRows, std::size(kRows), true);
  expect_untouched_rows(kRows, std::size(kRows), false);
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

struct OpenRow {
  const char* what;
  std::string directory;  // configuration line 2
  std::string file;       // configuration line 3
  int status;
  const char* text;
};

TEST(RunFailures, OpeningTheBulletinFile) {
  const OpenRow kRows[] = {
      {"lines 2 and 3 empty", "", "", 52, kBadName},
      {"a directory that does not exist", "missing\\", "B.ANS", 76, kNoPath},
      {"a deeper one", "missing/deeper/", "B.ANS", 76, kNoPath},
      {"a file where a directory should be", "plain\\", "B.ANS", 76, kNoPath},
      {"a directory named as the file", "", "adir", 75, kAccess},
      {"a read-only file", "", "RO.ANS", 75, kAccess},
  };
  for (const OpenRow& row : kRows) {
    TempDir dir;
    write_inputs(dir, row.directory, row.file);
    dir.write("plain", "a file");
    dir.write("RO.ANS", kOld);
    ::chmod(dir.at("RO.ANS").c_str(), 0444);
    std::filesystem::create_directory(dir.at("adir"));
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, row.status) << row.what;
    EXPECT_TRUE(is_report(result.output, row.text)) << row.what;
    EXPECT_EQ(entries_in(dir.path()), 5u) << row.what << ": nothing created";
    EXPECT_EQ(dir.read("RO.ANS"), kOld) << row.what;
    EXPECT_EQ(dir.read("plain"), "a file") << row.what;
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

// The store running out of room, by winners files that leave less and less
// of it: extra lines of 200 bytes (each charged 202) and one of `rest`
// bytes.
std::string filler_lines(std::size_t charge) {
  std::string lines;
  while (charge >= 202 + 4) {
    lines += std::string(200, 'w') + "\r\n";
    charge -= 202;
  }
  if (charge >= 4) lines += std::string(charge - 2, 'w') + "\r\n";
  return lines;
}

struct Ended {
  int status;
  std::string output;
  std::string bulletin;
};

Ended run_with_filler(std::size_t charge) {
  TempDir dir;
  write_inputs(dir, "", "B.ANS", filler_lines(charge));
  dir.write("B.ANS", kOld);
  proc::Result result = proc::run({.directory = dir.path()});
  return {result.status, result.output, dir.read("B.ANS")};
}

TEST(RunFailures, TheStoreRunningOutOfRoom) {
  // The largest filler with which the run still completes.
  std::size_t fits = 0;
  std::size_t too_much = 52 * 1024;
  ASSERT_NE(run_with_filler(too_much).status, 0);
  while (too_much - fits > 2) {
    std::size_t middle = (fits + too_much) / 2 & ~std::size_t{1};
    (run_with_filler(middle).status == 0 ? fits : too_much) = middle;
  }
  Ended complete = run_with_filler(fits);
  EXPECT_EQ(complete.status, 0);
  EXPECT_EQ(complete.bulletin, reference_bulletin());

  // A little more: the segments no longer join, with the file open.
  Ended joining = run_with_filler(fits + 2);
  EXPECT_EQ(joining.status, 14);
  EXPECT_TRUE(is_report(joining.output, kNoRoom));
  EXPECT_EQ(joining.bulletin, "") << "open and not yet written: empty";

  // The least filler with which the bulletin file stays untouched: its
  // record no longer fits.
  std::size_t changed = fits + 2;
  std::size_t untouched = 52 * 1024;
  while (untouched - changed > 2) {
    std::size_t middle = (changed + untouched) / 2 & ~std::size_t{1};
    (run_with_filler(middle).bulletin == kOld ? untouched : changed) = middle;
  }
  Ended record = run_with_filler(untouched);
  EXPECT_EQ(record.status, 7);
  EXPECT_TRUE(is_report(record.output, kNoMemory));
  EXPECT_EQ(record.bulletin, kOld);

  // Still more: the segments or the rows are not made.
  Ended segments = run_with_filler(untouched + 1000);
  EXPECT_EQ(segments.status, 14);
  EXPECT_TRUE(is_report(segments.output, kNoRoom));
  EXPECT_EQ(segments.bulletin, kOld);

  // Far too much: the winners file itself does not fit.
  Ended reading = run_with_filler(60 * 1024);
  EXPECT_EQ(reading.status, 14);
  EXPECT_TRUE(is_report(reading.output, kNoRoom));
  EXPECT_EQ(reading.bulletin, kOld);
  EXPECT_NE(reading.output, segments.output) << "another place reports it";
}

}  // namespace
