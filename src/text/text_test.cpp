/*
 * Tests text values together with the store behind them: contents, equality, joining, padding, and
 * what each value is charged. The store is shared by the whole process, so the fixture compares
 * the live total before and after each test. Tests that need a full store keep their texts in a
 * vector, which holds the charges until it goes out of scope. Errors that end a run are observed
 * as an exit status.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/exit_status.h"
#include "text/text_store.h"

namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }
  // The texts are locals of the test body and are destroyed before this runs, so a difference
  // means that a charge was not given back.
  void TearDown() override { EXPECT_EQ(text_store::live_total(), live_before_); }
  std::size_t live_before_ = text_store::live_total();
};

TEST_F(TextTest, HoldsEveryByteValue) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  Text text = text_of(all);
  EXPECT_EQ(text.size(), 256u);
  EXPECT_EQ(text.view(), all);
}

TEST_F(TextTest, EqualityIsExactLengthAndBytes) {
  EXPECT_TRUE(text_of("50") == text_of("50"));
  EXPECT_FALSE(text_of("50") == text_of("50 "));
  EXPECT_FALSE(text_of("abc") == text_of("ABC"));
  // The explicit length is needed to keep the zero byte; the string would otherwise end before it.
  EXPECT_FALSE(text_of(std::string("a\0", 2)) == text_of("a"));
  EXPECT_TRUE(Text() == text_of(""));
}

TEST_F(TextTest, JoinKeepsOrderAndCopies) {
  Text left = text_of("Name");
  Text right = text_of(" Points");
  Text joined = join(left, right);
  EXPECT_EQ(joined.view(), "Name Points");
  EXPECT_EQ(left.view(), "Name");
  EXPECT_EQ(join(Text(), Text()).size(), 0u);
  EXPECT_EQ(join(Text(), "x").view(), "x");
}

TEST_F(TextTest, JoinUpTo32767BytesAndErrorFiveBeyond) {
  Text big = text_of(std::string(20000, 'a'));
  Text exactly = join(big, std::string(Text::kMaxLength - 20000, 'b'));
  EXPECT_EQ(exactly.size(), 32767u);
  // Gives the result's room back at once. Together with `big` it was charged 32770 + 20002 = 52772
  // of the 53248 bytes.
  exactly = Text();
  int status = exit_status_of([&] { join(big, std::string(Text::kMaxLength - 20000 + 1, 'b')); });
  EXPECT_EQ(status, 5);
  // The first 30 bytes stop short of the location, which changes with the line of the call.
  EXPECT_EQ(fault::console_output().substr(0, 30),
            report_without_location("Unzul\x84ssiger Funktionsaufruf").substr(0, 30));
}

struct PadCase {
  std::string text;
  std::size_t spaces;
  std::size_t keep;
  std::string expected;
};

TEST_F(TextTest, PadAndCut) {
  const PadCase cases[] = {
      {"Bob", 20, 17, "Bob              "},
      {"", 20, 3, "   "},
      {"abcdefghijklmnopqrstuvwxyz01234", 20, 17, "abcdefghijklmnopq"},
      {"exactly17bytes!!!", 20, 17, "exactly17bytes!!!"},
      {"ab", 2, 10, "ab  "},  // keeping more than there is adds nothing
      {"ab", 0, 0, ""},
      {"\x1b\t\xff", 1, 3, "\x1b\t\xff"},
  };
  for (const PadCase& c : cases) {
    // The view points into a temporary text, which lives until the comparison is done.
    EXPECT_EQ(pad_and_cut(text_of(c.text), c.spaces, c.keep).view(), c.expected) << c.text;
  }
}

TEST_F(TextTest, ChargesLengthPlusTwoRoundedToEven) {
  EXPECT_EQ(text_store::charge_for(0), 0u);
  EXPECT_EQ(text_store::charge_for(1), 4u);
  // 2 + 2 is already even, while 1 + 2 = 3 is rounded up, so both lengths cost 4.
  EXPECT_EQ(text_store::charge_for(2), 4u);
  EXPECT_EQ(text_store::charge_for(3), 6u);
  EXPECT_EQ(text_store::charge_for(32767), 32770u);
  std::size_t before = text_store::live_total();
  {
    Text a = text_of("abc");
    Text empty = text_of("");
    // The 6 bytes are all for "abc" (3 + 2, rounded up); the empty text adds nothing.
    EXPECT_EQ(text_store::live_total() - before, 6u);
  }
  EXPECT_EQ(text_store::live_total(), before);
}

TEST_F(TextTest, FullStoreIsErrorFourteen) {
  std::vector<Text> held;
  int status = exit_status_of([&] {
    // Each text is charged 1002 bytes, so an empty store takes 53 of them (53106 bytes) and the
    // next one fails. When the vector grows it moves the texts it holds, which registers their new
    // addresses with the store.
    for (;;) held.push_back(text_of(std::string(1000, 'x')));
  });
  EXPECT_EQ(status, 14);
  EXPECT_LE(text_store::live_total(), text_store::kCapacity);
  // Less than one more text's charge is left, so the error did not come early.
  EXPECT_GT(text_store::live_total() + 1002, text_store::kCapacity);
  EXPECT_NE(fault::console_output().find("Platz f\x81r Zeichenkette nicht ausreichend"),
            std::string::npos);
}

TEST_F(TextTest, DroppedSpaceIsReused) {
  // Far more than the capacity passes through the store, never more than a
  // little of it alive at once; the survivors keep their bytes across the
  // compactions this forces.
  Text keep_a = text_of("first survivor");
  std::vector<Text> ring(8);
  for (int round = 0; round < 2000; ++round) {
    // The lengths run from 1 to 2000, about two million bytes in all against a capacity of 53248.
    // Each assignment drops the text stored eight rounds before.
    ring[round % 8] = text_of(std::string(1 + round % 3000, static_cast<char>('a' + round % 26)));
  }
  Text keep_b = join(keep_a, " and second");
  for (int i = 0; i < 8; ++i) {
    // Rounds 1992 to 1999 are the last to fill the eight slots, so their texts are the ones still
    // held.
    int round = 2000 - 8 + i;
    EXPECT_EQ(ring[round % 8].view(),
              std::string(1 + round % 3000, static_cast<char>('a' + round % 26)));
  }
  EXPECT_EQ(keep_a.view(), "first survivor");
  EXPECT_EQ(keep_b.view(), "first survivor and second");
}

TEST_F(TextTest, NearlyFullStoreStillTakesWhatFits) {
  std::vector<Text> held;
  while (text_store::room_left() >= 1002) held.push_back(text_of(std::string(1000, 'x')));
  std::size_t room = text_store::room_left();
  // With 53 texts held the room is 142, so the length is 140 and its charge 142. An odd room would
  // leave one byte over, since charges are even.
  Text last = make_text(room - 2 - (room % 2));  // exactly fills the store
  EXPECT_LE(text_store::room_left(), 1u);
  // Erasing the first element moves each later text down one slot, so this also exercises move
  // assignment on texts that own blocks.
  held.erase(held.begin());  // drop one value: its room comes back
  Text again = text_of(std::string(1000, 'y'));
  EXPECT_EQ(again.view(), std::string(1000, 'y'));
}

TEST_F(TextTest, FileRecordsShareTheStore) {
  std::size_t before = text_store::live_total();
  // The test must stop here on failure: releasing a record that was never charged would take 640
  // bytes too many off the live total.
  ASSERT_TRUE(text_store::reserve_file_record());
  EXPECT_EQ(text_store::live_total() - before, text_store::kFileRecordCharge);
  text_store::release_file_record();
  std::vector<Text> held;
  while (text_store::room_left() >= 1002) held.push_back(text_of(std::string(1000, 'x')));
  // The loop stops with 142 bytes left when the store was empty before, less than the 640 a record
  // needs. Other text sizes could leave enough room for one.
  EXPECT_FALSE(text_store::reserve_file_record());
}

}  // namespace
