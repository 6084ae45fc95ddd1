/*
 * Checks the rank table in two ways: its lines against a scale built here by rule, and the
 * lookup's results for texts that are keys and texts that are not. The lookup tests mostly go
 * through one helper that starts from a chosen rank, so a replaced rank and a kept one can be told
 * apart. The last tests watch the text store, first when it is full and then for room that is not
 * given back.
 */
#include "rank/rank_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/exit_status.h"
#include "text/text_store.h"

namespace {

class RankTableTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }
};

std::string stars(int n) { return std::string(static_cast<std::size_t>(n), '*'); }

std::string star_general(int n) { return std::to_string(n) + " Star General " + stars(n); }

// Owns its title, because star_general builds the string at run time and a view of it would
// outlive it.
struct Expected {
  int lowest;
  int highest;
  std::string title;
};

// The scale as the game defines it, written out apart from the program's own
// table: the uneven top, then four keys per title down to "0".
std::vector<Expected> expected_scale() {
  std::vector<Expected> scale = {
      {200, 200, star_general(35)},
      {196, 199, star_general(34)},
      {193, 195, star_general(33)},
      {188, 192, star_general(32)},
  };
  // From n = 31, keys 184 to 187, down to n = 5, keys 80 to 83; the four lines above do not fit
  // this formula.
  for (int n = 31; n >= 5; --n) scale.push_back({4 * n + 60, 4 * n + 63, star_general(n)});
  const char* const below[] = {
      "General ****",
      "Lieutenant General ***",
      "Major General **",
      "Brigadier General *",
      "Colonel",
      "Lieutenant Colonel",
      "Major",
      "Captain",
      "First Lieutenant",
      "Second Lieutenant",
      "Sergeant Major",
      "Master Sergeant",
      "Sergeant First Class",
      "Staff Sergeant",
      "Sergeant",
      "Corporal",
      "Lance Corporal",
      "Private First Class",
      "Private",
      "Civilian",
  };
  // `key` is the upper end of the next range: 79 gives 76 to 79 for "General ****", and after 19
  // steps of 4 it is 3, which gives 0 to 3 for "Civilian".
  int key = 79;
  for (const char* title : below) {
    scale.push_back({key - 3, key, title});
    key -= 4;
  }
  return scale;
}

// The rank that a lookup of `points` leaves when the current rank was `before`. The result is a
// copy, since the view refers to a Text that ends with this function.
std::string rank_after(const std::string& points, const std::string& before = "") {
  Text current = text_of(before);
  rank_lookup(text_of(points), current);
  return std::string(current.view());
}

TEST_F(RankTableTest, TableIsTheGamesScale) {
  std::vector<Expected> scale = expected_scale();
  // An assertion that stops the test, because the loop indexes `scale` by the table's count.
  ASSERT_EQ(scale.size(), kRankRangeCount);
  for (std::size_t i = 0; i < kRankRangeCount; ++i) {
    EXPECT_EQ(kRankRanges[i].lowest, scale[i].lowest) << i;
    EXPECT_EQ(kRankRanges[i].highest, scale[i].highest) << i;
    EXPECT_EQ(kRankRanges[i].title, scale[i].title) << i;
  }
}

TEST_F(RankTableTest, RangesCoverEveryKeyOnceHighestFirst) {
  // `next` is the key the next line must start from at its upper end. A gap or an overlap breaks
  // the chain, and a last line that ends at 0 leaves it at -1.
  int next = 200;
  std::size_t keys = 0;
  for (const RankRange& range : kRankRanges) {
    EXPECT_EQ(range.highest, next);
    EXPECT_LE(range.lowest, range.highest);
    keys += static_cast<std::size_t>(range.highest - range.lowest + 1);
    next = range.lowest - 1;
  }
  EXPECT_EQ(next, -1);
  EXPECT_EQ(keys, kRankKeyCount);
}

TEST_F(RankTableTest, TitlesFollowTheScaleRules) {
  for (const RankRange& range : kRankRanges) {
    // "Major" is the shortest title with 5 characters; the longest is 16 characters of "35 Star
    // General " and 35 asterisks, 51 in all.
    EXPECT_GE(range.title.size(), 5u);
    EXPECT_LE(range.title.size(), 51u);
    EXPECT_NE(range.title.back(), ' ');
    if (range.lowest < 188) {
      EXPECT_EQ(range.highest - range.lowest, 3) << range.title;
      EXPECT_EQ(range.lowest % 4, 0) << range.title;
    }
  }
  // The uneven top: 1, 4, 3 and 5 keys.
  EXPECT_EQ(kRankRanges[0].highest - kRankRanges[0].lowest + 1, 1);
  EXPECT_EQ(kRankRanges[1].highest - kRankRanges[1].lowest + 1, 4);
  EXPECT_EQ(kRankRanges[2].highest - kRankRanges[2].lowest + 1, 3);
  EXPECT_EQ(kRankRanges[3].highest - kRankRanges[3].lowest + 1, 5);
  // Star generals: N, " Star General ", N asterisks, for N = 35 down to 5.
  for (int n = 35; n >= 5; --n) EXPECT_EQ(kRankRanges[35 - n].title, star_general(n));
  EXPECT_EQ(kRankRanges[0].title.size(), 51u);  // fills the rank field exactly
  // Colonel and below carry no asterisks.
  for (std::size_t i = 35; i < kRankRangeCount; ++i) {
    // Index 35 is Colonel: 31 star generals and four other generals come before it.
    EXPECT_EQ(kRankRanges[i].title.find('*'), std::string_view::npos) << kRankRanges[i].title;
  }
}

