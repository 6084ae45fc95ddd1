#include "bulletin/winner_row.h"

#include <cstring>

namespace {

// `lead` spaces, then `text` with `spaces` spaces appended and cut after
// `keep` bytes.  A failure is reported at the line that makes the field.
Text field(std::size_t lead, const Text& text, std::size_t spaces, std::size_t keep,
           Where where = Where::current()) {
  Text cut = pad_and_cut(text, spaces, keep, where);
  if (lead == 0) return cut;
  Text result = make_text(lead + cut.size(), where);
  std::uint8_t* out = writable(result);
  std::memset(out, ' ', lead);
  std::memcpy(out + lead, cut.data(), cut.size());
  return result;
}

}  // namespace

WinnerRow make_winner_row(const Text& name, const Text& points, const Text& rank) {
  WinnerRow row;
  row.name = field(0, name, 20, 17);
  row.points = field(2, points, 20, 3);
  row.rank = field(1, rank, 70, 51);
  return row;
}
