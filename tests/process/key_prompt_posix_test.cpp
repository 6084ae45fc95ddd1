// The report and the key prompt as a person at the console sees them.  A
// missing configuration file is the failure; the program is on a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "process/process.h"
#include "support/report.h"

namespace {

using proc::TempDir;

// A terminal turns the LF of each CR LF the program writes into CR LF.
const std::string kBreak = "\r\r\n";

// A key typed during the short pause after the prompt is discarded too, so
// keep pressing one until the program ends (at most 10 seconds).
int press_keys_until_exit(proc::Terminal& terminal) {
  for (int i = 0; i < 20; ++i) {
    terminal.type("q");
    if (!terminal.still_running_after(0.5)) break;
  }
  return terminal.wait_exit(1);
}

std::string after_clear(const std::string& screen) {
  std::size_t clear = screen.find("\x1b[2J\x1b[H");
  return clear == std::string::npos ? std::string() : screen.substr(clear + 7);
}

TEST(KeyPrompt, ReportThenPromptThenWaitsForAKey) {
  TempDir dir;
  proc::Terminal terminal({.directory = dir.path(), .environment = {"LC_ALL=C"}});
  ASSERT_TRUE(
      terminal.wait_for("Fortsetzen dr\x81"
                        "cken"))
      << terminal.output();
  EXPECT_TRUE(terminal.still_running_after(1.0));
  EXPECT_EQ(press_keys_until_exit(terminal), 53);
  std::regex expected(kBreak + report_line_pattern("Datei nicht gefunden") + kBreak + kBreak +
                      "Beliebige Taste zum Fortsetzen dr\x81"
                      "cken" +
                      kBreak);
  EXPECT_TRUE(std::regex_match(after_clear(terminal.output()), expected)) << terminal.output();
}

TEST(KeyPrompt, KeysTypedBeforeThePromptDoNotEndTheWait) {
  TempDir dir;
  proc::Terminal terminal({.directory = dir.path(), .environment = {"LC_ALL=C"}});
  terminal.type("abc\r");  // typed while the run is still working
  ASSERT_TRUE(terminal.wait_for("Fortsetzen"));
  EXPECT_TRUE(terminal.still_running_after(1.0));
  EXPECT_EQ(press_keys_until_exit(terminal), 53);
}

TEST(KeyPrompt, UTF8TerminalShowsUmlautsAsUTF8) {
  TempDir dir;
  proc::Terminal terminal({.directory = dir.path(), .environment = {"LC_ALL=C.UTF-8"}});
  ASSERT_TRUE(
      terminal.wait_for("Fortsetzen dr\xC3\xBC"
                        "cken"))
      << terminal.output();
  EXPECT_EQ(press_keys_until_exit(terminal), 53);
}

TEST(KeyPrompt, RedirectedStandardInputMeansNoPromptAndNoWait) {
  TempDir dir;
  proc::Terminal terminal(
      {.directory = dir.path(), .environment = {"LC_ALL=C"}, .redirect_input_to_null = true});
  EXPECT_EQ(terminal.wait_exit(5), 53);
  EXPECT_NE(terminal.output().find("Datei nicht gefunden"), std::string::npos);
  EXPECT_EQ(terminal.output().find("Beliebige"), std::string::npos);
}

TEST(KeyPrompt, RedirectedStandardOutputGetsTheReportOnly) {
  TempDir dir;
  proc::Terminal terminal({.directory = dir.path(),
                           .output = proc::Stdout::file,
                           .output_file = dir.at("report.txt"),
                           .environment = {"LC_ALL=C.UTF-8"}});
  EXPECT_EQ(terminal.wait_exit(5), 53);
  // The exact code page 437 bytes, no prompt; the screen was still cleared.
  std::regex expected("\r\n" + report_line_pattern("Datei nicht gefunden") + "\r\n");
  EXPECT_TRUE(std::regex_match(dir.read("report.txt"), expected)) << dir.read("report.txt");
  EXPECT_NE(terminal.output().find("\x1b[2J"), std::string::npos);
}

}  // namespace
