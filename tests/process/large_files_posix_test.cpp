// What 32 bits cannot count: files larger than 4 GiB, and file times after
// January 2038.  A 32-bit build (armhf) opens, reads and replaces such files
// as a 64-bit one does.  The large files are sparse: their valid lines
// first, then a hole made with truncate, so they cost no disk space.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "process/bulletin_runs.h"
#include "process/process.h"

namespace {

using namespace bulletin_runs;

// Beyond what 32 bits can count, and not a round number.
constexpr off_t kLargeSize = (off_t{4} << 30) + 12345;

off_t size_of(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return -1;
  return info.st_size;
}

void make_large(const TempDir& dir, const std::string& name) {
  ASSERT_EQ(truncate(dir.at(name).c_str(), kLargeSize), 0) << name;
  ASSERT_EQ(size_of(dir.at(name)), kLargeSize);
}

// The input file that is larger than 4 GiB, its valid lines first: the ten
// records of the winners file (nothing behind line 20 is read), or the four
// lines of the configuration file.
class LargeInput : public ::testing::TestWithParam<const char*> {};

TEST_P(LargeInput, IsReadAsASmallOneAndLeftAsItWas) {
  TempDir dir;
  write_inputs(dir, "", "B.ANS");
  make_large(dir, GetParam());
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, kCompletion);
  EXPECT_EQ(dir.read("B.ANS"), reference_bulletin());
  EXPECT_EQ(size_of(dir.at(GetParam())), kLargeSize);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LargeInput, ::testing::Values("WINNERS.ZRV", "VARNOK10.CFG"), [](const auto& info) {
      return std::string(info.param).substr(0, std::string(info.param).find('.'));
    });

// A bulletin file of more than 4 GiB left by something else is replaced by
// the bulletin, cut to its size.
TEST(LargeBulletinFile, IsReplacedByTheBulletin) {
  TempDir dir;
  write_inputs(dir, "", "B.ANS");
  dir.write("B.ANS", kOld);
  make_large(dir, "B.ANS");
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, kCompletion);
  EXPECT_EQ(dir.read("B.ANS"), reference_bulletin());
}

// Files last changed in 2040 (a board whose clock ran ahead, a restored
// backup): their times do not fit into 32 bits.
TEST(FilesDatedAfter2038, AreReadAndReplacedAsOthers) {
  TempDir dir;
  write_inputs(dir, "", "B.ANS");
  dir.write("B.ANS", kOld);
  const struct timespec in_2040[2] = {{2209032000, 0}, {2209032000, 0}};
  for (const char* name : {"VARNOK10.CFG", "WINNERS.ZRV", "B.ANS"}) {
    ASSERT_EQ(utimensat(AT_FDCWD, dir.at(name).c_str(), in_2040, 0), 0) << name;
  }
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, kCompletion);
  EXPECT_EQ(dir.read("B.ANS"), reference_bulletin());
}

}  // namespace
