// The configuration file: four reads with no end test between them.
#include "input/configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_numbers.h"
#include "support/exit_status.h"
#include "support/scratch_dir.h"

namespace {

using Lines = std::vector<std::string>;

struct Outcome {
  int status = 0;      // 0: the four lines were read
  Lines lines;         // then these
  std::string report;  // else what went to the console
};

class ConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }

  // Runs the reader on a file with this content. The working directory is changed because the
  // reader opens the file by a relative name; a fatal error arrives as a fault::Exit exception and
  // becomes the status and report.
  Outcome read(const std::string& content) {
    fault::reset();
    dir_.write("VARNOK10.CFG", content);
    scratch::WorkingDirectory here(dir_.path());
    Outcome outcome;
    Configuration configuration;
    try {
      read_configuration(configuration);
      for (const Text& line : configuration.lines) outcome.lines.emplace_back(line.view());
    } catch (const fault::Exit& exit) {
      outcome.status = exit.status;
      outcome.report = fault::console_output();
    }
    // Checked on both ways out: a fatal error, too, must leave number 1 free.
    EXPECT_EQ(file_mode(1), FileMode::free) << "the file is closed";
    return outcome;
  }

  scratch::Dir dir_;
};

// Holds no location, so the tests compare it only with the beginning of a report.
const std::string kPastEnd = report_without_location("Eingabe nach Dateiende");

TEST_F(ConfigurationTest, FourReads) {
  struct Case {
    const char* what;
    std::string content;
    Lines lines;  // empty: error 62
  };
  // The fourth read decides. After three lines nothing is left, so it fails with 62; one more CR
  // LF gives it a byte to read and so an empty line. 0x1A counts as the end of the file, whatever
  // follows it.
  const Case kCases[] = {
      {"three lines", "a\r\nb\r\nc\r\n", {}},
      {"three lines and one more CR LF", "a\r\nb\r\nc\r\n\r\n", {"a", "b", "c", ""}},
      {"four lines, the last without a line end", "a\r\nb\r\nc\r\nd", {"a", "b", "c", "d"}},
      {"three lines, 0x1A, more lines",
       "a\r\nb\r\nc\r\n\x1a"
       "d\r\ne\r\n",
       {}},
      {"empty", "", {}},
      {"six lines", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", {"a", "b", "c", "d"}},
  };
  for (const Case& c : kCases) {
    Outcome outcome = read(c.content);
    if (c.lines.empty()) {
      EXPECT_EQ(outcome.status, 62) << c.what;
      EXPECT_EQ(outcome.report.substr(0, kPastEnd.size()), kPastEnd) << c.what;
    } else {
      EXPECT_EQ(outcome.status, 0) << c.what;
      EXPECT_EQ(outcome.lines, c.lines) << c.what;
    }
  }
}

// The report's location tells the failing read: the fourth read for a file of
// three lines, the first for an empty file.
TEST_F(ConfigurationTest, TheFailingReadReportsItsOwnLocation) {
  // With one line the second read fails, with none the first, with three the fourth. 0x1A behind
  // the third line must fail at the same read as the plain end, so those two reports are equal and
  // the others differ.
  std::string three = read("a\r\nb\r\nc\r\n").report;
  std::string three_then_end = read(
                                   "a\r\nb\r\nc\r\n\x1a"
                                   "d\r\n")
                                   .report;
  std::string empty = read("").report;
  std::string one = read("a\r\n").report;
  EXPECT_EQ(three, three_then_end);
  EXPECT_NE(three, empty);
  EXPECT_NE(one, empty);
  EXPECT_NE(one, three);
}

TEST_F(ConfigurationTest, ReadsStopAfterTheFourthLine) {
  // A long file: only its first block is read, and the file is closed.
  std::string content = "1\r\n2\r\n3\r\n4\r\n";
  // The content comes to 12 + 6000 bytes, far more than one 512-byte buffer, yet the four lines
  // lie in its first 12 bytes. A second read would show that the reader went on past the fourth
  // line.
  for (int i = 0; i < 1000; ++i) content += "more\r\n";
  Outcome outcome = read(content);
  EXPECT_EQ(outcome.lines, (Lines{"1", "2", "3", "4"}));
  EXPECT_EQ(fault::calls(fault::Op::read), 1);
  EXPECT_EQ(fault::calls(fault::Op::close), 1);
}

TEST_F(ConfigurationTest, BulletinFilePathIsLineTwoThenLineThree) {
  struct Case {
    std::string content;
    std::string path;
  };
  const Case kCases[] = {
      {"x\r\nC:\\BBS\\\r\nNEWS.ANS\r\ny\r\n", "C:\\BBS\\NEWS.ANS"},
      {"x\r\n\r\nNEWS.ANS\r\ny\r\n", "NEWS.ANS"},
      {"x\r\n out \r\n name \r\ny\r\n", " out  name "},  // nothing trimmed
      {"x\r\n\r\n\r\ny\r\n", ""},
  };
  for (const Case& c : kCases) {
    dir_.write("VARNOK10.CFG", c.content);
    scratch::WorkingDirectory here(dir_.path());
    Configuration configuration;
    read_configuration(configuration);
    EXPECT_EQ(bulletin_file_path(configuration).view(), c.path);
  }
}

// Each test gets a fixture of its own, so the scratch directory holds no configuration file here
// and the open fails before any line is read.
TEST_F(ConfigurationTest, AMissingFileIs53) {
  scratch::WorkingDirectory here(dir_.path());
  Configuration configuration;
  EXPECT_EQ(exit_status_of([&] { read_configuration(configuration); }), 53);
  // Both sides are cut to the same 45 characters, so what the report says behind them does not
  // matter.
  EXPECT_EQ(fault::console_output().substr(0, 45),
            report_without_location("Datei nicht gefunden").substr(0, 45));
}

}  // namespace
