/*
 * Fills a list with the first lines of a text file and hands them out by 1-based position.
 */
#include "input/winners_list.h"

#include "input/text_reader.h"

namespace {
constexpr int kFileNumber = 1;
const Text kEmpty;
}  // namespace

void read_winners_list(WinnersList& list) {
  open_for_reading(text_of("WINNERS.ZRV"), kFileNumber);
  for (Text& line : list.lines) line = Text();  // read again: empty first
  list.count = 0;
  // Capacity is tested first: a full list runs no end test, which could read another block.
  while (list.count < WinnersList::kCapacity && !at_end(kFileNumber)) {
    list.lines[list.count] = read_line(kFileNumber);
    ++list.count;
  }
  close_read_file(kFileNumber);
}

const Text& winners_line(const WinnersList& list, std::size_t k) {
  if (k == 0 || k > list.count) return kEmpty;
  return list.lines[k - 1];
}
