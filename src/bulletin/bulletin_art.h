#pragma once
// The bulletin's own art and texts: the three logo rows, the notice between
// the brackets of the caption row and the author credit of the credits row.
// Their visible widths are fixed by the frame (checked at compile time in
// bulletin_art.cpp):
//   logo row 1   78 columns (after the clear; columns 1 to 78 of row 1)
//   logo rows 2, 3  80 columns each, the first two of them spaces that fill
//                the end of the row above; each row's last colour change
//                begins with a reset, so the background is black after it
//   notice       43 columns
//   credit       63 columns, beginning with "Bulletin Generator by "
#include <cstddef>
#include <string_view>

// The art of logo rows 1 to 3 (segments 1 to 3 without their leading bytes:
// row 1 without the space, ESC[40m and ESC[2J that open it).
extern const std::string_view kLogoRow1Art;
extern const std::string_view kLogoRow2;
extern const std::string_view kLogoRow3;
extern const std::string_view kCaptionNotice;
extern const std::string_view kCredit;

// Columns a terminal advances for `bytes`: every byte outside an escape
// sequence counts one, a cursor forward ESC[nC counts n, other sequences
// nothing.
constexpr std::size_t visible_columns(std::string_view bytes) {
  std::size_t columns = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != '\x1b') {
      ++columns;
      ++i;
      continue;
    }
    std::size_t count = 0;
    i += 2;  // ESC [
    // Parameter bytes up to the final byte (0x40 to 0x7E).
    while (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) < 0x40 ||
                                static_cast<unsigned char>(bytes[i]) > 0x7E)) {
      count = bytes[i] >= '0' && bytes[i] <= '9' ? count * 10 + (bytes[i] - '0') : 0;
      ++i;
    }
    if (i < bytes.size() && bytes[i] == 'C') columns += count == 0 ? 1 : count;
    ++i;
  }
  return columns;
}
