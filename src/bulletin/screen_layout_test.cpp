/*
 * Builds bulletins from lists of winners and checks them as bytes, as a painted screen and as use
 * of the text store. A list goes through `rows_for`, `make_segments` and `compose_bulletin`, and
 * the result is compared directly or fed to an ANSI screen model that wraps at once or deferred.
 * The bulletin holds no line ends, so a segment one column too long or too short would shift all
 * that follows it; many checks rest on that column count. The last tests exercise the screen model
 * by itself.
 */
#include "bulletin/screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bulletin/bulletin_art.h"
#include "rank/rank_table.h"
#include "support/ansi_screen.h"
#include "support/exit_status.h"
#include "text/text_store.h"

namespace {

using ansi::Screen;
using ansi::Wrap;

// The views may point into temporaries such as `times(77, ...)`. Those live until the full
// expression ends, and the bytes are copied into `all` before that.
std::string cat(std::initializer_list<std::string_view> pieces) {
  std::string all;
  for (std::string_view piece : pieces) all.append(piece);
  return all;
}

std::string times(std::size_t n, char byte) { return std::string(n, byte); }

// The segment bytes as the layout defines them, written out apart from the
// program's own pieces.
const std::string kFrameTop =
    cat({"  \x1b[0;1;30;47m\xDA", times(77, '\xC4'), "\x1b[37m\xBF\x1b[40m"});
// The leading space fills column 80 of the row above. Then come the bar (column 1), a space (2),
// 31 caption bytes (3 to 33), a bracket (34), the 43-column notice (35 to 77), a bracket (78) and
// the bar (79): 80 columns in all.
const std::string kCaption =
    cat({" \x1b[0;1;30;47m\xB3 \x1b[33mName            Points Rang    \x1b[0;30;47m[\x1b[1;5;31m",
         kCaptionNotice, "\x1b[0;30;47m]\x1b[1;37m\xB3\x1b[40m"});
// Bold 37 shows as bright white and bold 30 as dark grey. The switch to 30 comes after the top
// line here but before the bottom line in `kInnerBottom`, which puts the box's light on its top
// and left.
const std::string kInnerTop = cat(
    {" \x1b[0;1;30;47m\xB3\x1b[37m\xC9", times(75, '\xCD'), "\x1b[30m\xBB\x1b[37m\xB3\x1b[40m"});
const std::string kInnerBottom = cat(
    {" \x1b[0;1;30;47m\xB3\x1b[37m\xC8\x1b[30m", times(75, '\xCD'), "\xBC\x1b[37m\xB3\x1b[40m"});
// Six stars, 63 columns of credit and six stars make the 75 columns between the double bars.
const std::string kCredits =
    cat({" \x1b[0;1;30;47m\xB3\x1b[37m\xBA\x1b[0;34;47m**\x1b[1m**\x1b[36m**\x1b[34m", kCredit,
         "\x1b[36m**\x1b[34m**\x1b[0;34;47m**\x1b[1;30m\xBA\x1b[37m\xB3\x1b[40m"});
const std::string kFrameBottom =
    cat({" \x1b[0;1;30;47m\xC0\x1b[37m", times(77, '\xC4'), "\xD9\x1b[40m"});
// The 0 in this prefix drops bold, which gives the first winner plain blue. The other two prefixes
// change just the foreground, so the frame's bold stays on and their rows come out bright.
const std::string kPrefixA = " \x1b[0;1;30;47m\xB3\x1b[37m\xBA\x1b[0;34;47m";
const std::string kPrefixB = " \x1b[0;1;30;47m\xB3\x1b[37m\xBA\x1b[34m";
const std::string kPrefixC = " \x1b[0;1;30;47m\xB3\x1b[37m\xBA\x1b[36m";
// Goes with `kPrefixA`: bold is off by now and 1;30 turns it on again, while after the other
// prefixes a plain 30 is enough. Prefix and suffix paint three columns each around a row's 74
// bytes, 80 together.
const std::string kSuffixA = " \x1b[1;30m\xBA\x1b[37m\xB3\x1b[40m";
const std::string kSuffixB = " \x1b[30m\xBA\x1b[37m\xB3\x1b[40m";

// The points come first, as in the winners file, where `winners_in` reads a points line and then a
// name line.
struct Winner {
  std::string points;
  std::string name;
};

// Wraps the array because a function cannot return a bare array by value.
struct Rows {
  WinnerRow row[kWinnerRowCount];
};

// The driver's steps for ten rows: a rank lookup, then the row.
Rows rows_for(const std::vector<Winner>& winners) {
  Rows rows;
  // One text serves all ten lookups, so a rank that a lookup leaves alone carries over into the
  // next row. The expected table shows it: "1234" gets the rank of "57" before it, and "050" that
  // of "79".
  Text current_rank;
  for (std::size_t r = 0; r < kWinnerRowCount; ++r) {
    // Rows past the end of a short list get empty points and an empty name, but still go through
    // the lookup.
    Winner winner = r < winners.size() ? winners[r] : Winner{};
    Text points = text_of(winner.points);
    rank_lookup(points, current_rank);
    rows.row[r] = make_winner_row(text_of(winner.name), points, current_rank);
  }
  return rows;
}

// Chosen for the edges: a name of 25 bytes that is cut to 17, one of exactly 17, points of four
// digits, a leading zero, and bytes above 0x7F. The order matters, because ranks can carry over
// from the row before.
const std::vector<Winner> kWinners = {
    {"200", "Alexander the Magnificent"},
    {"150", "J\x81rgen Gro\xE1"},
    {"57", "Bob"},
    {"1234", "Seventeen Bytes!!"},
    {"79", "M\x94we"},
    {"050", "Nobody Zero"},
    {"0", "Fresh Recruit"},
    {"188", "Last One In"},
    {"3", "Ninth"},
    {"96", "Tenth"},
};

// The view belongs to a temporary `Text`, so it is copied to a `std::string` in the same
// expression. Rows and segments are released on return, and callers hold nothing from the store.
std::string bulletin_for(const std::vector<Winner>& winners) {
  Rows rows = rows_for(winners);
  Segments segments = make_segments(rows.row);
  return std::string(compose_bulletin(segments).view());
}

Screen rendered(const std::string& bulletin, Wrap wrap) {
  Screen screen(wrap);
  screen.feed(bulletin);
  return screen;
}

// `live_before_` is set when the fixture is constructed, before the test body. `TearDown` runs
// after the body's locals are gone, so a text that is still charged then fails the test.
class ScreenLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }
  void TearDown() override { EXPECT_EQ(text_store::live_total(), live_before_); }
  std::size_t live_before_ = text_store::live_total();
};

