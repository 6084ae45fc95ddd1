#pragma once
// The rank table: 201 keys "0" to "200", each naming one of 51 military rank
// titles from "Civilian" to "35 Star General" with 35 asterisks.
//
// A rank lookup looks for the key equal to the points text, by exact text
// equality (same length, same bytes): nothing is trimmed, so " 50", "050",
// "+50" and "50.0" match no key.  Every line of the table is compared,
// highest keys first, with no early exit.  On a match the current rank
// becomes a copy of the key's title; when nothing matches it keeps the value
// it had, so the current rank carries over from one winner to the next (it
// starts empty).
#include <cstddef>
#include <string_view>

#include "text/text.h"
#include "text/where.h"

// Sets `current_rank` to the title of the key equal to `points`, or leaves it
// unchanged.  Error 14 when the store has no room for the title.
void rank_lookup(const Text& points, Text& current_rank, Where where = Where::current());

// One line of the table: every decimal key from `lowest` to `highest`
// (both included) leads to `title`.
struct RankRange {
  int lowest;
  int highest;
  std::string_view title;
};

inline constexpr std::size_t kRankRangeCount = 51;
inline constexpr std::size_t kRankKeyCount = 201;

// The table, highest keys first.
extern const RankRange kRankRanges[kRankRangeCount];
