// The text line reader on real files: host reads per block, the states of a
// file number, and how failures of the host end the run.
#include "input/text_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "files/file_numbers.h"
#include "run/termination.h"
#include "support/exit_status.h"
#include "support/scratch_dir.h"
#include "text/text_store.h"

namespace {

class TextReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }
  void TearDown() override { close_all_files(); }

  // The DOS name of a file in the scratch directory, from the root.
  Text name_of(const std::string& file) { return text_of(dir_.at(file)); }

  // Reads every line as the winners list does.
  std::vector<std::string> read_all(int number) {
    std::vector<std::string> lines;
    while (!at_end(number)) lines.emplace_back(read_line(number).view());
    return lines;
  }

  scratch::Dir dir_;
};

// Content of `size` bytes in lines of 10 (8 letters and CR LF).
std::string lines_of_size(std::size_t size) {
  std::string content;
  while (content.size() < size)
    content += content.size() % 10 < 8 ? 'a' : (content.size() % 10 == 8 ? '\r' : '\n');
  return content;
}

TEST_F(TextReaderTest, OneHostReadPerBlockAndOneThatFindsNothing) {
  struct Case {
    std::string content;
    int reads;
  };
  std::string end_in_first_block = lines_of_size(100) + "\x1a" + lines_of_size(900);
  const Case kCases[] = {
      {"", 1},
      {lines_of_size(511), 2},
      {lines_of_size(512), 2},
      {lines_of_size(513), 3},
      {lines_of_size(1030), 4},
      {end_in_first_block, 1},  // 0x1A ends the data: no further read
  };
  for (const Case& c : kCases) {
    fault::reset();
    dir_.write("F.TXT", c.content);
    open_for_reading(name_of("F.TXT"), 1);
    int before = fault::calls(fault::Op::read);
    EXPECT_EQ(before, 0) << "the open reads nothing";
    read_all(1);
    EXPECT_EQ(fault::calls(fault::Op::read) - before, c.reads) << c.content.size() << " bytes";
    // Further end tests ask the host nothing more.
    EXPECT_TRUE(at_end(1));
    EXPECT_EQ(fault::calls(fault::Op::read) - before, c.reads);
    close_read_file(1);
  }
}

TEST_F(TextReaderTest, ALineAcrossBlockBoundariesArrivesWhole) {
  std::string line(1300, 'q');
  line[511] = '\n';  // an LF at the end of the first block, a CR behind it
  line[512] = '\r';
  dir_.write("F.TXT", line + "\r\nend\r\n");
  open_for_reading(name_of("F.TXT"), 1);
  EXPECT_EQ(read_all(1), (std::vector<std::string>{line, "end"}));
  close_read_file(1);
}

TEST_F(TextReaderTest, CrAtTheEndOfABlockThenLfInTheNext) {
  std::string first(511, 'x');
  dir_.write("F.TXT", first + "\r\nsecond\r\n");
  open_for_reading(name_of("F.TXT"), 1);
  EXPECT_EQ(read_all(1), (std::vector<std::string>{first, "second"}));
  close_read_file(1);
}

// The line rules one byte at a time, as plainly as they can be put: the
// model the reader must agree with, whatever the block boundaries.
std::vector<std::string> model_lines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  std::size_t end = content.find('\x1a');
  if (end == std::string::npos) end = content.size();
  while (at < end) {
    std::string line;
    bool after_lf = false;
    while (at < end) {
      char byte = content[at++];
      if (byte == '\r' && !after_lf) {
        if (at < end && content[at] == '\n') ++at;
        break;
      }
      if (byte == '\0') {
        after_lf = false;
        continue;
      }
      line += byte;
      after_lf = byte == '\n';
    }
    lines.push_back(line);
  }
  return lines;
}

TEST_F(TextReaderTest, AgreesWithTheLineRulesAcrossBlockBoundaries) {
  const char kAlphabet[] = {'a', 'b', '\r', '\n', '\0', '\r', '\n', 'c'};
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 300; ++round) {
    std::size_t length = 500 + next() % 600;
    std::string content;
    for (std::size_t i = 0; i < length; ++i) {
      // Mostly long runs of content, now and then a special byte.
      content += next() % 4 == 0 ? kAlphabet[next() % 8] : static_cast<char>('d' + next() % 20);
    }
    if (round % 10 == 9) content[next() % length] = '\x1a';
    fault::reset();
    dir_.write("F.TXT", content);
    open_for_reading(name_of("F.TXT"), 1);
    EXPECT_EQ(read_all(1), model_lines(content)) << "round " << round;
    close_read_file(1);
  }
}

