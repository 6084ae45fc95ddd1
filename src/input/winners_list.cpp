#include "input/winners_list.h"

#include <new>

#include "input/text_reader.h"

namespace {
constexpr int kFileNumber = 1;
const Text kEmpty;
}  // namespace

void read_winners_list(WinnersList& list) {
  open_for_reading(text_of("WINNERS.ZRV"), kFileNumber);
  while (list.count > 0) list.lines[--list.count].~Text();  // read again: empty first
  while (list.count < WinnersList::kCapacity && !at_end(kFileNumber)) {
    new (&list.lines[list.count]) Text(read_line(kFileNumber));
    ++list.count;
  }
  close_read_file(kFileNumber);
}

const Text& winners_line(const WinnersList& list, std::size_t k) {
  if (k == 0 || k > list.count) return kEmpty;
  return list.lines[k - 1];
}
