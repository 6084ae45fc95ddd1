#include "bulletin/screen_layout.h"

#include <cstring>
#include <string_view>

#include "bulletin/bulletin_art.h"

namespace {

// Constant bytes put together at compile time.
struct Bytes {
  char data[192]{};
  std::size_t size = 0;

  constexpr Bytes& add(std::string_view bytes) {
    for (char byte : bytes) data[size++] = byte;
    return *this;
  }
  constexpr Bytes& repeat(std::size_t count, char byte) {
    for (std::size_t i = 0; i < count; ++i) data[size++] = byte;
    return *this;
  }
  constexpr std::string_view view() const { return {data, size}; }
};

// Colours.  The inside of the frame is light grey (47); the outer frame is
// dark grey (bold black) at its top and left and bright white at its right
// and bottom, each inner box the other way round.
constexpr std::string_view kBlackBackground = "\x1b[40m";
constexpr std::string_view kClearScreen = "\x1b[2J";
constexpr std::string_view kDarkGreyOnGrey = "\x1b[0;1;30;47m";
constexpr std::string_view kWhite = "\x1b[37m";
constexpr std::string_view kDarkGrey = "\x1b[30m";
constexpr std::string_view kBoldDarkGrey = "\x1b[1;30m";
constexpr std::string_view kBlueOnGrey = "\x1b[0;34;47m";
constexpr std::string_view kBlue = "\x1b[34m";
constexpr std::string_view kCyan = "\x1b[36m";
constexpr std::string_view kBold = "\x1b[1m";

// Box-drawing characters of code page 437.
constexpr char kSingleVertical = '\xB3';    // │
constexpr char kDoubleVertical = '\xBA';    // ║
constexpr char kSingleHorizontal = '\xC4';  // ─
constexpr char kDoubleHorizontal = '\xCD';  // ═
constexpr char kSingleDownRight = '\xDA';   // ┌
constexpr char kSingleDownLeft = '\xBF';    // ┐
constexpr char kSingleUpRight = '\xC0';     // └
constexpr char kSingleUpLeft = '\xD9';      // ┘
constexpr char kDoubleDownRight = '\xC9';   // ╔
constexpr char kDoubleDownLeft = '\xBB';    // ╗
constexpr char kDoubleUpRight = '\xC8';     // ╚
constexpr char kDoubleUpLeft = '\xBC';      // ╝

constexpr std::string_view one(const char& byte) { return {&byte, 1}; }

// Segment 1 up to its art: the space is printed before the clear and never
// shows; the art then fills columns 1 to 78 of row 1.
constexpr Bytes kLogoOpening = Bytes{}.add(" ").add(kBlackBackground).add(kClearScreen);

// Segment 4: the two spaces end row 3; the corners stand in columns 1 and 79.
constexpr Bytes kFrameTop = Bytes{}
                                .add("  ")
                                .add(kDarkGreyOnGrey)
                                .add(one(kSingleDownRight))
                                .repeat(77, kSingleHorizontal)
                                .add(kWhite)
                                .add(one(kSingleDownLeft))
                                .add(kBlackBackground);

// Segment 5 around its notice: caption words in columns 3 to 33, brackets in
// 34 and 78, the notice in 35 to 77.
constexpr Bytes kCaptionOpening = Bytes{}
                                      .add(" ")
                                      .add(kDarkGreyOnGrey)
                                      .add(one(kSingleVertical))
                                      .add(" ")
                                      .add("\x1b[33m")
                                      .add("Name            Points Rang    ")
                                      .add("\x1b[0;30;47m")
                                      .add("[")
                                      .add("\x1b[1;5;31m");
constexpr Bytes kCaptionClosing = Bytes{}
                                      .add("\x1b[0;30;47m")
                                      .add("]")
                                      .add("\x1b[1;37m")
                                      .add(one(kSingleVertical))
                                      .add(kBlackBackground);

// Segments 6, 9 and 20.
constexpr Bytes kInnerBoxTop = Bytes{}
                                   .add(" ")
                                   .add(kDarkGreyOnGrey)
                                   .add(one(kSingleVertical))
                                   .add(kWhite)
                                   .add(one(kDoubleDownRight))
                                   .repeat(75, kDoubleHorizontal)
                                   .add(kDarkGrey)
                                   .add(one(kDoubleDownLeft))
                                   .add(kWhite)
                                   .add(one(kSingleVertical))
                                   .add(kBlackBackground);

// Segments 8, 19 and 22.
constexpr Bytes kInnerBoxBottom = Bytes{}
                                      .add(" ")
                                      .add(kDarkGreyOnGrey)
                                      .add(one(kSingleVertical))
                                      .add(kWhite)
                                      .add(one(kDoubleUpRight))
                                      .add(kDarkGrey)
                                      .repeat(75, kDoubleHorizontal)
                                      .add(one(kDoubleUpLeft))
                                      .add(kWhite)
                                      .add(one(kSingleVertical))
                                      .add(kBlackBackground);

// Segment 21 around its credit: asterisk pairs in columns 3 to 8 and 72 to
// 77, the credit in 9 to 71.
constexpr Bytes kCreditsOpening = Bytes{}
                                      .add(" ")
                                      .add(kDarkGreyOnGrey)
                                      .add(one(kSingleVertical))
                                      .add(kWhite)
                                      .add(one(kDoubleVertical))
                                      .add(kBlueOnGrey)
                                      .add("**")
                                      .add(kBold)
                                      .add("**")
                                      .add(kCyan)
                                      .add("**")
                                      .add(kBlue);
constexpr Bytes kCreditsClosing = Bytes{}
                                      .add(kCyan)
                                      .add("**")
                                      .add(kBlue)
                                      .add("**")
                                      .add(kBlueOnGrey)
                                      .add("**")
                                      .add(kBoldDarkGrey)
                                      .add(one(kDoubleVertical))
                                      .add(kWhite)
                                      .add(one(kSingleVertical))
                                      .add(kBlackBackground);

// Segment 23: the corners stand in columns 1 and 79 of row 23, and the
// cursor stays in column 80.
constexpr Bytes kFrameBottom = Bytes{}
                                   .add(" ")
                                   .add(kDarkGreyOnGrey)
                                   .add(one(kSingleUpRight))
                                   .add(kWhite)
                                   .repeat(77, kSingleHorizontal)
                                   .add(one(kSingleUpLeft))
                                   .add(kBlackBackground);

// The pieces around a winner's fields: the outer frame in column 1, the inner
// box edge in 2, the fields in 3 to 76, a space in 77, the inner edge in 78
// and the outer frame in 79.  The first winner is plain blue, winners 2 to 5
// bright blue, winners 6 to 10 bright cyan.
constexpr Bytes row_prefix(std::string_view colour) {
  return Bytes{}
      .add(" ")
      .add(kDarkGreyOnGrey)
      .add(one(kSingleVertical))
      .add(kWhite)
      .add(one(kDoubleVertical))
      .add(colour);
}
constexpr Bytes row_suffix(std::string_view dark_grey) {
  return Bytes{}
      .add(" ")
      .add(dark_grey)
      .add(one(kDoubleVertical))
      .add(kWhite)
      .add(one(kSingleVertical))
      .add(kBlackBackground);
}
constexpr Bytes kRowPrefixA = row_prefix(kBlueOnGrey);
constexpr Bytes kRowPrefixB = row_prefix(kBlue);
constexpr Bytes kRowPrefixC = row_prefix(kCyan);
constexpr Bytes kRowSuffixA = row_suffix(kBoldDarkGrey);
constexpr Bytes kRowSuffixB = row_suffix(kDarkGrey);

static_assert(visible_columns(kFrameTop.view()) == 81);
static_assert(visible_columns(kCaptionOpening.view()) + visible_columns(kCaptionClosing.view()) ==
              80 - 43);
static_assert(visible_columns(kInnerBoxTop.view()) == 80);
static_assert(visible_columns(kInnerBoxBottom.view()) == 80);
static_assert(visible_columns(kCreditsOpening.view()) + visible_columns(kCreditsClosing.view()) ==
              80 - 63);
static_assert(visible_columns(kFrameBottom.view()) == 80);
static_assert(visible_columns(kRowPrefixA.view()) + kWinnerRowWidth +
                  visible_columns(kRowSuffixA.view()) ==
              80);
static_assert(visible_columns(kRowPrefixB.view()) == 3 && visible_columns(kRowPrefixC.view()) == 3);
static_assert(visible_columns(kRowSuffixB.view()) == 3);

// Copies `bytes` to `out` and gives the byte after them.
std::uint8_t* put(std::uint8_t* out, std::string_view bytes) {
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

// A segment of constant bytes, given in up to three pieces.
// Like every helper below, it reports a failure at the line that calls it.
Text constant_segment(std::string_view first, std::string_view second, std::string_view third,
                      Where where = Where::current()) {
  Text segment = make_text(first.size() + second.size() + third.size(), where);
  put(put(put(writable(segment), first), second), third);
  return segment;
}

// Copies `text` to `out` and gives the byte after it.
std::uint8_t* put(std::uint8_t* out, const Text& text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

Text winner_segment(std::string_view prefix, const WinnerRow& row, std::string_view suffix,
                    Where where = Where::current()) {
  Text segment = make_text(
      prefix.size() + row.name.size() + row.points.size() + row.rank.size() + suffix.size(), where);
  // Read the fields only now: making the segment may have moved them.
  std::uint8_t* out = put(writable(segment), prefix);
  out = put(out, row.name);
  out = put(out, row.points);
  out = put(out, row.rank);
  put(out, suffix);
  return segment;
}

// Segments first to first + count - 1 joined into one text.
Text joined(const Text* first, std::size_t count, Where where = Where::current()) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < count; ++i) length += first[i].size();
  Text result = make_text(length, where);
  std::uint8_t* out = writable(result);
  for (std::size_t i = 0; i < count; ++i) out = put(out, first[i]);
  return result;
}

}  // namespace

