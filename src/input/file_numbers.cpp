#include "input/file_numbers.h"

#include "input/text_reader.h"

namespace file_table {
// Constant-initialised: no start-up code writes the table, so the pages of
// records that a run never uses are never touched.
constinit FileRecord records[kLastFileNumber]{};
int highest_used = 0;
}  // namespace file_table

void close_all_files() {
  for (int number = kFirstFileNumber; number <= file_table::highest_used; ++number) {
    switch (file_table::records[number - kFirstFileNumber].mode) {
      case FileMode::reading: close_read_file(number); break;
      case FileMode::writing: close_written_file(number); break;
      case FileMode::free: break;
    }
  }
}