TEST_F(ScreenLayoutTest, SegmentsHoldTheirBytes) {
  Rows rows = rows_for(kWinners);
  Segments s = make_segments(rows.row);
  auto row_bytes = [&](std::size_t r) {
    return cat({rows.row[r].name.view(), rows.row[r].points.view(), rows.row[r].rank.view()});
  };
  // The space stands before the clear and is wiped by it, so it takes no column of the painted
  // screen.
  EXPECT_EQ(s.segment[0].view(), cat({" \x1b[40m\x1b[2J", kLogoRow1Art}));
  EXPECT_EQ(s.segment[1].view(), kLogoRow2);
  EXPECT_EQ(s.segment[2].view(), kLogoRow3);
  EXPECT_EQ(s.segment[3].view(), kFrameTop);
  EXPECT_EQ(s.segment[4].view(), kCaption);
  EXPECT_EQ(s.segment[5].view(), kInnerTop);
  EXPECT_EQ(s.segment[6].view(), kPrefixA + row_bytes(0) + kSuffixA);
  EXPECT_EQ(s.segment[7].view(), kInnerBottom);
  EXPECT_EQ(s.segment[8].view(), kInnerTop);
  // Winner 1 has a box of its own in segment 6. The second box opens in segment 8, so row r lands
  // in segment 8 + r: rows 1 to 4 in 9 to 12, rows 5 to 9 in 13 to 17.
  for (std::size_t r = 1; r < 5; ++r) {
    EXPECT_EQ(s.segment[8 + r].view(), kPrefixB + row_bytes(r) + kSuffixB) << "winner " << r + 1;
  }
  for (std::size_t r = 5; r < 10; ++r) {
    EXPECT_EQ(s.segment[8 + r].view(), kPrefixC + row_bytes(r) + kSuffixB) << "winner " << r + 1;
  }
  EXPECT_EQ(s.segment[18].view(), kInnerBottom);
  EXPECT_EQ(s.segment[19].view(), kInnerTop);
  EXPECT_EQ(s.segment[20].view(), kCredits);
  EXPECT_EQ(s.segment[21].view(), kInnerBottom);
  EXPECT_EQ(s.segment[22].view(), kFrameBottom);

  // Composing must add nothing between the segments and keep their order.
  std::string joined;
  for (const Text& segment : s.segment) joined.append(segment.view());
  EXPECT_EQ(compose_bulletin(s).view(), joined);
}

