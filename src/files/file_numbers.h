#pragma once
// File numbers 1 to 255 and their records, shared by the files opened for
// reading (input/text_reader.h) and those opened for writing
// (bulletin/bulletin_file.h).  A number names at most one open file at a
// time.  The table itself is private to file_numbers.cpp; an open, a use and
// a close go through these steps:
//   - open: check_file_number_free before the host is asked (52, 55); then,
//     with the handle the host gave, claim_file_number, which charges the
//     text store with the record (7 when it does not fit: the handle is
//     closed first) and hands out the record, cleared, in its mode;
//   - use: open_file_record (52 unless the number is open in that mode);
//   - close: release_file_number frees the number and the store's charge,
//     then closes the handle.
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "text/where.h"

inline constexpr int kFirstFileNumber = 1;
inline constexpr int kLastFileNumber = 255;
inline constexpr std::size_t kFileBufferSize = 512;

enum class FileMode : std::uint8_t { free, reading, writing };

// The fields mean something only while the number is open.
struct FileRecord {
  std::uint8_t number = 0;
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

// How `number` is open: FileMode::free when it is not, also for a number
// outside 1 to 255.
FileMode file_mode(int number);

// The highest number ever claimed (0 before the first claim): no number above
// it is open, so that closing every open file need look no further.
int highest_claimed_file_number();

// Before an open asks the host: 52 when `number` is not 1 to 255, 55 when it
// is already open.
void check_file_number_free(int number, Where where);

// After the host opened `handle` for a free `number`: the record, set to
// `mode` with the handle, an empty buffer of kFileBufferSize bytes, no flags.
// 7 when the text store has no room for the record; the handle is closed
// then and the number stays free.
FileRecord& claim_file_number(int number, FileMode mode, platform::Handle handle, Where where);

// The record of `number`, which must be open in `mode`: 52 otherwise.
FileRecord& open_file_record(int number, FileMode mode, Where where);

// Free the record's number and the store's charge, then close its handle:
// how the close went.  The number is free even when the close fails.
platform::Failure release_file_number(FileRecord& record);