// Each segment and each join reports a failure at its own line.
Segments make_segments(const WinnerRow (&rows)[kWinnerRowCount]) {
  Segments s;
  s.segment[0] = constant_segment(kLogoOpening.view(), kLogoRow1Art, {});
  s.segment[1] = constant_segment(kLogoRow2, {}, {});
  s.segment[2] = constant_segment(kLogoRow3, {}, {});
  s.segment[3] = constant_segment(kFrameTop.view(), {}, {});
  s.segment[4] = constant_segment(kCaptionOpening.view(), kCaptionNotice, kCaptionClosing.view());
  s.segment[5] = constant_segment(kInnerBoxTop.view(), {}, {});
  s.segment[6] = winner_segment(kRowPrefixA.view(), rows[0], kRowSuffixA.view());
  s.segment[7] = constant_segment(kInnerBoxBottom.view(), {}, {});
  s.segment[8] = constant_segment(kInnerBoxTop.view(), {}, {});
  for (std::size_t r = 1; r < 5; ++r) {
    s.segment[8 + r] = winner_segment(kRowPrefixB.view(), rows[r], kRowSuffixB.view());
  }
  for (std::size_t r = 5; r < 10; ++r) {
    s.segment[8 + r] = winner_segment(kRowPrefixC.view(), rows[r], kRowSuffixB.view());
  }
  s.segment[18] = constant_segment(kInnerBoxBottom.view(), {}, {});
  s.segment[19] = constant_segment(kInnerBoxTop.view(), {}, {});
  s.segment[20] = constant_segment(kCreditsOpening.view(), kCredit, kCreditsClosing.view());
  s.segment[21] = constant_segment(kInnerBoxBottom.view(), {}, {});
  s.segment[22] = constant_segment(kFrameBottom.view(), {}, {});
  return s;
}

Text compose_bulletin(const Segments& segments) {
  // Through two halves, segments 1 to 10 and 11 to 23.
  Text first_half = joined(&segments.segment[0], 10);
  Text second_half = joined(&segments.segment[10], kSegmentCount - 10);
  return join(first_half, second_half);
}