TEST_F(RankTableTest, EveryKeyOfEveryRangeGivesItsTitle) {
  for (const Expected& range : expected_scale()) {
    // Rounds down, so 184 to 187 gives 185; for the single key 200 all three probes are the same.
    const int inside = (range.lowest + range.highest) / 2;
    for (int key : {range.lowest, inside, range.highest}) {
      EXPECT_EQ(rank_after(std::to_string(key), "before"), range.title) << key;
    }
  }
  // Starting from an empty rank, a title that is not empty proves that the key matched.
  for (int key = 0; key <= 200; ++key) {
    std::string title = rank_after(std::to_string(key));
    EXPECT_FALSE(title.empty()) << key;
  }
}

TEST_F(RankTableTest, EdgesOfTheScale) {
  // Both sides of each border in the uneven top, then the bottom range with its neighbour, and the
  // border between 79 and 80.
  const struct {
    const char* points;
    std::string title;
  } cases[] = {
      {"200", "35 Star General " + stars(35)},
      {"199", star_general(34)},
      {"196", star_general(34)},
      {"195", star_general(33)},
      {"193", star_general(33)},
      {"192", star_general(32)},
      {"188", star_general(32)},
      {"187", star_general(31)},
      {"0", "Civilian"},
      {"1", "Civilian"},
      {"2", "Civilian"},
      {"3", "Civilian"},
      {"4", "Private"},
      {"79", "General ****"},
      {"80", "5 Star General *****"},
  };
  for (const auto& c : cases) EXPECT_EQ(rank_after(c.points), c.title) << c.points;
}

TEST_F(RankTableTest, TextsThatAreNoKeyLeaveTheRankAlone) {
  // "201" reads as a number but lies in no range; the others fail on length, a leading zero or a
  // character that is no digit. "5O" ends in a letter, and the text with a zero byte needs its
  // length given, or it would stop at "50".
  const std::string unmatched[] = {
      "201",
      "-1",
      "1000",
      "12a",
      "007",
      "",
      "50 ",
      " 50",
      "050",
      "+50",
      "50.0",
      "5O",
      std::string("50\0", 3),
      "2000",
      "00",
      "-0",
      "\t50",
  };
  for (const std::string& points : unmatched) {
    // Both starts are needed: 50 is itself a key of "Captain", so only the empty start shows a
    // text wrongly taken as 50, and only the other shows a rank wrongly cleared.
    EXPECT_EQ(rank_after(points), "") << points;
    EXPECT_EQ(rank_after(points, "Captain"), "Captain") << points;
  }
  EXPECT_EQ(rank_after("50"), "Captain");
}

TEST_F(RankTableTest, CurrentRankCarriesOverBetweenLookups) {
  Text current;
  rank_lookup(text_of("150"), current);
  EXPECT_EQ(current.view(), "22 Star General " + stars(22));
  rank_lookup(text_of(""), current);
  EXPECT_EQ(current.view(), "22 Star General " + stars(22));
  rank_lookup(text_of("3"), current);
  EXPECT_EQ(current.view(), "Civilian");
}

TEST_F(RankTableTest, FirstLookupOnNoKeyLeavesTheRankEmpty) {
  Text current;
  rank_lookup(text_of("1234"), current);
  EXPECT_TRUE(current.empty());
}

TEST_F(RankTableTest, AMatchWithTheStoreFullIsErrorFourteen) {
  // Made before the store is filled, so that the lookup's copy of the title is what runs out of
  // room.
  Text points = text_of("200");
  Text current;
  // Keeps the filler texts alive, large ones first and then single characters, until fewer than 4
  // units of room are left.
  std::vector<Text> held;
  while (text_store::room_left() >= 1002) held.push_back(text_of(std::string(1000, 'x')));
  while (text_store::room_left() >= 4) held.push_back(text_of("x"));
  // A lookup that matches nothing takes no room.
  rank_lookup(text_of(""), current);
  EXPECT_TRUE(current.empty());
  EXPECT_EQ(exit_status_of([&] { rank_lookup(points, current); }), 14);
}

TEST_F(RankTableTest, NoLookupLeavesAnythingInTheStore) {
  std::size_t before = text_store::live_total();
  {
    Text points = text_of("99");
    Text current;
    for (int i = 0; i < 10; ++i) rank_lookup(points, current);
    // Ten matches must cost no more than one: each new title replaces the last, so only `points`
    // and a single title are charged.
    EXPECT_EQ(text_store::live_total() - before,
              text_store::charge_for(points.size()) + text_store::charge_for(current.size()));
  }
  // Both texts ended with the block, so the total must be back where it began.
  EXPECT_EQ(text_store::live_total(), before);
}

}  // namespace
