// The program as a process reading its two input files from the directory it
// runs in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process/process.h"
#include "support/report.h"

namespace {

using proc::TempDir;

const std::string kConfiguration = "Box\r\n\r\nBULLETIN.ANS\r\n\r\n";
// One record is two lines, the points and then the name.
const std::string kWinners = "100\r\nAnna\r\n";

TEST(InputFiles, AMissingConfigurationIsReportedWithStatus53) {
  TempDir dir;
  dir.write("WINNERS.ZRV", kWinners);
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 53);
  EXPECT_TRUE(is_report(result.output, "Datei nicht gefunden")) << result.output;
}

TEST(InputFiles, TheReportGoesToARedirectedOutputFile) {
  // The directory stays empty, so the missing configuration is what produces the report.
  TempDir dir;
  proc::Result result = proc::run(
      {.directory = dir.path(), .output = proc::Stdout::file, .output_file = dir.at("out.txt")});
  EXPECT_EQ(result.status, 53);
  EXPECT_TRUE(is_report(dir.read("out.txt"), "Datei nicht gefunden")) << dir.read("out.txt");
}

TEST(InputFiles, AMissingWinnersFileIs53) {
  TempDir dir;
  // Status and message are the same as for a missing configuration, so only this setup tells the
  // two cases apart.
  dir.write("VARNOK10.CFG", kConfiguration);
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 53);
  EXPECT_TRUE(is_report(result.output, "Datei nicht gefunden")) << result.output;
}

TEST(InputFiles, AThreeLineConfigurationIsInputPastTheEnd) {
  TempDir dir;
  dir.write("VARNOK10.CFG", "Box\r\n\r\nBULLETIN.ANS\r\n");
  dir.write("WINNERS.ZRV", kWinners);
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 62);
  EXPECT_TRUE(is_report(result.output, "Eingabe nach Dateiende")) << result.output;
}

TEST(InputFiles, LowerCaseFileNamesAreFound) {
  TempDir dir;
  dir.write("varnok10.cfg", kConfiguration);
  dir.write("winners.zrv", kWinners);
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "That's All - folks!\r\n");
}

TEST(InputFiles, AConfigurationThatIsADirectoryIs75) {
  TempDir dir;
  // The name exists but is no readable file, hence 75 and not the 53 of a missing one.
  std::filesystem::create_directory(dir.at("VARNOK10.CFG"));
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 75);
  EXPECT_TRUE(is_report(result.output, "Pfad-/Datei-Zugriffsfehler")) << result.output;
}

TEST(InputFiles, TheInputFilesAreNeverWritten) {
  TempDir dir;
  // A fifth line, a 0x1A byte (the DOS end-of-file mark) and text behind it follow the four lines
  // needed; none of it may fail the run or be cut off.
  std::string configuration =
      "a\r\n\r\nBULLETIN.ANS\r\nd\r\nmore\r\n\x1a"
      "tail";
  // The name ends at 0x1A instead of CR LF, and the run still succeeds.
  std::string winners =
      "5\r\nBo\x1a"
      "rest";
  dir.write("VARNOK10.CFG", configuration);
  dir.write("WINNERS.ZRV", winners);
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.read("VARNOK10.CFG"), configuration);
  EXPECT_EQ(dir.read("WINNERS.ZRV"), winners);
}

}  // namespace
