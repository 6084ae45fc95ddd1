#pragma once
// A winner row: the three fixed-width fields of one line of the bulletin's
// table, 74 bytes in all, for screen columns 3 to 76.
//
//   name    17 bytes: the name with 20 spaces appended, cut after byte 17
//   points   5 bytes: two spaces, then the points with 20 spaces appended,
//                     cut after byte 3 (so "1234" shows as "123")
//   rank    52 bytes: one space, then the rank with 70 spaces appended, cut
//                     after byte 51
//
// Bytes are copied as they are: nothing is trimmed or translated, and control
// bytes count as one column each.
#include <cstddef>

#include "text/text.h"
#include "text/where.h"

inline constexpr std::size_t kNameFieldWidth = 17;
inline constexpr std::size_t kPointsFieldWidth = 5;
inline constexpr std::size_t kRankFieldWidth = 52;
inline constexpr std::size_t kWinnerRowWidth =
    kNameFieldWidth + kPointsFieldWidth + kRankFieldWidth;

struct WinnerRow {
  Text name;
  Text points;
  Text rank;
};

// The fields for one winner: `rank` is the current rank as the rank lookup
// for this winner's points left it.  Error 14 when the store has no room,
// reported at the line that makes the field.
WinnerRow make_winner_row(const Text& name, const Text& points, const Text& rank);
