#include "bulletin/bulletin_file.h"

#include <cstring>

#include "files/device_name.h"
#include "files/file_name.h"
#include "files/file_numbers.h"
#include "platform/platform.h"
#include "run/failure_classification.h"
#include "run/fatal_error.h"

using platform::Failure;

namespace {

constexpr std::uint8_t kEndOfData = 0x1A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;

// The pending truncation, then the buffer in one write.  Failure::disk_full
// stands for a write that stored fewer bytes than it was given.  The buffer
// is empty afterwards, also after a failure: its bytes are never written
// again.
Failure flush_buffer(FileRecord& record) {
  if (record.truncation_pending) {
    record.truncation_pending = false;
    Failure failure = platform::truncate_file(record.handle);
    if (failure != Failure::none) {
      record.count = 0;
      return failure;
    }
  }
  std::size_t count = record.count;
  if (count == 0) return Failure::none;
  record.count = 0;
  std::size_t stored = 0;
  Failure failure = platform::write_block(record.handle, record.buffer, count, &stored);
  if (failure == Failure::none && stored < count) failure = Failure::disk_full;
  return failure;
}

// A failing flush closes the file at once and ends the run.
void flush(FileRecord& record, Where where) {
  Failure failure = flush_buffer(record);
  if (failure == Failure::none) return;
  bool device = record.character_device;
  release_file_number(record);  // whatever the close reports
  fail_file_operation(FileOperation::write, failure, device, where);
}

// One byte into the buffer, flushing it first when it is full.  A character
// device never gets 0x1A.
void put_byte(FileRecord& record, std::uint8_t byte, Where where) {
  if (record.character_device && byte == kEndOfData) return;
  if (record.count == record.capacity) flush(record, where);
  record.buffer[record.count++] = byte;
}

// Bytes into the buffer as put_byte puts them, a disk file's in runs.
void put_bytes(FileRecord& record, const std::uint8_t* bytes, std::size_t count, Where where) {
  if (record.character_device) {
    for (std::size_t i = 0; i < count; ++i) put_byte(record, bytes[i], where);
    return;
  }
  while (count > 0) {
    if (record.count == record.capacity) flush(record, where);
    std::size_t room = record.capacity - record.count;
    std::size_t taken = count < room ? count : room;
    std::memcpy(record.buffer + record.count, bytes, taken);
    record.count = static_cast<std::uint16_t>(record.count + taken);
    bytes += taken;
    count -= taken;
  }
}

platform::DosName resolved_path(const Text& path, Where where) {
  if (names_colon_device(path)) return colon_device_name(path);
  return resolve_file_name(path, where);
}

}  // namespace

void open_for_writing(const Text& path, int number, Where where) {
  const platform::DosName name = resolved_path(path, where);
  check_file_number_free(number, where);

  platform::Handle handle = 0;
  bool device = false;
  Failure failure = platform::open_for_writing(name, &handle, &device);
  if (failure == Failure::file_not_found) {
    failure = platform::create_file(name);
    if (failure != Failure::none) {
      fail_file_operation(FileOperation::create, failure, false, where);
    }
    failure = platform::open_for_writing(name, &handle, &device);
  }
  if (failure != Failure::none) {
    fail_file_operation(FileOperation::open_for_writing, failure, device, where);
  }
  FileRecord& record = claim_file_number(number, FileMode::writing, handle, where);
  record.character_device = device;
  if (record.character_device) {
    record.capacity = 1;
    failure = platform::set_raw_mode(handle);
    if (failure != Failure::none) {
      release_file_number(record);
      fail_file_operation(FileOperation::raw_mode, failure, true, where);
    }
  } else {
    record.truncation_pending = true;
  }
}

void write_text_line(int number, const Text& text, Where where) {
  FileRecord& record = open_file_record(number, FileMode::writing, where);
  static constexpr std::uint8_t kLineEnd[] = {kCarriageReturn, kLineFeed};
  put_bytes(record, text.data(), text.size(), where);
  put_bytes(record, kLineEnd, sizeof kLineEnd, where);
  if (record.character_device) flush(record, where);
}

void close_written_file(int number, Where where) {
  if (file_mode(number) != FileMode::writing) return;
  FileRecord& record = open_file_record(number, FileMode::writing, where);
  bool device = record.character_device;
  // A disk file's last block, and a truncation still pending.
  Failure failure = device ? Failure::none : flush_buffer(record);
  FileOperation operation = FileOperation::write;
  // The number is free before the host is asked to close; a close that
  // follows a failed flush reports nothing of its own.
  Failure closed = release_file_number(record);
  if (failure == Failure::none) {
    failure = closed;
    operation = FileOperation::close;
  }
  // While a report is being made, nothing is reported again.
  if (failure != Failure::none && last_error_number() == 0) {
    fail_file_operation(operation, failure, device, where);
  }
}
