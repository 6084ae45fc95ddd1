/*
 * Checks a fatal report from end to end: the exit status, the exact console bytes, the key prompt
 * and the location at the end of the report. The reports run inside exit_status_of(), which hands
 * back the status instead of letting the test program end, so that fault::console_output() can be
 * read afterwards. The fault state and the platform's start-up state are shared by the tests;
 * those that pretend terminals therefore call start_up() after each change and put both back at
 * their end. The last tests look at location formatting and message lookup directly, without
 * ending a run.
 */
#include "run/fatal_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "run/location.h"
#include "run/message_table.h"
#include "support/exit_status.h"
#include "text/where.h"

namespace {

// The number is a plain int because the table also lists values that have no ErrorNumber name,
// such as 1, 54 and 255. The texts are spelled out apart from kMessages, so a byte changed in only
// one of the two tables fails the test.
struct Expected {
  int number;
  std::string text;
};

// Every number the system can raise, with its text as code page 437 bytes.
const Expected kTable[] = {
    {5, "Unzul\x84ssiger Funktionsaufruf"},
    {7, "Speicherkapazit\x84t reicht nicht aus"},
    {14, "Platz f\x81r Zeichenkette nicht ausreichend"},
    {24, "Laufzeitfehler am Ger\x84t"},
    {25, "Ger\x84tefehler"},
    {27, "Papier zu Ende"},
    {52, "Falscher Dateiname oder Dateinummer"},
    {53, "Datei nicht gefunden"},
    {55,
     "Datei bereits ge\x94"
     "ffnet"},
    {57, "Ger\x84te-E/A-Fehler"},
    {61, "Diskette/Festplatte voll"},
    {62, "Eingabe nach Dateiende"},
    {64, "Unzul\x84ssiger Dateiname"},
    {67, "Zu viele Dateien"},
    {68, "Ger\x84t nicht verf\x81gbar"},
    {70, "Zugriff nicht gestattet"},
    {71, "Diskette nicht bereit"},
    {72, "Datentr\x84gerfehler"},
    {75, "Pfad-/Datei-Zugriffsfehler"},
    {76, "Pfad nicht gefunden"},
    // Numbers without a text get the fallback text.
    {1, "Fehler kann nicht ausgegeben werden"},
    {54, "Fehler kann nicht ausgegeben werden"},
    {255, "Fehler kann nicht ausgegeben werden"},
};

std::string expected_location(const Where& where) {
  // Nine bytes and no terminating null: format_location() writes none, so the string must be built
  // with an explicit length.
  char out[9];
  format_location(location_of(where), out);
  return std::string(out, 9);
}

class FatalErrorTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }
};

TEST_F(FatalErrorTest, ReportBytesForEveryNumber) {
  for (const Expected& e : kTable) {
    // The comparison below takes in the whole console output, so the previous number's report has
    // to be gone.
    fault::reset();
    // Captured once and passed on, so that the report and expected_location() use the same line.
    // The default argument would take the line of the fatal_error() call.
    Where where = Where::current();
    int status = exit_status_of([&] { fatal_error(static_cast<ErrorNumber>(e.number), where); });
    EXPECT_EQ(status, e.number);
    EXPECT_EQ(fault::console_output(),
              report_without_location(e.text) + expected_location(where) + "\r\n")
        << e.number;
    // The number stays set after the report, since end_run() reads it for the status.
    EXPECT_EQ(last_error_number(), e.number);
  }
}

TEST_F(FatalErrorTest, ReportIsWrittenByteByByte) {
  exit_status_of([] { fatal_error(ErrorNumber::file_not_found); });
  // One write call per byte makes the number of calls equal to the length of the output.
  EXPECT_EQ(static_cast<std::size_t>(fault::calls(fault::Op::console_write)),
            fault::console_output().size());
}

