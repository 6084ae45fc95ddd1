/*
 * Plays bytes with ANSI escape sequences onto a grid of cells, as a terminal would, and gives the
 * result back as raw bytes or as UTF-8 text. feed() splits the input between print() and escape(),
 * which share the cursor, the current rendition and the pending wrap. Input it does not accept is
 * noted in problems_ and does not stop the caller. Positions count from 0 inside and from 1 in the
 * reading methods.
 */
#include "support/ansi_screen.h"

#include "text/cp437.h"

namespace ansi {

// Cursor and colours carry over from one call to the next, but a sequence split between two calls
// does not: its first part is reported as unfinished and dropped. CR and LF are reported and do
// not move the cursor; other control bytes outside a sequence are printed as cells.
void Screen::feed(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto byte = static_cast<std::uint8_t>(bytes[i]);
    if (byte == 0x0D || byte == 0x0A) {
      problems_.push_back("CR or LF at byte " + std::to_string(i));
      ++i;
      continue;
    }
    if (byte != 0x1B) {
      print(byte);
      ++i;
      continue;
    }
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      problems_.push_back("ESC without [ at byte " + std::to_string(i));
      // Only the ESC is skipped; the byte after it is then handled as ordinary input.
      ++i;
      continue;
    }
    std::size_t start = i + 2;
    std::size_t end = start;
    // Parameter bytes run from 0x30 to 0x3F, and the first byte outside that range is the final
    // one. ESC[1;33m gives the parameters "1;33" and the final byte 'm'.
    while (end < bytes.size() && static_cast<std::uint8_t>(bytes[end]) >= 0x30 &&
           static_cast<std::uint8_t>(bytes[end]) <= 0x3F) {
      ++end;
    }
    if (end >= bytes.size()) {
      problems_.push_back("unfinished escape sequence at byte " + std::to_string(i));
      return;
    }
    escape(bytes.substr(start, end - start), bytes[end]);
    i = end + 1;
  }
}

void Screen::print(std::uint8_t byte) {
  // The wrap left over from a full row happens only now, when another byte needs a place. A row
  // filled to its last column thus starts no new row by itself.
  if (wrap_pending_) {
    wrap_pending_ = false;
    column_ = 0;
    ++row_;
  }
  Cell& cell = at(row_, column_);
  cell.byte = byte;
  cell.rendition = rendition_;
  cell.written = true;
  ++columns_since_clear_;
  if (column_ + 1 < kColumns) {
    ++column_;
  } else if (wrap_ == Wrap::at_once) {
    column_ = 0;
    ++row_;
  } else {
    wrap_pending_ = true;
  }
}

void Screen::escape(std::string_view parameters, char final_byte) {
  if (final_byte == 'm') {
    select_rendition(parameters);
    return;
  }
  if (final_byte == 'J' && parameters == "2") {
    // Clearing also homes the cursor, but the current rendition stays in force.
    cells_.clear();
    row_ = 0;
    column_ = 0;
    wrap_pending_ = false;
    columns_since_clear_ = 0;
    ++clears_;
    return;
  }
  if (final_byte == 'C') {
    int count = 0;
    for (char c : parameters) {
      if (c < '0' || c > '9') {
        problems_.push_back(std::string("cursor forward with parameters ").append(parameters));
        return;
      }
      count = count * 10 + (c - '0');
    }
    // Both ESC[C and ESC[0C move by one column.
    if (count == 0) count = 1;
    if (wrap_pending_) ++forwards_at_margin_;
    wrap_pending_ = false;  // a cursor movement cancels the pending wrap
    // Counts the columns asked for, even where the cursor stops at the margin: 5 forward from
    // kColumns - 3 adds 5 but moves 2.
    columns_since_clear_ += static_cast<std::size_t>(count);
    column_ = column_ + count < kColumns ? column_ + count : kColumns - 1;
    // Called for its side effect: the row comes to exist even if nothing is printed on it.
    at(row_, column_);
    return;
  }
  std::string problem = "unknown escape sequence ESC[";
  problem.append(parameters);
  problem += final_byte;
  problems_.push_back(problem);
}

void Screen::select_rendition(std::string_view parameters) {
  std::size_t i = 0;
  // The body runs at least once, so ESC[m with no parameters acts as 0 and resets the rendition.
  // An empty parameter between two semicolons does the same.
  do {
    int value = 0;
    bool digits = false;
    while (i < parameters.size() && parameters[i] != ';') {
      if (parameters[i] < '0' || parameters[i] > '9') {
        problems_.push_back(std::string("graphic rendition ").append(parameters));
        return;
      }
      value = value * 10 + (parameters[i] - '0');
      digits = true;
      ++i;
    }
    if (!digits) value = 0;
    if (value == 0) {
      rendition_ = Rendition{};
    } else if (value == 1) {
      rendition_.bold = true;
    } else if (value == 5) {
      rendition_.blink = true;
    } else if (value >= 30 && value <= 37) {
      rendition_.foreground = value - 30;
    } else if (value >= 40 && value <= 47) {
      rendition_.background = value - 40;
    } else {
      problems_.push_back("graphic rendition " + std::to_string(value));
    }
    if (i < parameters.size()) ++i;  // the ';'
  } while (i < parameters.size());
}

// Adds blank rows until `row` exists. The column is not checked, so callers keep it below
// kColumns.
Cell& Screen::at(int row, int column) {
  while (static_cast<int>(cells_.size()) <= row) cells_.emplace_back(kColumns);
  return cells_[row][column];
}

// Positions outside the screen read as a blank cell, and reading adds no row.
const Cell& Screen::cell(int row, int column) const {
  if (row < 1 || row > rows() || column < 1 || column > kColumns) {
    static const Cell blank;
    return blank;
  }
  return cells_[row - 1][column - 1];
}

std::string Screen::row_bytes(int row) const {
  std::string bytes;
  for (int column = 1; column <= kColumns; ++column)
    bytes.push_back(static_cast<char>(cell(row, column).byte));
  return bytes;
}

namespace {

void append_utf8(std::string& out, std::uint8_t byte) {
  if (byte < 0x20 || byte == 0x7F) byte = '.';  // controls would act on the viewer's terminal
  // Three bytes are enough for any character of code page 437 in UTF-8.
  char utf8[3];
  out.append(utf8, cp437_to_utf8(byte, utf8));
}

// The terminal's colour numbers in the order of the ANSI codes.
std::string sgr_for(const Rendition& r) {
  // Starting with 0 makes each sequence complete in itself: bold with foreground 3 on background 4
  // gives ESC[0;1;33;44m, whatever came before.
  std::string sgr = "\x1b[0";
  if (r.bold) sgr += ";1";
  if (r.blink) sgr += ";5";
  sgr += ';';
  sgr += std::to_string(30 + r.foreground);
  sgr += ';';
  sgr += std::to_string(40 + r.background);
  sgr += 'm';
  return sgr;
}

}  // namespace

std::string Screen::utf8() const {
  std::string out;
  for (int row = 1; row <= rows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) append_utf8(out, cell(row, column).byte);
    out += '\n';
  }
  return out;
}

std::string Screen::utf8_coloured() const {
  std::string out;
  for (int row = 1; row <= rows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& c = cell(row, column);
      out += sgr_for(c.rendition);
      append_utf8(out, c.byte);
    }
    // The reset comes before the line feed so that the last cell's background does not spill into
    // the next line.
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace ansi