TEST_F(TextReaderTest, EveryLineEndAtEveryPlaceOfABlockBoundary) {
  const std::string kEnds[] = {"\r\n",   "\r",     "\n\r",   "\n\r\r", "\r\r\n",
                               "\0\r\n", "\n\0\r", "\r\x1a", "\x1a"};
  for (const std::string& line_end : kEnds) {
    for (std::size_t before = 505; before <= 513; ++before) {
      std::string content = std::string(before, 'p') + line_end + "next\r\n";
      fault::reset();
      dir_.write("F.TXT", content);
      open_for_reading(name_of("F.TXT"), 1);
      EXPECT_EQ(read_all(1), model_lines(content)) << before << " bytes before the line end";
      close_read_file(1);
    }
  }
}

// What a file left in the record's buffer never reaches the next file read
// under the same number.
TEST_F(TextReaderTest, ANewOpenStartsWithAnEmptyBuffer) {
  dir_.write("FULL.TXT", std::string(600, 'x'));
  dir_.write("EMPTY.TXT", "");
  dir_.write("SHORT.TXT", "ab");
  open_for_reading(name_of("FULL.TXT"), 1);
  EXPECT_FALSE(at_end(1));  // the buffer now holds 512 bytes of x
  close_read_file(1);
  open_for_reading(name_of("SHORT.TXT"), 1);
  EXPECT_EQ(read_line(1), "ab");
  close_read_file(1);
  open_for_reading(name_of("FULL.TXT"), 1);
  EXPECT_FALSE(at_end(1));
  close_read_file(1);
  open_for_reading(name_of("EMPTY.TXT"), 1);
  EXPECT_EQ(exit_status_of([] { read_line(1); }), 62);
}

TEST_F(TextReaderTest, StatesOfAFileNumber) {
  dir_.write("F.TXT", "only\r\n");
  // Free: end test and read are 52, close does nothing.
  EXPECT_EQ(exit_status_of([] { at_end(1); }), 52);
  fault::reset();
  EXPECT_EQ(exit_status_of([] { read_line(1); }), 52);
  fault::reset();
  close_read_file(1);
  close_read_file(0);
  close_read_file(300);
  EXPECT_EQ(fault::calls(fault::Op::close), 0);
  // Open: a second open is 55; the first stays open.
  open_for_reading(name_of("F.TXT"), 1);
  EXPECT_EQ(exit_status_of([&] { open_for_reading(name_of("F.TXT"), 1); }), 55);
  EXPECT_EQ(fault::calls(fault::Op::open), 1) << "55 asks the host nothing";
  fault::reset();
  // After the termination steps every number is free again.
  EXPECT_EQ(file_mode(1), FileMode::free);
  open_for_reading(name_of("F.TXT"), 1);
  EXPECT_FALSE(at_end(1));
  EXPECT_EQ(read_line(1), "only");
  // Open at end: true, and a read is 62.
  EXPECT_TRUE(at_end(1));
  EXPECT_TRUE(at_end(1));
  EXPECT_EQ(exit_status_of([] { read_line(1); }), 62);
  EXPECT_EQ(file_mode(1), FileMode::free);
  EXPECT_EQ(text_store::live_total(), 0u) << "the record's charge is released";
}

TEST_F(TextReaderTest, FileNumbersOutsideOneTo255Are52) {
  dir_.write("F.TXT", "x\r\n");
  for (int number : {0, -1, 256, 1000}) {
    fault::reset();
    EXPECT_EQ(exit_status_of([&] { open_for_reading(name_of("F.TXT"), number); }), 52) << number;
    EXPECT_EQ(fault::calls(fault::Op::open), 0);
  }
  fault::reset();
  open_for_reading(name_of("F.TXT"), 255);
  EXPECT_EQ(read_line(255), "x");
  close_read_file(255);
}

TEST_F(TextReaderTest, ReadingWithoutTheEndTestPastTheEndIs62) {
  dir_.write("F.TXT", "a\r\n");
  open_for_reading(name_of("F.TXT"), 1);
  EXPECT_EQ(read_line(1), "a");
  EXPECT_EQ(exit_status_of([] { read_line(1); }), 62);
  EXPECT_NE(fault::console_output().find("Eingabe nach Dateiende"), std::string::npos);
}

// A line grows in steps of 255 bytes, each step a new text beside the old
// one, so a long line needs room for nearly twice its length; one of more
// than 32766 bytes never fits.
TEST_F(TextReaderTest, LongLinesFitUntilTheStoreIsFull) {
  for (std::size_t length : {std::size_t{20000}, std::size_t{32767}, std::size_t{40000}}) {
    fault::reset();
    dir_.write("F.TXT", std::string(length, 'L') + "\r\n");
    open_for_reading(name_of("F.TXT"), 1);
    if (length == 20000) {
      EXPECT_EQ(read_line(1).size(), length);
      close_read_file(1);
    } else {
      EXPECT_EQ(exit_status_of([] { read_line(1); }), 14) << length;
    }
    EXPECT_EQ(text_store::live_total(), 0u);
  }
}

