// The program as a process writing the bulletin file: real files, a
// read-only file, devices; the failure table of a run row by row (console
// output, exit status, bulletin file).  What needs a terminal, the absence of
// devices, permission bits, a file size limit or another process's lock is
// in bulletin_file_posix_test.cpp.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "process/bulletin_runs.h"
#include "process/process.h"

namespace {

using namespace bulletin_runs;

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
#ifndef _WIN32
  struct stat info;
  ASSERT_EQ(::stat(dir.at("Bbs/Doors/Top10.Ans").c_str(), &info), 0);
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask) << "0666 under the umask";
#endif
}

TEST(BulletinFile, TheNullDeviceCompletesAndStoresNothing) {
#ifdef _WIN32
  const char* const kNames[] = {"NUL", "nul.ans", "sub\\NUL"};
#else
  const char* const kNames[] = {"NUL", "nul.ans", "sub\\NUL", "/dev/null"};
#endif
  for (const char* name : kNames) {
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
    std::filesystem::permissions(dir.at("RO.ANS"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
    std::filesystem::create_directory(dir.at("adir"));
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, row.status) << row.what;
    EXPECT_TRUE(is_report(result.output, row.text)) << row.what;
    EXPECT_EQ(entries_in(dir.path()), 5u) << row.what << ": nothing created";
    EXPECT_EQ(dir.read("RO.ANS"), kOld) << row.what;
    EXPECT_EQ(dir.read("plain"), "a file") << row.what;
  }
}

// The store running out of room, by winners files that leave less and less
// of it: `charge` bytes more (even) in spaces behind the ten names, in pairs,
// so that each line's charge grows by exactly its spaces.  A name field shows
// the first 17 bytes of the name padded with spaces, so the bulletin stays
// the same.  Each name takes half of what is left, the last one the rest: a
// line being read needs room for nearly twice its length, and so the reading
// never needs more room than all the lines take when read.
std::string winners_with_long_names(std::size_t charge) {
  std::string file = winners();
  std::size_t pairs = charge / 2;
  std::size_t at = 0;
  for (std::size_t name = 0; name < 10; ++name) {
    at = file.find("\r\n", file.find("\r\n", at) + 2);  // behind the name
    std::size_t taken = name < 9 ? pairs / 2 : pairs;
    file.insert(at, 2 * taken, ' ');
    pairs -= taken;
    at += 2 * taken + 2;
  }
  return file;
}

struct Ended {
  int status;
  std::string output;
  std::string bulletin;
};

Ended run_with_filler(std::size_t charge) {
  TempDir dir;
  dir.write("VARNOK10.CFG", configuration("", "B.ANS"));
  dir.write("WINNERS.ZRV", winners_with_long_names(charge));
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