// The escape sequences of `bytes` as (parameters, final byte), and the bytes
// outside them.
struct Scanned {
  std::vector<std::pair<std::string, char>> sequences;
  std::string visible;
};

// For "\x1b[0;1mA" the inner loop stops at index 5, the 'm', which gives ("0;1", 'm'). Setting `i`
// to that index lets the outer loop step past the final byte, so only "A" is visible.
Scanned scan(std::string_view bytes) {
  Scanned scanned;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      scanned.visible.push_back(bytes[i]);
      continue;
    }
    EXPECT_EQ(bytes[i + 1], '[');
    std::size_t end = i + 2;
    while (end < bytes.size() && (bytes[end] == ';' || (bytes[end] >= '0' && bytes[end] <= '9')))
      ++end;
    scanned.sequences.emplace_back(std::string(bytes.substr(i + 2, end - i - 2)), bytes[end]);
    i = end;
  }
  return scanned;
}

TEST_F(ScreenLayoutTest, LogoRowsKeepToTheirColoursAndWidths) {
  const struct {
    std::string_view art;
    std::size_t columns;
    std::vector<std::string> colours;
  } rows[] = {
      {kLogoRow1Art, 78, {"0;1", "0", "1"}},
      {kLogoRow2, 80, {"0;1;36", "0;36", "1"}},
      {kLogoRow3, 80, {"0;1;34", "0;34", "1"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(visible_columns(row.art), row.columns);
    Scanned scanned = scan(row.art);
    std::string last_colour;
    for (const auto& [parameters, final_byte] : scanned.sequences) {
      // A cursor forward must carry one explicit number, so that its width can be read straight
      // from the art.
      if (final_byte == 'C') {
        EXPECT_FALSE(parameters.empty());
        EXPECT_EQ(parameters.find(';'), std::string::npos);
        continue;
      }
      ASSERT_EQ(final_byte, 'm') << parameters;
      EXPECT_NE(std::find(row.colours.begin(), row.colours.end(), parameters), row.colours.end())
          << parameters;
      last_colour = parameters;
    }
    // A sequence that starts with 0 resets the background. None of the listed colours sets one, so
    // the row cannot hand a coloured background on to the next segment.
    EXPECT_EQ(last_colour.substr(0, 1), "0") << "the row must end on a black background";
    for (char byte : scanned.visible) {
      // `char` may be signed: 0xC4 would then compare as -60 and fall outside the range.
      auto b = static_cast<std::uint8_t>(byte);
      EXPECT_TRUE(b == ' ' || (b >= 0xB3 && b <= 0xDA)) << "byte " << int{b};
    }
  }
  // Row 1 of the art is 78 columns wide, so these three spaces paint columns 79 and 80 of the row
  // above and column 1 of the new one. A cursor forward at column 80 would act differently on the
  // two kinds of terminal.
  EXPECT_EQ(kLogoRow2.substr(0, 3), "   ");  // no cursor forward on the last column
  EXPECT_EQ(kLogoRow3.substr(0, 3), "   ");
  // These widths are part of the frame: the notice fills columns 35 to 77, and the credit is 75
  // columns less two groups of six stars.
  EXPECT_EQ(visible_columns(kCaptionNotice), 43u);
  EXPECT_EQ(visible_columns(kCredit), 63u);
  EXPECT_EQ(kCredit.substr(0, 22), "Bulletin Generator by ");
}

TEST_F(ScreenLayoutTest, OnlyColourChangesOutsideTheLogo) {
  Rows rows = rows_for(kWinners);
  Segments s = make_segments(rows.row);
  int clears = 0;
  for (std::size_t i = 0; i < kSegmentCount; ++i) {
    for (const auto& [parameters, final_byte] : scan(s.segment[i].view()).sequences) {
      if (final_byte == 'J') {
        EXPECT_EQ(parameters, "2");
        EXPECT_EQ(i, 0u);
        ++clears;
      } else if (final_byte == 'C') {
        EXPECT_LT(i, 3u) << "cursor forward outside the logo";
      } else {
        EXPECT_EQ(final_byte, 'm') << "segment " << i + 1;
      }
    }
  }
  // A second clear would wipe what is already painted, and no clear would leave the old screen and
  // cursor position in place.
  EXPECT_EQ(clears, 1);
}

// Checks of the painted screen that hold for any winners without control
// bytes or frame characters in their names.
void expect_complete_frame(const Screen& screen) {
  // A failed ASSERT leaves just this helper, not the test that called it. It stands first because
  // the cell checks below count on 23 rows.
  ASSERT_EQ(screen.rows(), 23);
  // The streamed message is evaluated only on failure, so `front()` is not called on an empty
  // list.
  EXPECT_TRUE(screen.problems().empty()) << screen.problems().front();
  EXPECT_EQ(screen.clears(), 1);
  // 23 rows of 80 columns less one. The last cell, row 23 column 80, stays unpainted and the
  // cursor rests on it; one more column would wrap past row 23 on a terminal that wraps at once.
  EXPECT_EQ(screen.columns_since_clear(), 23u * 80u - 1u);
  EXPECT_EQ(screen.forwards_at_margin(), 0);
  EXPECT_EQ(screen.cursor_row(), 23);
  EXPECT_EQ(screen.cursor_column(), 80);
  auto at = [&](int row, int column) { return screen.cell(row, column).byte; };
  // The outer frame.
  EXPECT_EQ(at(4, 1), 0xDA);
  EXPECT_EQ(at(4, 79), 0xBF);
  EXPECT_EQ(at(23, 1), 0xC0);
  EXPECT_EQ(at(23, 79), 0xD9);
  for (int column = 2; column <= 78; ++column) {
    EXPECT_EQ(at(4, column), 0xC4) << column;
    EXPECT_EQ(at(23, column), 0xC4) << column;
  }
  for (int row = 5; row <= 22; ++row) {
    EXPECT_EQ(at(row, 1), 0xB3) << row;
    EXPECT_EQ(at(row, 79), 0xB3) << row;
  }
  // The inner boxes: rows 6 to 8, 9 to 19 and 20 to 22.
  for (auto [top, bottom] : {std::pair{6, 8}, std::pair{9, 19}, std::pair{20, 22}}) {
    EXPECT_EQ(at(top, 2), 0xC9) << top;
    EXPECT_EQ(at(top, 78), 0xBB) << top;
    EXPECT_EQ(at(bottom, 2), 0xC8) << bottom;
    EXPECT_EQ(at(bottom, 78), 0xBC) << bottom;
    for (int column = 3; column <= 77; ++column) {
      EXPECT_EQ(at(top, column), 0xCD);
      EXPECT_EQ(at(bottom, column), 0xCD);
    }
    for (int row = top + 1; row < bottom; ++row) {
      EXPECT_EQ(at(row, 2), 0xBA) << row;
      EXPECT_EQ(at(row, 78), 0xBA) << row;
      // Winner rows end with a space in column 77, after the 74 bytes in columns 3 to 76. In the
      // credits row the stars run up to column 77.
      if (row != 21) {
        EXPECT_EQ(at(row, 77), ' ') << row;
      }
    }
  }
  // Frame characters stand nowhere else on rows 4 to 23.
  for (int row = 4; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      std::uint8_t byte = at(row, column);
      if (byte == 0xB3 || byte == 0xDA || byte == 0xBF || byte == 0xC0 || byte == 0xD9) {
        EXPECT_TRUE(column == 1 || column == 79) << row << "," << column;
      }
      if (byte == 0xBA || byte == 0xC9 || byte == 0xBB || byte == 0xC8 || byte == 0xBC) {
        EXPECT_TRUE(column == 2 || column == 78) << row << "," << column;
      }
    }
  }
  // The caption words stand over their columns.
  std::string caption = screen.row_bytes(5);
  // `row_bytes` gives a string counted from 0, while cells count from 1: index 2 is column 3, and
  // the bracket at index 33 is column 34.
  EXPECT_EQ(caption.substr(2, 31), "Name            Points Rang    ");
  EXPECT_EQ(caption[33], '[');
  EXPECT_EQ(caption.substr(34, 43), kCaptionNotice);
  EXPECT_EQ(caption[77], ']');
  // The credits.
  std::string credits = screen.row_bytes(21);
  // Bytes 2 to 7 are stars, 8 to 70 the credit and 71 to 76 stars again, as 8 + 63 = 71.
  EXPECT_EQ(credits.substr(2, 6), "******");
  EXPECT_EQ(credits.substr(8, 63), kCredit);
  EXPECT_EQ(credits.substr(71, 6), "******");
  // Black in column 80 of rows 1 to 22 and all over the logo rows; the
  // light grey inside of the frame.
  for (int row = 1; row <= 22; ++row) {
    // Segments from the frame's top on end by switching to a black background, and the space that
    // opens the next one paints column 80 with it. Row 23 is left out because nothing follows it.
    EXPECT_EQ(at(row, 80), ' ') << row;
    EXPECT_EQ(screen.cell(row, 80).rendition.background, 0) << row;
  }
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(screen.cell(row, column).rendition.background, 0) << row << "," << column;
      std::uint8_t byte = at(row, column);
      EXPECT_TRUE(byte == ' ' || (byte >= 0xB3 && byte <= 0xDA)) << row << "," << column;
    }
  }
  for (int row = 4; row <= 23; ++row) {
    for (int column = 1; column <= 79; ++column) {
      EXPECT_EQ(screen.cell(row, column).rendition.background, 7) << row << "," << column;
    }
  }
}

