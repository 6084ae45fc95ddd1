// The program as a process on an input file that never ends: a symlink to
// /dev/zero, an endless stream of NUL bytes, which are dropped, so no line
// ever ends.  One line may use up at most 1 MiB of input; the run ends with
// 14 and its report instead of spinning for ever (the harness would kill it
// after 20 seconds).
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "process/process.h"
#include "support/report.h"

namespace {

using proc::TempDir;

const std::string kConfiguration = "Box\r\n\r\nBULLETIN.ANS\r\n\r\n";
const std::string kWinners = "100\r\nAnna\r\n";

TEST(EndlessInput, AnInputFileOfEndlessNulsIs14) {
  for (const char* endless : {"WINNERS.ZRV", "VARNOK10.CFG"}) {
    TempDir dir;
    dir.write("VARNOK10.CFG", kConfiguration);
    dir.write("WINNERS.ZRV", kWinners);
    ASSERT_EQ(unlink(dir.at(endless).c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", dir.at(endless).c_str()), 0);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 14) << endless;
    EXPECT_TRUE(is_report(result.output, "Platz f\x81r Zeichenkette nicht ausreichend")) << endless;
    EXPECT_FALSE(dir.exists("BULLETIN.ANS")) << endless;
    char target[32] = {};
    EXPECT_EQ(readlink(dir.at(endless).c_str(), target, sizeof target - 1), 9) << endless;
    EXPECT_STREQ(target, "/dev/zero") << endless;
  }
}

}  // namespace
