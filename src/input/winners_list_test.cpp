// The winners list: the end test before every read, over whole files.
#include "input/winners_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_numbers.h"
#include "support/exit_status.h"
#include "support/scratch_dir.h"
#include "text/text_store.h"

namespace {

using Lines = std::vector<std::string>;

// Every test gets a fresh fixture with its own scratch directory, and the host call counters start
// at zero, so a read count covers that test alone.
class WinnersListTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }

  // The lines that reading `content` as WINNERS.ZRV gives.
  Lines lines_of(const std::string& content) {
    dir_.write("WINNERS.ZRV", content);
    // read_winners_list opens a bare file name, so the scratch directory has to be the current one
    // while it runs.
    scratch::WorkingDirectory here(dir_.path());
    WinnersList list;
    read_winners_list(list);
    Lines lines;
    // Going by count keeps an empty line that was read apart from a line that is not there:
    // "a\r\n\r\n" gives two entries, the second empty.
    for (std::size_t k = 1; k <= list.count; ++k) {
      lines.emplace_back(winners_line(list, k).view());
    }
    // A number left open would make the next case's open end with 55.
    EXPECT_EQ(file_mode(1), FileMode::free) << "the file is closed";
    return lines;
  }

  scratch::Dir dir_;
};

struct Case {
  const char* what;
  std::string content;
  Lines lines;
};

// The braces make kNul a string of one NUL byte; built from the literal "\0" it would be empty.
// kEnd is joined with + because in "\x1ac" the c would count as a further hex digit.
const std::string kCr = "\r", kLf = "\n", kNul{'\0'}, kEnd = "\x1a";