TEST_F(ScreenLayoutTest, PaintsTheScreenOnBothKindsOfTerminal) {
  std::string bulletin = bulletin_for(kWinners);
  // Rows change by wrapping at column 80 alone; a line end would add an extra move on one kind of
  // terminal.
  EXPECT_EQ(bulletin.find('\r'), std::string::npos);
  EXPECT_EQ(bulletin.find('\n'), std::string::npos);
  Screen at_once = rendered(bulletin, Wrap::at_once);
  Screen deferred = rendered(bulletin, Wrap::deferred);
  {
    SCOPED_TRACE("wrap at once");
    expect_complete_frame(at_once);
  }
  {
    SCOPED_TRACE("deferred wrap");
    expect_complete_frame(deferred);
  }
  // Both screens are read with the same row numbers below, so their heights must agree first.
  ASSERT_EQ(at_once.rows(), deferred.rows());
  for (int row = 1; row <= at_once.rows(); ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      EXPECT_EQ(at_once.cell(row, column), deferred.cell(row, column)) << row << "," << column;
    }
  }
}

TEST_F(ScreenLayoutTest, WinnersStandUnderTheirCaptions) {
  Screen screen = rendered(bulletin_for(kWinners), Wrap::deferred);
  // The first winner stands alone in the box of rows 6 to 8, the other nine in the box of rows 9
  // to 19.
  const int screen_row[kWinnerRowCount] = {7, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  const struct {
    std::string name;
    std::string digits;
    std::string rank;
  } expected[kWinnerRowCount] = {
      {"Alexander the Mag", "200", "35 Star General " + times(35, '*')},
      {"J\x81rgen Gro\xE1", "150", "22 Star General " + times(22, '*')},
      {"Bob", "57 ", "Lieutenant Colonel"},
      {"Seventeen Bytes!!", "123", "Lieutenant Colonel"},
      {"M\x94we", "79 ", "General ****"},
      {"Nobody Zero", "050", "General ****"},
      {"Fresh Recruit", "0  ", "Civilian"},
      {"Last One In", "188", "32 Star General " + times(32, '*')},
      {"Ninth", "3  ", "Civilian"},
      {"Tenth", "96 ", "9 Star General *********"},
  };
  for (std::size_t r = 0; r < kWinnerRowCount; ++r) {
    std::string row = screen.row_bytes(screen_row[r]);
    // The subtraction is unsigned, so an expected name may have at most 17 bytes and an expected
    // rank at most 51. "35 Star General " with 35 stars is exactly 51.
    std::string name = expected[r].name + times(17 - expected[r].name.size(), ' ');
    std::string rank = expected[r].rank + times(51 - expected[r].rank.size(), ' ');
    // The three fields lie end to end from byte 2: name in 2 to 18, points in 19 to 23 with two
    // leading spaces, rank in 24 to 75 with one.
    EXPECT_EQ(row.substr(2, 17), name) << r;
    EXPECT_EQ(row.substr(19, 2), "  ") << r;
    EXPECT_EQ(row.substr(21, 3), expected[r].digits) << r;  // under "Points"
    EXPECT_EQ(row.substr(24, 1), " ") << r;
    EXPECT_EQ(row.substr(25, 51), rank) << r;  // from the "R" of "Rang"
  }
  std::string caption = screen.row_bytes(5);
  // "Points" covers bytes 18 to 23, so the three digits at 21 to 23 end under its last letter.
  EXPECT_EQ(caption.substr(18, 6), "Points");
  EXPECT_EQ(caption.substr(25, 4), "Rang");
  // Plain blue for the first winner, bright blue for 2 to 5, bright cyan
  // for 6 to 10.
  const struct {
    int row, colour;
    bool bold;
  } colours[] = {{7, 4, false}, {10, 4, true}, {13, 4, true}, {14, 6, true}, {18, 6, true}};
  // Column 3 holds the first byte of the name, so it shows the colour that the row's prefix set.
  for (const auto& c : colours) {
    EXPECT_EQ(screen.cell(c.row, 3).rendition.foreground, c.colour) << c.row;
    EXPECT_EQ(screen.cell(c.row, 3).rendition.bold, c.bold) << c.row;
  }
  // Column 35 is the first column of the notice, which blinks in red between brackets that do not.
  EXPECT_TRUE(screen.cell(5, 35).rendition.blink);
  EXPECT_EQ(screen.cell(5, 35).rendition.foreground, 1);
}

TEST_F(ScreenLayoutTest, FrameLightAndShade) {
  Screen screen = rendered(bulletin_for(kWinners), Wrap::at_once);
  // Bold is part of the test: without it, foreground 0 is black and 7 is the light grey of the
  // frame's background.
  auto dark_grey = [&](int row, int column) {
    const ansi::Rendition& r = screen.cell(row, column).rendition;
    return r.bold && r.foreground == 0;
  };
  auto bright_white = [&](int row, int column) {
    const ansi::Rendition& r = screen.cell(row, column).rendition;
    return r.bold && r.foreground == 7;
  };
  // Column 79 is left out because the colour changes just before the right corner. In the bottom
  // line it changes just after the left corner, so the white there starts at column 2.
  for (int column = 1; column <= 78; ++column) EXPECT_TRUE(dark_grey(4, column)) << column;
  for (int row = 4; row <= 23; ++row) EXPECT_TRUE(dark_grey(row, 1)) << row;
  for (int row = 4; row <= 23; ++row) EXPECT_TRUE(bright_white(row, 79)) << row;
  for (int column = 2; column <= 79; ++column) EXPECT_TRUE(bright_white(23, column)) << column;
  // Inner boxes the other way round.
  EXPECT_TRUE(bright_white(6, 2));
  EXPECT_TRUE(bright_white(7, 2));
  EXPECT_TRUE(dark_grey(6, 78));
  EXPECT_TRUE(dark_grey(7, 78));
  EXPECT_TRUE(dark_grey(8, 40));
  EXPECT_TRUE(bright_white(6, 40));
}

TEST_F(ScreenLayoutTest, TenEmptyRowsStillGiveACompleteFrame) {
  std::string bulletin = bulletin_for({});
  for (Wrap wrap : {Wrap::at_once, Wrap::deferred}) {
    Screen screen = rendered(bulletin, wrap);
    expect_complete_frame(screen);
    for (int row : {7, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
      // 17 + 5 + 52 = 74 bytes. Empty points must leave the shared rank empty too, or a rank would
      // show in these rows.
      EXPECT_EQ(screen.row_bytes(row).substr(2, 74), times(74, ' ')) << row;
    }
  }
}

TEST_F(ScreenLayoutTest, LengthDependsOnlyOnTheConstantPieces) {
  // The fields are filled or cut to fixed widths, so no name, points or rank can change the
  // length.
  EXPECT_EQ(bulletin_for({}).size(), bulletin_for(kWinners).size());
  std::size_t length = bulletin_for({}).size();
  EXPECT_GT(length, 2500u);
  EXPECT_LT(length, 3300u);
}

TEST_F(ScreenLayoutTest, NamesAreNotFiltered) {
  // The name has 7 bytes, less than the 17 of its field, and so must come through whole. Such a
  // bulletin is not painted here, because the control bytes would upset the frame checks.
  std::string bulletin = bulletin_for({{"1", "\x1b[5mX\rY"}});
  EXPECT_NE(bulletin.find("\x1b[5mX\rY"), std::string::npos);
}

// Holds filler texts so that exactly `room` bytes of the store stay free.
struct Filler {
  // `room` must not be more than what is free now. The loop stops with at most 2000 bytes to
  // spare, and one last text takes up the difference.
  explicit Filler(std::size_t room) {
    while (text_store::room_left() > room + 2000) held.push_back(text_of(std::string(1000, 'f')));
    // The last text is two bytes shorter than the gap because its charge is counted as its length
    // plus two: a gap of 1996 takes a text of 1994. The check below confirms that the result is
    // exact.
    std::size_t rest = text_store::room_left() - room;
    if (rest > 0) held.push_back(make_text(rest - 2));
    EXPECT_EQ(text_store::room_left(), room);
  }
  // Keeps the fillers charged until the `Filler` goes out of scope.
  std::vector<Text> held;
};

TEST_F(ScreenLayoutTest, PeakUseOfTheStore) {
  std::size_t before = text_store::live_total();
  Rows rows = rows_for(kWinners);
  // The lookup's own text and the inputs are gone by now, so what remains is three fields for each
  // of ten rows.
  std::size_t rows_charge = text_store::live_total() - before;
  EXPECT_EQ(rows_charge, 10 * (text_store::charge_for(17) + text_store::charge_for(5) +
                               text_store::charge_for(52)));
  Segments segments = make_segments(rows.row);
  std::size_t segments_charge = text_store::live_total() - before - rows_charge;
  // The split follows `compose_bulletin`'s peak: the first ten segments form one half and the rest
  // the other.
  std::size_t first_half = 0;
  std::size_t second_half = 0;
  for (std::size_t i = 0; i < kSegmentCount; ++i)
    (i < 10 ? first_half : second_half) += segments.segment[i].size();
  // Joining needs the two halves and the final text at once.
  std::size_t joining = text_store::charge_for(first_half) + text_store::charge_for(second_half) +
                        text_store::charge_for(first_half + second_half);
  std::size_t peak = rows_charge + segments_charge + joining;
  RecordProperty("peak_bytes", static_cast<int>(peak));
  EXPECT_GT(peak, 8 * 1024u);
  EXPECT_LT(peak, 12 * 1024u + 512u);
  {
    // With exactly the computed room the join must succeed. With two bytes less, in the next
    // block, it must end with error 14, so the figure is neither too high nor too low.
    Filler filler(joining);
    Text bulletin = compose_bulletin(segments);
    EXPECT_EQ(bulletin.size(), first_half + second_half);
  }
  {
    Filler filler(joining - 2);
    EXPECT_EQ(exit_status_of([&] { compose_bulletin(segments); }), 14);
  }
  // Both the successful and the failed join, and the fillers, must have given back what they took.
  EXPECT_EQ(text_store::live_total() - before, rows_charge + segments_charge);
}

TEST_F(ScreenLayoutTest, FullStoreWhileMakingTheSegmentsIsErrorFourteen) {
  Rows rows = rows_for(kWinners);
  // Taken after the rows are made, so that the difference below is the charge of the segments
  // alone.
  std::size_t before = text_store::live_total();
  std::size_t segments_charge = 0;
  {
    Segments segments = make_segments(rows.row);
    segments_charge = text_store::live_total() - before;
  }
  {
    Filler filler(segments_charge);
    Segments segments = make_segments(rows.row);
  }
  // The block above passes by finishing: the exact charge is enough room. Two bytes less must
  // fail.
  Filler filler(segments_charge - 2);
  EXPECT_EQ(exit_status_of([&] { make_segments(rows.row); }), 14);
  EXPECT_NE(fault::console_output().find("Platz f\x81r Zeichenkette nicht ausreichend"),
            std::string::npos);
}

// The golden bulletin: the fixture winners file through the driver's steps,
// compared byte for byte with the committed bulletin file (the text and the
// CR LF that ends it in the file).  With VARNOK10_UPDATE_GOLDEN=1 in the
// environment the test writes the files instead, for review before commit:
// BULLETIN.ANS and its UTF-8 picture BULLETIN.TXT.
const std::string kGolden = std::string(VARNOK10_SOURCE_DIR) + "/tests/golden/";

// Binary mode keeps the CR LF pairs as they are. A file that cannot be opened gives an empty
// string, which then fails the caller's comparison or count.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// "200\r\nBob" gives the lines "200" and "Bob", with or without a final CR LF, and so one winner.
// A points line without a name line after it is dropped, and an empty file gives no winners.
std::vector<Winner> winners_in(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < file.size()) {
    std::size_t end = file.find("\r\n", at);
    if (end == std::string::npos) end = file.size();
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  std::vector<Winner> winners;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) winners.push_back({lines[i], lines[i + 1]});
  return winners;
}

TEST_F(ScreenLayoutTest, GoldenBulletin) {
  std::vector<Winner> winners = winners_in(file_bytes(kGolden + "WINNERS.ZRV"));
  // Eight winners leave rows 9 and 10 to the empty entries that `rows_for` fills in.
  ASSERT_EQ(winners.size(), 8u);
  std::string file = bulletin_for(winners) + "\r\n";
  // The closing CR LF belongs to the file, not to the screen, and the screen model would report
  // both bytes as problems.
  Screen screen = rendered(file.substr(0, file.size() - 2), Wrap::deferred);
  expect_complete_frame(screen);
  const char* update = std::getenv("VARNOK10_UPDATE_GOLDEN");
  // The frame check has already run, so it covers an updating run as well. The skip ends the test
  // before the comparison with the files just written.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(kGolden + "BULLETIN.ANS", std::ios::binary) << file;
    std::ofstream(kGolden + "BULLETIN.TXT", std::ios::binary) << screen.utf8();
    GTEST_SKIP() << "golden files written";
  }
  EXPECT_EQ(file, file_bytes(kGolden + "BULLETIN.ANS"))
      << "the bulletin's bytes changed; review and rerun with VARNOK10_UPDATE_GOLDEN=1";
  EXPECT_EQ(screen.utf8(), file_bytes(kGolden + "BULLETIN.TXT"));
}