TEST_F(FatalErrorTest, InteractiveConsoleHoldsTheKeyPrompt) {
  fault::pretend_terminals(true, true);
#ifndef _WIN32
  // With the C locale the prompt's 0x81 is expected as the plain code page 437 byte; the UTF-8
  // test below expects two bytes for it.
  setenv("LC_ALL", "C", 1);
#endif
  ::platform::start_up();
  Where where = Where::current();
  int status = exit_status_of([&] { fatal_error(ErrorNumber::file_not_found, where); });
  EXPECT_EQ(status, 53);
  EXPECT_EQ(fault::console_output(), report_without_location("Datei nicht gefunden") +
                                         expected_location(where) +
                                         "\r\n\r\nBeliebige Taste zum Fortsetzen dr\x81"
                                         "cken\r\n");
  // A sleep is the sign that the prompt waited; without a prompt the count is 0.
  EXPECT_GE(fault::calls(fault::Op::sleep), 1);
  // Drops the pretended terminals before starting up again, so that later tests do not inherit an
  // interactive console.
  fault::reset();
  ::platform::start_up();
}

#ifndef _WIN32
// A UTF-8 terminal gets UTF-8; the Windows console is switched to code page
// 437 and shows the bytes as they are.
TEST_F(FatalErrorTest, UTF8ConsoleShowsTheLettersAsUTF8) {
  fault::pretend_terminals(true, true);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  ::platform::start_up();
  exit_status_of([] { fatal_error(ErrorNumber::bad_file_name); });
  // The table's 0x84 arrives as C3 A4, and the 0x81 of the prompt as C3 BC.
  EXPECT_NE(fault::console_output().find("Unzul\xC3\xA4ssiger Dateiname"), std::string::npos);
  EXPECT_NE(fault::console_output().find("Fortsetzen dr\xC3\xBC"
                                         "cken"),
            std::string::npos);
  // Removed before start_up() runs again, so that the UTF-8 locale does not reach later tests.
  unsetenv("LC_ALL");
  fault::reset();
  ::platform::start_up();
}

#endif

TEST_F(FatalErrorTest, NoPromptUnlessBothStandardStreamsAreTheConsole) {
  // The three combinations other than both true, which is the one that holds the prompt.
  for (auto [in, out] : {std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
    fault::reset();
    fault::pretend_terminals(in, out);
    ::platform::start_up();
    exit_status_of([] { fatal_error(ErrorNumber::input_past_end); });
    EXPECT_EQ(fault::console_output().find("Beliebige"), std::string::npos) << in << out;
    EXPECT_EQ(fault::calls(fault::Op::sleep), 0);
  }
  fault::reset();
  ::platform::start_up();
}

TEST_F(FatalErrorTest, FailedConsoleWritesAreIgnored) {
  fault::fail(fault::Op::console_write, 1, EPIPE, true);
  // The status is still 76, the number of path_not_found: a failing console write neither stops
  // the end of the run nor replaces the number.
  EXPECT_EQ(exit_status_of([] { fatal_error(ErrorNumber::path_not_found); }), 76);
}

TEST(Location, FourHexDigitsColonFourMore) {
  char out[9];
  // Small values are padded with zeros to four digits: 0x1F2 gives 01F2 and 0x7 gives 0007.
  format_location({0x1F2, 0x7}, out);
  EXPECT_EQ(std::string(out, 9), "01F2:0007");
  format_location({0xABCD, 0xFFFF}, out);
  EXPECT_EQ(std::string(out, 9), "ABCD:FFFF");
  format_location({0, 0}, out);
  EXPECT_EQ(std::string(out, 9), "0000:0000");
}

TEST(Location, CallSitesAreToldApart) {
  // The two captures must stay on separate lines: the base comes from the file name and is equal,
  // so only the line number tells them apart.
  Where first = Where::current();
  Where second = Where::current();
  Location a = location_of(first);
  Location b = location_of(second);
  EXPECT_EQ(a.base, b.base);
  EXPECT_NE(a.offset, b.offset);
}

TEST(MessageTable, FallbackForNumbersWithoutText) {
  EXPECT_FALSE(has_message(static_cast<ErrorNumber>(0)));
  // The enum has a fixed 8-bit underlying type, so casting 200 is well defined although no
  // enumerator has that value.
  EXPECT_EQ(message_text(static_cast<ErrorNumber>(200)), kFallbackText);
  EXPECT_TRUE(has_message(ErrorNumber::file_already_open));
}

}  // namespace
