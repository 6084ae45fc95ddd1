// The program in a Windows console: the screen buffer cleared through the
// console, the completion line and the report on it, the key prompt, the
// code page given back.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "process/console_win32.h"
#include "process/process.h"
#include "support/report.h"

namespace {

using proc::Console;
using proc::Screen;
using proc::TempDir;

constexpr unsigned kPlain = 0x07;  // light grey on black

void write_inputs(const TempDir& dir) {
  dir.write("VARNOK10.CFG", "Box\r\n\r\nBULLETIN.ANS\r\n\r\n");
  dir.write("WINNERS.ZRV", "100\r\nAnna\r\n");
}

// A screen row of 80 characters: `text` (UTF-8) and spaces.
std::string row(const std::string& text) {
  std::size_t characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return text + std::string(80 - characters, ' ');
}

// Every row of the screen from `first` on is empty, light grey on black.
void expect_blank_from(const Screen& screen, std::size_t first) {
  for (std::size_t i = first; i < screen.rows.size(); ++i) {
    EXPECT_EQ(screen.rows[i], row("")) << "row " << i;
    EXPECT_EQ(screen.row_attributes[i], kPlain) << "row " << i;
  }
}

bool is_report_row(const std::string& text, const std::string& message) {
  return std::regex_match(text, std::regex(report_line_pattern(message) + " *"));
}

TEST(WindowsConsole, ACompleteRunLeavesOnlyTheCompletionLine) {
  TempDir dir;
  write_inputs(dir);
  Console console({.directory = dir.path()});
  Screen screen = console.wait_exit();
  EXPECT_EQ(screen.status, 0);
  ASSERT_EQ(screen.rows.size(), 25u);
  EXPECT_EQ(screen.rows[0], row("That's All - folks!"));
  EXPECT_EQ(screen.row_attributes[0], kPlain);
  expect_blank_from(screen, 1);
  EXPECT_EQ(screen.cursor_row, 1);
  EXPECT_EQ(screen.cursor_column, 0);
  // The console has its code page back.
  EXPECT_EQ(screen.code_page, 1252u);
  EXPECT_NE(dir.read("BULLETIN.ANS").size(), 0u);
}

// The bulletin written to CON shows its code page 437 frame.  (Wine keeps the
// escape sequences in the screen buffer as text; how they are drawn is not
// checked here.)
TEST(WindowsConsole, TheBulletinOnTheConsoleDevice) {
  TempDir dir;
  dir.write("VARNOK10.CFG", "Box\r\n\r\nCON\r\n\r\n");
  dir.write("WINNERS.ZRV", "100\r\nAnna\r\n");
  Console console({.directory = dir.path()});
  Screen screen = console.wait_exit();
  EXPECT_EQ(screen.status, 0);
  ASSERT_EQ(screen.rows.size(), 25u);
  std::string all;
  for (const std::string& r : screen.rows) all += r;
  EXPECT_NE(all.find("\xE2\x95\x90\xE2\x95\x9D"), std::string::npos) << "0xCD 0xBC: " << all;
  EXPECT_NE(all.find("\xE2\x94\x80\xE2\x94\x98"), std::string::npos) << "0xC4 0xD9";
  EXPECT_NE(all.find("That's All - folks!"), std::string::npos);
  EXPECT_EQ(screen.code_page, 1252u);
}

TEST(WindowsConsole, AReportThenThePromptThenAKeyEndsTheRun) {
  TempDir dir;
  Console console({.directory = dir.path()});
  ASSERT_TRUE(console.wait_for("Beliebige Taste zum Fortsetzen")) << console.rendering();
  EXPECT_TRUE(console.still_running_after(1.0)) << "the prompt waits for a key";
  console.type("k");
  Screen screen = console.wait_exit();
  EXPECT_EQ(screen.status, 53);
  ASSERT_EQ(screen.rows.size(), 25u);
  EXPECT_EQ(screen.rows[0], row(""));
  EXPECT_TRUE(is_report_row(screen.rows[1], "Datei nicht gefunden")) << screen.rows[1];
  EXPECT_EQ(screen.rows[2], row(""));
  // 0x81 shows as the u umlaut: code page 437 while the program ran.
  EXPECT_EQ(screen.rows[3], row("Beliebige Taste zum Fortsetzen dr\xC3\xBC"
                                "cken"));
  expect_blank_from(screen, 4);
  EXPECT_EQ(screen.cursor_row, 4);
  EXPECT_EQ(screen.cursor_column, 0);
  EXPECT_EQ(screen.code_page, 1252u);
}

TEST(WindowsConsole, KeysTypedBeforeThePromptDoNotEndTheWait) {
  TempDir dir;
  Console console({.directory = dir.path()});
  // The console is up (the launcher's marks are shown) before the keys come.
  ASSERT_TRUE(console.wait_for("########")) << console.rendering();
  console.type("abc");
  ASSERT_TRUE(console.wait_for("Beliebige Taste zum Fortsetzen")) << console.rendering();
  EXPECT_TRUE(console.still_running_after(1.0));
  console.type("x");
  EXPECT_EQ(console.wait_exit().status, 53);
}

TEST(WindowsConsole, RedirectedOutputGetsTheReportAndTheConsoleIsClearedOnly) {
  TempDir dir;
  Console console(
      {.directory = dir.path(), .output = proc::Stdout::file, .output_file = dir.at("out.txt")});
  Screen screen = console.wait_exit();
  EXPECT_EQ(screen.status, 53);
  ASSERT_EQ(screen.rows.size(), 25u);
  expect_blank_from(screen, 0);
  EXPECT_EQ(screen.cursor_row, 0);
  EXPECT_EQ(screen.cursor_column, 0);
  std::string report = dir.read("out.txt");
  ASSERT_GE(report.size(), 4u);
  EXPECT_EQ(report.substr(0, 2), "\r\n");
  EXPECT_TRUE(is_report_row(report.substr(2, report.size() - 4), "Datei nicht gefunden")) << report;
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
}

TEST(WindowsConsole, RedirectedInputShowsTheReportWithoutAPrompt) {
  TempDir dir;
  Console console({.directory = dir.path(), .redirect_input_to_null = true});
  Screen screen = console.wait_exit();
  EXPECT_EQ(screen.status, 53);
  ASSERT_EQ(screen.rows.size(), 25u);
  EXPECT_TRUE(is_report_row(screen.rows[1], "Datei nicht gefunden")) << screen.rows[1];
  expect_blank_from(screen, 2);
  EXPECT_EQ(screen.cursor_row, 2);
}

}  // namespace
