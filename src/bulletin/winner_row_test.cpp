/*
 * Checks `make_winner_row` on its own, without the frame around it: first the exact bytes of the
 * three fields for a table of inputs, then what a row charges to the text store, and last how it
 * fails when the store is full. The inputs are made as texts with `text_of` and the fields
 * compared as plain bytes.
 */
#include "bulletin/winner_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/exit_status.h"
#include "text/text_store.h"

namespace {

// Clears the recorded fault state first, so that console output from an earlier test cannot
// satisfy a later check.
class WinnerRowTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }
};

std::string spaces(std::size_t n) { return std::string(n, ' '); }

// Three inputs, then the three fields expected from them, each with its padding and leading
// spaces.
struct RowCase {
  const char* what;
  std::string name, points, rank;
  std::string name_field, points_field, rank_field;
};

TEST_F(WinnerRowTest, FieldsAreCutOrFilledToTheirWidths) {
  // 16 bytes and 35 stars make 51, the most that fits after the leading space of the 52-byte rank
  // field.
  const std::string longest = "35 Star General " + std::string(35, '*');
  const RowCase cases[] = {
      {"short fields", "Bob", "57", "Major", "Bob" + spaces(14), "  57 ", " Major" + spaces(46)},
      {"name of 30 bytes", "abcdefghijklmnopqrstuvwxyz0123", "1", "Civilian", "abcdefghijklmnopq",
       "  1  ", " Civilian" + spaces(43)},
      {"name of exactly 17 bytes", "seventeen bytes!!", "200", longest, "seventeen bytes!!",
       "  200", " " + longest},
      {"points of four bytes", "Ann", "1234", "", "Ann" + spaces(14), "  123", spaces(52)},
      {"beyond the end of the list", "", "", "Captain", spaces(17), spaces(5),
       " Captain" + spaces(44)},
      {"nothing at all", "", "", "", spaces(17), spaces(5), spaces(52)},
      {"control bytes copied", "\x1b[5mX\tY", "\t9", "\x1b", "\x1b[5mX\tY" + spaces(10), "  \t9 ",
       " \x1b" + spaces(50)},
      {"code page 437 bytes", "J\x81rgen Gro\xE1", "\xFF\x84", "Major",
       "J\x81rgen Gro\xE1" + spaces(6), "  \xFF\x84 ", " Major" + spaces(46)},
      {"spaces kept as they are", " Bob ", " 5", "Major ", " Bob " + spaces(12), "   5 ",
       " Major " + spaces(45)},
      {"rank longer than the field", "x", "x", std::string(60, 'r'), "x" + spaces(16), "  x  ",
       " " + std::string(51, 'r')},
  };
  for (const RowCase& c : cases) {
    WinnerRow row = make_winner_row(text_of(c.name), text_of(c.points), text_of(c.rank));
    EXPECT_EQ(row.name.view(), c.name_field) << c.what;
    EXPECT_EQ(row.points.view(), c.points_field) << c.what;
    EXPECT_EQ(row.rank.view(), c.rank_field) << c.what;
    // Holds for every case, however short or long its inputs: 17 + 5 + 52 = 74.
    EXPECT_EQ(row.name.size() + row.points.size() + row.rank.size(), kWinnerRowWidth) << c.what;
  }
}

TEST_F(WinnerRowTest, TakesOnlyItsFieldsFromTheStore) {
  Text name = text_of("Bob");
  Text points = text_of("57");
  Text rank = text_of("Major");
  std::size_t before = text_store::live_total();
  {
    WinnerRow row = make_winner_row(name, points, rank);
    // Texts made on the way, such as the cut text before its leading spaces are added, must be
    // released by the time the row is returned.
    EXPECT_EQ(text_store::live_total() - before,
              text_store::charge_for(17) + text_store::charge_for(5) + text_store::charge_for(52));
  }
  EXPECT_EQ(text_store::live_total(), before);
  EXPECT_EQ(rank.view(), "Major");  // the inputs are left as they were
}

TEST_F(WinnerRowTest, FullStoreIsErrorFourteen) {
  Text name = text_of("Bob");
  Text points = text_of("57");
  Text rank = text_of("Major");
  std::vector<Text> held;
  while (text_store::room_left() >= 1002) held.push_back(text_of(std::string(1000, 'x')));
  while (text_store::room_left() >= 60) held.push_back(text_of("x"));
  // The fillers leave fewer than 60 bytes free, while the three fields need at least 74, so one of
  // them must fail.
  EXPECT_EQ(exit_status_of([&] { make_winner_row(name, points, rank); }), 14);
  EXPECT_NE(fault::console_output().find("Platz f\x81r Zeichenkette nicht ausreichend"),
            std::string::npos);
}

}  // namespace
