#pragma once
// The bulletin: one text without CR or LF that paints an 80 x 23 colour
// screen on an ANSI terminal wrapping at column 80 (at once or on the next
// printable byte, both give the same screen).  It is the concatenation of 23
// segments:
//
//    1      logo row 1 (a space, ESC[40m, ESC[2J, then the art)
//    2, 3   logo rows 2 and 3
//    4      frame top
//    5      caption row (Name / Points / Rang and the notice)
//    6      inner box top          7      winner 1        8   inner box bottom
//    9      inner box top     10 to 18    winners 2 to 10 19   inner box bottom
//   20      inner box top         21      credits row    22   inner box bottom
//   23      frame bottom
//
// Making the bulletin takes two steps, so that the bulletin file can be
// opened between them: make_segments() makes each segment as a text value of
// its own, and compose_bulletin() joins them in order.  The whole bulletin
// is about 2.8 kB; while it is joined the segments, the two halves (segments
// 1 to 10 and 11 to 23) and the final text are alive at once: with the ten
// winner rows about 9 kB of the text store at the peak.  Either step ends
// the run with error 14 when the store has no room.
#include <cstddef>

#include "bulletin/winner_row.h"
#include "text/text.h"
#include "text/where.h"

inline constexpr std::size_t kWinnerRowCount = 10;
inline constexpr std::size_t kSegmentCount = 23;

struct Segments {
  Text segment[kSegmentCount];
};

// The 23 segments: the constant ones copied from their constant bytes, each
// winner segment its row prefix, the row's name, points and rank fields and
// its row suffix.  `rows[0]` is the first winner.  Error 14 when the store
// has no room, reported at the line that makes the segment.
Segments make_segments(const WinnerRow (&rows)[kWinnerRowCount]);

// Segments 1 to 23 joined in order: the bulletin text, without the CR LF that
// ends its line in the file.  Error 14 when the store has no room, reported
// at the line of the join that found none.
Text compose_bulletin(const Segments& segments);