// The screen model itself.

TEST(AnsiScreenModelTest, WrapsAtOnceOrOnTheNextPrintableByte) {
  for (Wrap wrap : {Wrap::at_once, Wrap::deferred}) {
    Screen screen(wrap);
    // Wrapping at once moves the cursor after the 80th 'a', deferred wrapping when the 'b'
    // arrives. With a printable byte next, the result is the same.
    screen.feed("\x1b[2J" + std::string(80, 'a') + "b");
    EXPECT_EQ(screen.cell(1, 80).byte, 'a');
    EXPECT_EQ(screen.cell(2, 1).byte, 'b');
    EXPECT_EQ(screen.cursor_row(), 2);
    EXPECT_EQ(screen.cursor_column(), 2);
  }
}

TEST(AnsiScreenModelTest, CursorForwardOnTheLastColumnDiffers) {
  Screen at_once(Wrap::at_once);
  Screen deferred(Wrap::deferred);
  // Wrapping at once, the cursor is already at row 2 column 1, and three forward makes column 4.
  // With deferred wrapping it still stands on column 80, cannot move, and the 'b' overwrites the
  // last 'a'.
  for (Screen* screen : {&at_once, &deferred}) screen->feed(std::string(80, 'a') + "\x1b[3Cb");
  EXPECT_EQ(at_once.cell(2, 4).byte, 'b');
  EXPECT_EQ(deferred.cell(1, 80).byte, 'b');  // the forward cancelled the wrap
  EXPECT_EQ(deferred.forwards_at_margin(), 1);
  EXPECT_EQ(at_once.forwards_at_margin(), 0);
}

