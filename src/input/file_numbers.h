#pragma once
// File numbers 1 to 255 and their records, shared by the files opened for
// reading (input/text_reader.h) and those opened for writing (the bulletin
// file writer).  A number names at most one open file at a time.
//
// How an operation uses the table:
//   - check the number with is_file_number (1 to 255, else error 52);
//   - take file_record(number); its mode says whether it is free, open for
//     reading or open for writing;
//   - an open charges the store with text_store::reserve_file_record() (error
//     7 when it does not fit), fills the record and sets its mode last;
//   - a close releases the charge and sets the mode back to free.
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "run/where.h"

inline constexpr int kFirstFileNumber = 1;
inline constexpr int kLastFileNumber = 255;
inline constexpr std::size_t kFileBufferSize = 512;

enum class FileMode : std::uint8_t { free, reading, writing };

// All fields but `mode` mean something only while the number is open; the
// table starts all zero (a free record).
struct FileRecord {
  FileMode mode = FileMode::free;
  // Reading: set when a fetch finds no further byte or meets 0x1A; stays set
  // until the file is closed.
  bool at_end = false;
  // The handle is a character device.  Writing: one-byte buffer, no
  // truncation.  Both: a failing read, write or close is error 57.
  bool character_device = false;
  // Writing: the file is still to be cut to zero length at the first flush.
  bool truncation_pending = false;
  // Reading: valid bytes in the buffer.  Writing: the fill count.
  std::uint16_t count = 0;
  // Reading: the next byte to hand out (0 to count).
  std::uint16_t position = 0;
  // Writing: the buffer's size in use (512 for a disk file, 1 for a device).
  std::uint16_t capacity = 0;
  platform::Handle handle = 0;
  std::uint8_t buffer[kFileBufferSize];
};

namespace file_table {
// All zero at start: every number free.  Only the records that a run
// touches cost memory.
extern FileRecord records[kLastFileNumber];
// The highest number whose record was ever handed out: close_all_files need
// look no further.
extern int highest_used;
}  // namespace file_table

// Whether `number` is a file number at all (1 to 255).
inline bool is_file_number(int number) {
  return number >= kFirstFileNumber && number <= kLastFileNumber;
}

// The record of a file number from 1 to 255 (checked by the caller).
inline FileRecord& file_record(int number) {
  if (number > file_table::highest_used) file_table::highest_used = number;
  return file_table::records[number - kFirstFileNumber];
}

// Close every file that is still open, each in its ordinary way: a file open
// for reading with the reader's close, a file open for writing with
// close_written_file (pending output is written first).  Called by the
// termination steps, also after a fatal error report: a failure while closing
// then ends nothing more, since a run reports at most one failure.
void close_all_files();

// The ordinary close of a file number in writing mode: flush what is
// pending, close the handle, release the record.  Defined by the bulletin file
// writer; close_all_files calls it for every record in writing mode.  While
// last_error_number() is not 0 (a report was made) it must not report again.
void close_written_file(int number, Where where = Where::current());
