// The program as a process: console output, exit status.
#include <gtest/gtest.h>

#include "process/process.h"

namespace {

using proc::Options;
using proc::TempDir;

// A complete run needs its two input files; the bulletin goes to the
// directory of the run.
void write_inputs(const TempDir& dir) {
  dir.write("VARNOK10.CFG", "Box\r\n\r\nBULLETIN.ANS\r\n\r\n");
  // A single winner is enough for a run to complete; the list need not hold ten.
  dir.write("WINNERS.ZRV", "100\r\nAnna\r\n");
}

TEST(CompleteRun, RedirectedOutputGetsExactlyTheCompletionLine) {
  TempDir dir;
  write_inputs(dir);
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 0);
  // Equality rather than a search: a screen-clearing sequence in redirected output would fail
  // here.
  EXPECT_EQ(result.output, "That's All - folks!\r\n");
}

TEST(CompleteRun, ArgumentsChangeNothing) {
  TempDir dir;
  write_inputs(dir);
  // The last argument contains a space, so it also passes through the harness as one quoted
  // argument.
  proc::Result result = proc::run({.directory = dir.path(), .arguments = {"/?", "-h", "x y"}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "That's All - folks!\r\n");
}

TEST(CompleteRun, OutputToAFile) {
  TempDir dir;
  write_inputs(dir);
  proc::Result result = proc::run(
      {.directory = dir.path(), .output = proc::Stdout::file, .output_file = dir.at("out.txt")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("out.txt"), "That's All - folks!\r\n");
}

TEST(CompleteRun, VanishedReaderOfStandardOutputChangesNothing) {
  TempDir dir;
  write_inputs(dir);
  proc::Result result = proc::run({.directory = dir.path(), .output = proc::Stdout::closed_pipe});
  // A zero signal shows that writing to the broken pipe did not kill the process; the text itself
  // has no reader left to compare.
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 0);
}

TEST(CompleteRun, ClosedStandardInputChangesNothing) {
  TempDir dir;
  write_inputs(dir);
  proc::Result result = proc::run({.directory = dir.path(), .input = proc::Stdin::closed});
  // The run reads nothing it needs from standard input, so a closed handle must alter neither
  // status nor text.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "That's All - folks!\r\n");
}

}  // namespace