// A line may use up at most 1 MiB of the file without ending, NULs (which
// are dropped) counted: one more byte is 14, so that an endless stream of
// NULs ends the run instead of never ending.  The line end is not counted.
TEST_F(TextReaderTest, ALineThatUsesUpMoreThanOneMebibyteIs14) {
  constexpr std::size_t kBound = 1024 * 1024;
  struct Case {
    std::string content;
    int status;  // of reading every line; 0: the lines arrive
  };
  const std::string kNuls(kBound - 3, '\0');
  const Case kCases[] = {
      {"ab" + kNuls + "c\r\nnext\r\n", 0},  // exactly the bound, then CR LF
      {"ab" + kNuls + "c", 0},              // exactly the bound, then the end
      {"ab" + kNuls + "cd\r\n", 14},        // one byte more
      {kNuls + std::string(4, '\0'), 14},   // NULs only, one more than the bound
  };
  for (const Case& c : kCases) {
    fault::reset();
    dir_.write("F.TXT", c.content);
    open_for_reading(name_of("F.TXT"), 1);
    if (c.status == 0) {
      EXPECT_EQ(read_all(1).at(0), "abc") << c.content.size() << " bytes";
      close_read_file(1);
    } else {
      EXPECT_EQ(exit_status_of([&] { read_all(1); }), c.status) << c.content.size() << " bytes";
    }
    EXPECT_EQ(file_mode(1), FileMode::free);
    EXPECT_EQ(text_store::live_total(), 0u);
  }
}

TEST_F(TextReaderTest, NoRoomForTheFileRecordIs7AndNothingStaysOpen) {
  dir_.write("F.TXT", "x\r\n");
  Text name = name_of("F.TXT");
  // Fill the store until a file record no longer fits.
  std::vector<Text> filler;
  while (text_store::room_left() >= text_store::kFileRecordCharge) {
    filler.push_back(make_text(std::min<std::size_t>(4000, text_store::room_left() - 2)));
  }
  ASSERT_LT(text_store::room_left(), text_store::kFileRecordCharge);
  EXPECT_EQ(exit_status_of([&] { open_for_reading(name, 1); }), 7);
  EXPECT_EQ(fault::calls(fault::Op::open), 1);
  EXPECT_EQ(fault::calls(fault::Op::close), 1) << "the handle is closed again";
  EXPECT_EQ(file_mode(1), FileMode::free);
}

// Failures of the host during a read or a close: never retried, the file is
// closed by the termination steps.
TEST_F(TextReaderTest, HostFailuresOfReadAndClose) {
  struct Case {
    fault::Op op;
    int error;
    int status;
  };
  const Case kCases[] = {
      {fault::Op::read, EIO, 57},                                        // the device fails
      {fault::Op::read, EACCES, 75},                                     // refused on a disk file
      {fault::Op::read, EISDIR, 75},      {fault::Op::read, EBUSY, 70},  // held by another process
#ifndef _WIN32                             // errno values that only POSIX has
      {fault::Op::read, EAGAIN, 71},       // nothing has come yet: no wait
      {fault::Op::read, ENOMEDIUM, 71},    // the drive is not ready
      {fault::Op::read, EMEDIUMTYPE, 72},  // the medium is not recognised
#endif
      {fault::Op::read, EBADF, 75},  // any other failure on a disk file
      {fault::Op::close, EIO, 57},        {fault::Op::close, EBADF, 75},
  };
  dir_.write("F.TXT", "a\r\nb\r\n");
  for (const Case& c : kCases) {
    fault::reset();
    open_for_reading(name_of("F.TXT"), 1);
    fault::fail(c.op, 1, c.error);
    int status = exit_status_of([&] {
      while (!at_end(1)) read_line(1);
      close_read_file(1);
    });
    EXPECT_EQ(status, c.status) << "errno " << c.error;
    EXPECT_EQ(fault::calls(fault::Op::read), c.op == fault::Op::read ? 1 : 2) << "no retry";
    EXPECT_EQ(file_mode(1), FileMode::free);
    EXPECT_EQ(fault::calls(fault::Op::close), 1) << "closed exactly once";
  }
}

#ifndef _WIN32  // Win32 calls are not interrupted
TEST_F(TextReaderTest, AnInterruptedReadIsAskedAgain) {
  dir_.write("F.TXT", "a\r\n");
  open_for_reading(name_of("F.TXT"), 1);
  fault::fail(fault::Op::read, 1, EINTR);
  EXPECT_EQ(read_line(1), "a");
  close_read_file(1);
}
#endif

// A failing close after a report does not report again.
TEST_F(TextReaderTest, TheClosingAfterAReportReportsNothingMore) {
  dir_.write("F.TXT", "a\r\n");
  open_for_reading(name_of("F.TXT"), 1);
  fault::fail(fault::Op::close, 1, EIO);
  EXPECT_EQ(exit_status_of([] {
              read_line(1);
              read_line(1);
            }),
            62);
  std::string output = fault::console_output();
  EXPECT_EQ(output.find("Ger"), std::string::npos) << output;
  EXPECT_EQ(fault::calls(fault::Op::close), 1);
}

}  // namespace
