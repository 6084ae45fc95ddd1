#pragma once
// The winners file WINNERS.ZRV in the current directory: two lines per
// winner, the points first, the name second.
#include <cstddef>

#include "text/text.h"

struct WinnersList {
  // Lines 1 to 1000 are kept; reading stops behind line 1000, so a file of
  // any size costs no more than a thousand lines (only lines 1 to 20 are
  // ever used).
  static constexpr std::size_t kCapacity = 1000;
  // Lines 1 to count are constructed as they are read; the others cost
  // nothing.
  WinnersList() {}
  ~WinnersList() {
    for (std::size_t i = 0; i < count; ++i) lines[i].~Text();
  }
  WinnersList(const WinnersList&) = delete;
  WinnersList& operator=(const WinnersList&) = delete;
  union {
    Text lines[kCapacity];
  };
  std::size_t count = 0;
};

// Open WINNERS.ZRV as file number 1, read lines while it is not at its end
// (the end test comes before every read, the first included), close it.  Each
// file operation reports from its own place in the winners reader.
void read_winners_list(WinnersList& list);

// Line `k` (from 1), or the empty text when the file had fewer than k lines.
const Text& winners_line(const WinnersList& list, std::size_t k);
