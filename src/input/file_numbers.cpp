#include "input/file_numbers.h"

#include "input/text_reader.h"

namespace {

// All zero at start: every number free.  Only the records that a run touches
// cost memory.
FileRecord records[kLastFileNumber];
// The highest number whose record was ever handed out: close_all_files need
// look no further.
int highest_used = 0;

}  // namespace

bool is_file_number(int number) {
  return number >= kFirstFileNumber && number <= kLastFileNumber;
}

FileRecord& file_record(int number) {
  if (number > highest_used) highest_used = number;
  return records[number - kFirstFileNumber];
}

void close_all_files() {
  for (int number = kFirstFileNumber; number <= highest_used; ++number) {
    switch (records[number - kFirstFileNumber].mode) {
      case FileMode::reading: close_read_file(number); break;
      case FileMode::writing: close_written_file(number); break;
      case FileMode::free: break;
    }
  }
}
