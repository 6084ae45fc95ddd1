// The program as a process on a terminal: the screen is cleared, then the
// completion line shown.  (A file of its own: the Windows harness has no
// terminal, and the redirected runs of complete_run_test.cpp run there too.)
#include <gtest/gtest.h>

#include "process/process.h"

namespace {

using proc::TempDir;

void write_inputs(const TempDir& dir) {
  dir.write("VARNOK10.CFG", "Box\r\n\r\nBULLETIN.ANS\r\n\r\n");
  dir.write("WINNERS.ZRV", "100\r\nAnna\r\n");
}

TEST(CompleteRun, OnATerminalTheScreenIsClearedThenTheLineShown) {
  TempDir dir;
  write_inputs(dir);
  proc::Terminal terminal({.directory = dir.path(), .environment = {"LC_ALL=C"}});
  EXPECT_EQ(terminal.wait_exit(), 0);
  const std::string& screen = terminal.output();
  std::size_t clear = screen.find("\x1b[2J");
  // The terminal itself turns the LF of CR LF into CR LF again.
  std::size_t line = screen.find("That's All - folks!\r\r\n");
  ASSERT_NE(clear, std::string::npos) << screen;
  ASSERT_NE(line, std::string::npos) << screen;
  EXPECT_LT(clear, line);
  // Nothing waits for a key after a complete run.
  EXPECT_EQ(screen.find("Beliebige"), std::string::npos);
}

}  // namespace