TEST(AnsiScreenModelTest, ClearHomesAndCountsFromThere) {
  Screen screen(Wrap::at_once);
  // After the clear, 'q' takes column 1 and leaves the cursor on 2; five forward makes 7 for 'r',
  // and 's' takes 8. The forward's columns count too, hence 8 since the clear.
  screen.feed("xyz\x1b[2Jq\x1b[5Cr\x1b[0;1;5;33;44ms");
  EXPECT_EQ(screen.clears(), 1);
  EXPECT_EQ(screen.cell(1, 1).byte, 'q');
  EXPECT_EQ(screen.cell(1, 7).byte, 'r');
  EXPECT_EQ(screen.columns_since_clear(), 8u);
  const ansi::Rendition& r = screen.cell(1, 8).rendition;
  EXPECT_TRUE(r.bold && r.blink);
  EXPECT_EQ(r.foreground, 3);
  EXPECT_EQ(r.background, 4);
  EXPECT_EQ(screen.cell(1, 7).rendition, ansi::Rendition{});
  EXPECT_TRUE(screen.problems().empty());
  // CR, LF and cursor up are one problem each; the bulletin uses none of them.
  screen.feed("\r\n\x1b[1A");
  EXPECT_EQ(screen.problems().size(), 3u);
}

TEST(AnsiScreenModelTest, CursorForwardStopsAtTheMargin) {
  Screen screen(Wrap::at_once);
  // From column 1, 100 forward is held at column 80. The 'x' painted there then wraps the cursor
  // to row 2.
  screen.feed("\x1b[100Cx");
  EXPECT_EQ(screen.cell(1, 80).byte, 'x');
  EXPECT_EQ(screen.cursor_row(), 2);
}

}  // namespace
