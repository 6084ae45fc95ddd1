#include "input/text_reader.h"

#include "input/file_name.h"
#include "input/file_numbers.h"
#include "platform/platform.h"
#include "run/failure_classification.h"
#include "run/fatal_error.h"
#include "text/text_store.h"

namespace {

constexpr std::uint8_t kOutOfMemory = 7;
constexpr std::uint8_t kOutOfStringSpace = 14;
constexpr std::uint8_t kBadFileNumber = 52;
constexpr std::uint8_t kAlreadyOpen = 55;
constexpr std::uint8_t kInputPastEnd = 62;

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kEndOfData = 0x1A;
constexpr std::uint8_t kNul = 0x00;

constexpr int kNoByte = -1;
// Lines are gathered in steps of this many bytes.
constexpr std::size_t kStagingSize = 255;
// The longest line that fits in the text store.
constexpr std::size_t kLongestLine = Text::kMaxLength - 1;

FileRecord& open_record(int number, Where where) {
  if (!is_file_number(number)) fatal_error(kBadFileNumber, where);
  FileRecord& record = file_record(number);
  if (record.mode != FileMode::reading) fatal_error(kBadFileNumber, where);
  return record;
}

// The next byte, or kNoByte when the file is used up or 0x1A stands next.
int fetch(FileRecord& record, Where where) {
  if (record.at_end) return kNoByte;
  if (record.position == record.count) {
    std::size_t got = 0;
    platform::Failure failure =
        platform::read_block(record.handle, record.buffer, kFileBufferSize, &got);
    if (failure != platform::Failure::none) {
      fatal_error(error_number_for(FileOperation::read, failure, record.character_device), where);
    }
    record.count = static_cast<std::uint16_t>(got);
    record.position = 0;
    if (got == 0) {
      record.at_end = true;
      return kNoByte;
    }
  }
  std::uint8_t byte = record.buffer[record.position++];
  if (byte == kEndOfData) {
    --record.position;  // it stays in place; nothing behind it is handed out
    record.at_end = true;
    return kNoByte;
  }
  return byte;
}

// Only right after a fetch that handed out a byte, which is still in the
// buffer then.
void put_back(FileRecord& record) { --record.position; }

// The staging area's bytes appended to the line.  The staging area is not in
// the text store, so the join may move the line's bytes freely.
void append_staged(Text& line, const std::uint8_t* staging, std::size_t staged, Where where) {
  if (line.size() + staged > kLongestLine) fatal_error(kOutOfStringSpace, where);
  std::string_view bytes(reinterpret_cast<const char*>(staging), staged);
  line = line.empty() ? text_of(bytes, where) : join(line, bytes, where);
}

}  // namespace

void open_for_reading(const Text& name, int number, Where where) {
  platform::DosName resolved = resolve_file_name(name, where);
  if (!is_file_number(number)) fatal_error(kBadFileNumber, where);
  FileRecord& record = file_record(number);
  if (record.mode != FileMode::free) fatal_error(kAlreadyOpen, where);
  platform::Handle handle = 0;
  bool character_device = false;
  platform::Failure failure = platform::open_for_reading(resolved, &handle, &character_device);
  if (failure != platform::Failure::none) {
    fatal_error(error_number_for(FileOperation::open_for_reading, failure, false), where);
  }
  if (!text_store::reserve_file_record()) {
    platform::close_file(handle);
    fatal_error(kOutOfMemory, where);
  }
  record.at_end = false;
  record.character_device = character_device;
  record.truncation_pending = false;
  record.count = 0;
  record.position = 0;
  record.capacity = kFileBufferSize;
  record.handle = handle;
  record.mode = FileMode::reading;
}

bool at_end(int number, Where where) {
  FileRecord& record = open_record(number, where);
  if (fetch(record, where) == kNoByte) return true;
  put_back(record);
  return false;
}

Text read_line(int number, Where where) {
  FileRecord& record = open_record(number, where);
  int byte = fetch(record, where);
  if (byte == kNoByte) fatal_error(kInputPastEnd, where);
  std::uint8_t staging[kStagingSize];
  std::size_t staged = 0;
  Text line;
  bool after_lf = false;
  while (byte != kNoByte) {
    if (byte == kCr && !after_lf) {
      // The line ends; an LF right behind the CR belongs to the line end.
      int next = fetch(record, where);
      if (next != kNoByte && next != kLf) put_back(record);
      break;
    }
    if (byte == kNul) {
      after_lf = false;
    } else {
      if (staged == kStagingSize) {
        append_staged(line, staging, staged, where);
        staged = 0;
      }
      staging[staged++] = static_cast<std::uint8_t>(byte);
      after_lf = byte == kLf;
    }
    byte = fetch(record, where);
  }
  if (staged > 0) append_staged(line, staging, staged, where);
  return line;
}

void close_read_file(int number, Where where) {
  if (!is_file_number(number)) return;
  FileRecord& record = file_record(number);
  if (record.mode != FileMode::reading) return;
  // The number is free before the host is asked, so that a failing close
  // leaves nothing for the closing at the end of the run.
  record.mode = FileMode::free;
  text_store::release_file_record();
  platform::Failure failure = platform::close_file(record.handle);
  // After a report, a failing close reports nothing more.
  if (failure != platform::Failure::none && last_error_number() == 0) {
    fatal_error(error_number_for(FileOperation::close, failure, record.character_device), where);
  }
}