TEST_F(WinnersListTest, LinesOfWholeFiles) {
  // In "a\n\r\rb" the first CR stands right behind an LF and is content, while the second stands
  // behind a CR and ends the line. A dropped NUL also cancels the effect of an LF, so in "a\n",
  // NUL, CR the CR ends the line.
  const Case kCases[] = {
      {"empty", "", {}},
      {"only the end-of-data byte", kEnd, {}},
      {"CR LF after each line", "a\r\nb\r\n", {"a", "b"}},
      {"no line end at the end", "a\r\nb", {"a", "b"}},
      {"an empty line at the end", "a\r\n\r\n", {"a", ""}},
      {"a lone CR ends the last line", "a\r", {"a"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"LF alone is content", "a\nb\n", {"a\nb\n"}},
      {"LF CR is content", "a\n\rb\r\n", {"a\n\rb"}},
      {"LF CR CR", "a\n\r\rb\r\n", {"a\n\r", "b"}},
      {"CR LF LF", "a\r\n\nb\r\n", {"a", "\nb"}},
      {"NUL after LF", "a\n" + kNul + "\rb", {"a\n", "b"}},
      {"data ends at 0x1A", "a\r\nb" + kEnd + "c\r\n", {"a", "b"}},
      {"0x1A behind the last line", "a\r\n" + kEnd, {"a"}},
      {"NUL dropped inside a line", "a" + kNul + "b\r\n", {"ab"}},
      {"NUL then CR LF", kNul + "\r\n", {""}},
      {"only NUL", kNul, {""}},
      {"other bytes pass unchanged", "\x80\xff\x09\x07\r\n", {"\x80\xff\x09\x07"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(lines_of(c.content), c.lines) << c.what;
  }
}

TEST_F(WinnersListTest, LineBeyondTheLastIsEmpty) {
  dir_.write("WINNERS.ZRV", "100\r\nAnna\r\n7\r\n");
  scratch::WorkingDirectory here(dir_.path());
  WinnersList list;
  read_winners_list(list);
  EXPECT_EQ(list.count, 3u);
  EXPECT_EQ(winners_line(list, 1), "100");
  EXPECT_EQ(winners_line(list, 3), "7");
  EXPECT_TRUE(winners_line(list, 4).empty());
  EXPECT_TRUE(winners_line(list, 20).empty());
  EXPECT_TRUE(winners_line(list, 0).empty());
}

TEST_F(WinnersListTest, LinesLongerThanTheStagingAreaArriveWhole) {
  // The lengths lie one below, at and one above the 255-byte step in which a line grows; 3000
  // needs twelve steps and crosses several blocks.
  const std::string kLengths[] = {std::string(254, 'x'), std::string(255, 'y'),
                                  std::string(256, 'z'), std::string(3000, 'w')};
  std::string content;
  Lines expected;
  for (const std::string& line : kLengths) {
    content += line + "\r\n";
    expected.push_back(line);
  }
  EXPECT_EQ(lines_of(content), expected);
}

// Reading stops behind line 20: no read beyond the block that holds its
// line end (an LF behind a CR at the end of a block is in the next one), and
// none that finds nothing.  Lines 1 to 19 take 3 bytes each, 57 in all.
TEST_F(WinnersListTest, ReadingStopsBehindLineTwenty) {
  struct Case {
    const char* what;
    std::size_t line_20;  // its length
    int reads;
  };
  const Case kCases[] = {
      {"line 20 ends inside the first block", 10, 1},
      {"its CR LF ends the first block", 510 - 57, 1},
      {"its CR ends the first block, its LF opens the second", 511 - 57, 2},
      {"line 20 ends in the third block", 1000, 3},
  };
  for (const Case& c : kCases) {
    // SetUp runs once for the whole test, so each case has to clear the read count itself.
    fault::reset();
    std::string content;
    for (int i = 1; i <= 19; ++i) content += "a\r\n";
    content += std::string(c.line_20, 'z') + "\r\n";
    content += "21\r\n" + std::string(5000, 'y') + "\r\n";
    Lines lines = lines_of(content);
    // An assertion that stops the test, since lines[19] is used next.
    ASSERT_EQ(lines.size(), 20u) << c.what;
    EXPECT_EQ(lines[19], std::string(c.line_20, 'z')) << c.what;
    EXPECT_EQ(fault::calls(fault::Op::read), c.reads) << c.what;
  }
}

// The twelfth block is the last one needed: eleven hold 5632 bytes, less than the 6071 of the
// first 20 lines, and twelve hold 6144.
TEST_F(WinnersListTest, AFileOfAnyLengthNeverFillsTheStore) {
  // 20 000 lines of 300 bytes, 6 MB: only the first 20 are kept.
  std::string content;
  for (int i = 1; i <= 20000; ++i) content += std::to_string(i) + std::string(300, 'n') + "\r\n";
  dir_.write("WINNERS.ZRV", content);
  scratch::WorkingDirectory here(dir_.path());
  WinnersList list;
  read_winners_list(list);
  EXPECT_EQ(list.count, 20u);
  EXPECT_EQ(winners_line(list, 20), "20" + std::string(300, 'n'));
  EXPECT_TRUE(winners_line(list, 21).empty());
  // Lines 1 to 9 take 303 bytes, lines 10 to 20 take 304: 6071 bytes.
  EXPECT_EQ(fault::calls(fault::Op::read), 12);
  EXPECT_EQ(file_mode(1), FileMode::free);
}

TEST_F(WinnersListTest, AMissingFileIs53) {
  scratch::WorkingDirectory here(dir_.path());
  WinnersList list;
  EXPECT_EQ(exit_status_of([&] { read_winners_list(list); }), 53);
}

TEST_F(WinnersListTest, LongLinesThatDoNotFitTheStoreAre14AndTheFileIsClosed) {
  // 20 lines of 3000 bytes need 60 kB.
  std::string content;
  for (int i = 0; i < 20; ++i) content += std::string(3000, 'n') + "\r\n";
  dir_.write("WINNERS.ZRV", content);
  scratch::WorkingDirectory here(dir_.path());
  {
    // The inner scope destroys the list, and with it the lines stored before the failure, ahead of
    // the check that nothing is live in the store.
    WinnersList list;
    EXPECT_EQ(exit_status_of([&] { read_winners_list(list); }), 14);
  }
  // The close at the end of read_winners_list is not reached when a read ends the run; the
  // termination steps free the number.
  EXPECT_EQ(file_mode(1), FileMode::free);
  EXPECT_EQ(text_store::live_total(), 0u);
}

}  // namespace
