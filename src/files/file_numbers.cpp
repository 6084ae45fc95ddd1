/*
 * Keeps the table of file records and, apart from it, the mode of each number, which alone decides
 * whether a number is free. Claiming fills a record and sets its mode; releasing only resets the
 * mode, so a record's old contents stay until the next claim.
 */
#include "files/file_numbers.h"

#include "run/fatal_error.h"
#include "text/text_store.h"

namespace {

// Constant-initialised: no start-up code writes the table, so the pages of
// records that a run never uses are never touched.  The modes sit apart, so
// that asking for every number's mode touches no record.
constinit FileRecord records[kLastFileNumber]{};
constinit FileMode modes[kLastFileNumber]{};
int highest_claimed = 0;

bool is_file_number(int number) { return number >= kFirstFileNumber && number <= kLastFileNumber; }

FileMode& mode_of(int number) { return modes[number - kFirstFileNumber]; }

}  // namespace

FileMode file_mode(int number) { return is_file_number(number) ? mode_of(number) : FileMode::free; }

int highest_claimed_file_number() { return highest_claimed; }

// The range is tested first because mode_of indexes the array unchecked: number 0 would give index
// -1.
void check_file_number_free(int number, Where where) {
  if (!is_file_number(number)) fatal_error(ErrorNumber::bad_file_name_or_number, where);
  if (mode_of(number) != FileMode::free) fatal_error(ErrorNumber::file_already_open, where);
}

FileRecord& claim_file_number(int number, FileMode mode, platform::Handle handle, Where where) {
  if (!text_store::reserve_file_record()) {
    // No record holds the handle yet, so nothing else could close it after the error.
    platform::close_file(handle);
    fatal_error(ErrorNumber::out_of_memory, where);
  }
  FileRecord& record = records[number - kFirstFileNumber];
  record.number = static_cast<std::uint8_t>(number);
  record.at_end = false;
  record.character_device = false;
  record.truncation_pending = false;
  // The buffer keeps its old bytes; a count of 0 marks it as empty.
  record.count = 0;
  record.position = 0;
  record.capacity = kFileBufferSize;
  record.handle = handle;
  mode_of(number) = mode;
  // Never lowered on release, so it remains an upper bound for the open numbers.
  if (number > highest_claimed) highest_claimed = number;
  return record;
}

FileRecord& open_file_record(int number, FileMode mode, Where where) {
  // file_mode answers free for a number out of range, so such a number fails here before the table
  // is indexed.
  if (file_mode(number) != mode) fatal_error(ErrorNumber::bad_file_name_or_number, where);
  return records[number - kFirstFileNumber];
}

platform::Failure release_file_number(FileRecord& record) {
  mode_of(record.number) = FileMode::free;
  text_store::release_file_record();
  return platform::close_file(record.handle);
}
