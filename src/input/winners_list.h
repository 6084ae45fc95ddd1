#pragma once
// The winners file WINNERS.ZRV in the current directory: two lines per
// winner, the points first, the name second.
#include <cstddef>

#include "text/text.h"

struct WinnersList {
  // Only lines 1 to 20 (the first ten winners) are ever used, so only they
  // are read: reading stops behind line 20, and a file of any size costs
  // what twenty lines cost.
  static constexpr std::size_t kCapacity = 20;
  Text lines[kCapacity];
  std::size_t count = 0;
};

// Open WINNERS.ZRV as file number 1, read lines while it is not at its end
// (the end test comes before every read, the first included) and fewer than
// 20 are stored, close it.  Each file operation reports from its own place in
// the winners reader.
void read_winners_list(WinnersList& list);

// Line `k` (from 1), or the empty text when the file had fewer than k lines.
const Text& winners_line(const WinnersList& list, std::size_t k);
