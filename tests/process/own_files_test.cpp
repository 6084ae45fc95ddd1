// The program as a process and the files it must not write over: its own
// input files named as the bulletin, and standard output redirected into the
// bulletin file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process/bulletin_runs.h"
#include "process/process.h"

namespace {

using namespace bulletin_runs;

// A bulletin path that names one of the input files, as written or in
// another letter case: refused with 75 before anything is cut or written,
// and both input files stay as they were, byte for byte.
TEST(OwnFiles, TheInputFilesAreNeverWritten) {
  const char* kNames[] = {"WINNERS.ZRV", "winners.zrv", "Winners.Zrv", "VARNOK10.CFG",
                          "varnok10.cfg"};
  for (const char* name : kNames) {
    TempDir dir;
    write_inputs(dir, "", name);
    const std::string configuration = dir.read("VARNOK10.CFG");
    const std::string winners = dir.read("WINNERS.ZRV");
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 75) << name;
    EXPECT_TRUE(is_report(result.output, kAccess)) << name;
    EXPECT_EQ(dir.read("VARNOK10.CFG"), configuration) << name;
    EXPECT_EQ(dir.read("WINNERS.ZRV"), winners) << name;
    EXPECT_EQ(entries_in(dir.path()), 2u) << name << ": no file made";
  }
}

// The same through a directory part: ".\" and a path from the current
// directory's own name lead to the same file.
TEST(OwnFiles, TheInputFilesUnderAnotherPath) {
  TempDir dir;
  std::filesystem::create_directory(dir.at("sub"));
  write_inputs(dir, "sub\\..\\", "WINNERS.ZRV");
  const std::string winners = dir.read("WINNERS.ZRV");
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 75);
  EXPECT_TRUE(is_report(result.output, kAccess));
  EXPECT_EQ(dir.read("WINNERS.ZRV"), winners);
}

// Standard output redirected into the bulletin file itself (varnok10 >
// OUT.ANS, OUT.ANS configured): the completion line stays out of it, and the
// file holds the bulletin and its CR LF, nothing else.
TEST(OwnFiles, StandardOutputThatIsTheBulletinFile) {
  TempDir dir;
  write_inputs(dir, "", "OUT.ANS");
  proc::Result result = proc::run(
      {.directory = dir.path(), .output = proc::Stdout::file, .output_file = dir.at("OUT.ANS")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("OUT.ANS"), reference_bulletin());
}

// Standard output to another file still gets the completion line.
TEST(OwnFiles, StandardOutputToAnotherFile) {
  TempDir dir;
  write_inputs(dir, "", "OUT.ANS");
  proc::Result result = proc::run(
      {.directory = dir.path(), .output = proc::Stdout::file, .output_file = dir.at("LOG.TXT")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("LOG.TXT"), kCompletion);
  EXPECT_EQ(dir.read("OUT.ANS"), reference_bulletin());
}

}  // namespace
