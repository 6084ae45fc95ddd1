#pragma once
// A small model of an 80-column ANSI terminal, for checking what a bulletin
// paints.  It knows what the bulletin uses: printable bytes (every byte
// other than ESC, CR and LF takes one column), ESC[2J (clear the screen and
// home the cursor), ESC[nC (cursor forward, stopping at the last column) and
// ESC[...m (select graphic rendition: recorded per cell, no effect on
// placement).  Anything else is noted in problems().
//
// Wrap at the right margin comes in two kinds:
//   Wrap::at_once   the cursor goes to the next row as soon as column 80 is
//                   written (DOS console, ANSI drivers);
//   Wrap::deferred  the cursor stays on column 80 until the next printable
//                   byte, which goes to column 1 of the next row; a cursor
//                   movement in between cancels the wrap (xterm and its kin).
// Rows are added below as the text needs them; nothing scrolls away.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ansi {

enum class Wrap { at_once, deferred };

// Graphic rendition: colours 0 to 7 as in SGR 30-37 / 40-47.
struct Rendition {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const Rendition&) const = default;
};

struct Cell {
  std::uint8_t byte = ' ';
  Rendition rendition;
  bool written = false;  // a byte was printed here since the last clear
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kColumns = 80;

  explicit Screen(Wrap wrap) : wrap_(wrap) {}

  void feed(std::string_view bytes);

  // Rows and columns count from 1.
  int rows() const { return static_cast<int>(cells_.size()); }
  const Cell& cell(int row, int column) const;
  // The bytes of one row (80 of them; unwritten cells are spaces).
  std::string row_bytes(int row) const;
  // The cursor as a DOS-style terminal would report it: a pending deferred
  // wrap shows as column 80.
  int cursor_row() const { return row_ + 1; }
  int cursor_column() const { return column_ + 1; }
  // Columns the cursor advanced (printed bytes plus cursor forward counts)
  // since the last ESC[2J.
  std::size_t columns_since_clear() const { return columns_since_clear_; }
  int clears() const { return clears_; }
  // Cursor-forward sequences given while a deferred wrap was pending: a
  // DOS-style terminal and an xterm-style one place what follows differently.
  int forwards_at_margin() const { return forwards_at_margin_; }
  const std::vector<std::string>& problems() const { return problems_; }

  // The screen as UTF-8 text, one line per row, colours left out.
  std::string utf8() const;
  // The screen as UTF-8 text with ANSI colours, for looking at it in a
  // terminal that does not speak code page 437.
  std::string utf8_coloured() const;

 private:
  void print(std::uint8_t byte);
  void escape(std::string_view parameters, char final_byte);
  void select_rendition(std::string_view parameters);
  Cell& at(int row, int column);

  Wrap wrap_;
  std::vector<std::vector<Cell>> cells_;
  int row_ = 0;
  int column_ = 0;
  bool wrap_pending_ = false;
  Rendition rendition_;
  std::size_t columns_since_clear_ = 0;
  int clears_ = 0;
  int forwards_at_margin_ = 0;
  std::vector<std::string> problems_;
};

}  // namespace ansi
