#include "input/text_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "files/file_name.h"
#include "files/file_numbers.h"
#include "platform/platform.h"
#include "run/failure_classification.h"
#include "run/fatal_error.h"

namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kEndOfData = 0x1A;
constexpr std::uint8_t kNul = 0x00;

// Lines are gathered in steps of this many bytes.
constexpr std::size_t kStagingSize = 255;
// The longest line that fits in the text store.
constexpr std::size_t kLongestLine = Text::kMaxLength - 1;
// The most input bytes, NULs included, that one line may use up without
// ending.  Only dropped NULs let a line get this far (its content would have
// outgrown the store long before), as on an endless device such as
// /dev/zero; such a line ends the run with 14 instead of never ending.
constexpr std::size_t kLongestRawLine = 1024 * 1024;

// The buffer is used up: one read of up to 512 bytes.  When nothing was
// read, the at-end flag is set.
void refill(FileRecord& record, Where where) {
  std::size_t got = 0;
  platform::Failure failure =
      platform::read_block(record.handle, record.buffer, kFileBufferSize, &got);
  if (failure != platform::Failure::none) {
    fail_file_operation(FileOperation::read, failure, record.character_device, where);
  }
  record.count = static_cast<std::uint16_t>(got);
  record.position = 0;
  if (got == 0) record.at_end = true;
}

// The next byte of the file into `byte`, or false when there is none: the
// file is used up, or 0x1A stands next (it stays in place, so that nothing
// behind it is ever handed out).  Either way the at-end flag is then set.
bool fetch(FileRecord& record, std::uint8_t& byte, Where where) {
  if (record.at_end) return false;
  if (record.position == record.count) {
    refill(record, where);
    if (record.at_end) return false;
  }
  byte = record.buffer[record.position];
  if (byte == kEndOfData) {
    record.at_end = true;
    return false;
  }
  ++record.position;
  return true;
}

// Right after a fetch that handed out a byte, which is still in the buffer.
void put_back(FileRecord& record) { --record.position; }

// The bytes of the line being read: gathered in the staging area, which is
// appended to the line whenever it is full.  The staging area is not in the
// text store, so each join may move the line's bytes freely.
class Line {
 public:
  explicit Line(Where where) : where_(where) {}

  void add(std::uint8_t byte) {
    staging_[staged_++] = byte;
    if (staged_ == kStagingSize) append_staged();
  }

  Text finish() {
    if (line_.empty()) return text_of(staged(), where_);
    if (staged_ > 0) append_staged();
    return std::move(line_);
  }

 private:
  std::string_view staged() const { return {reinterpret_cast<const char*>(staging_), staged_}; }

  void append_staged() {
    if (line_.size() + staged_ > kLongestLine)
      fatal_error(ErrorNumber::out_of_string_space, where_);
    line_ = line_.empty() ? text_of(staged(), where_) : join(line_, staged(), where_);
    staged_ = 0;
  }

  Where where_;
  Text line_;
  std::size_t staged_ = 0;
  std::uint8_t staging_[kStagingSize];
};

// Whether a byte can be handed out: a fetch, with the byte put back.
bool byte_ahead(FileRecord& record, Where where) {
  std::uint8_t byte = 0;
  if (!fetch(record, byte, where)) return false;
  put_back(record);
  return true;
}

// At the CR that ends a line: an LF right behind it belongs to the line end;
// any other byte begins the next line.
void skip_lf(FileRecord& record, Where where) {
  std::uint8_t byte = 0;
  if (fetch(record, byte, where) && byte != kLf) put_back(record);
}

}  // namespace

void open_for_reading(const Text& name, int number, Where where) {
  platform::DosName resolved = resolve_file_name(name, where);
  check_file_number_free(number, where);
  platform::Handle handle = 0;
  bool character_device = false;
  platform::Failure failure = platform::open_for_reading(resolved, &handle, &character_device);
  if (failure != platform::Failure::none) {
    fail_file_operation(FileOperation::open_for_reading, failure, false, where);
  }
  FileRecord& record = claim_file_number(number, FileMode::reading, handle, where);
  record.character_device = character_device;
}

bool at_end(int number, Where where) {
  return !byte_ahead(open_file_record(number, FileMode::reading, where), where);
}

// The line rules, byte by byte:
//   plain      CR: the line ends (with an LF right behind it)
//   either     LF: stored, after LF
//   after LF   CR: stored (this CR does not end the line), plain
//   either     NUL: dropped, plain
//   either     any other byte: stored, plain
//   either     no byte (the file is used up, or 0x1A): the line ends
Text read_line(int number, Where where) {
  FileRecord& record = open_file_record(number, FileMode::reading, where);
  if (!byte_ahead(record, where)) fatal_error(ErrorNumber::input_past_end, where);
  Line line(where);
  bool after_lf = false;
  std::size_t used = 0;
  std::uint8_t byte = 0;
  while (fetch(record, byte, where)) {
    if (byte == kCr && !after_lf) {
      skip_lf(record, where);
      break;
    }
    if (++used > kLongestRawLine) fatal_error(ErrorNumber::out_of_string_space, where);
    after_lf = byte == kLf;
    if (byte != kNul) line.add(byte);
  }
  return line.finish();
}

void close_read_file(int number, Where where) {
  if (file_mode(number) != FileMode::reading) return;
  FileRecord& record = open_file_record(number, FileMode::reading, where);
  bool device = record.character_device;
  // The number is free before the host is asked, so that a failing close
  // leaves nothing for the closing at the end of the run.
  platform::Failure failure = release_file_number(record);
  // After a report, a failing close reports nothing more.
  if (failure != platform::Failure::none && last_error_number() == 0) {
    fail_file_operation(FileOperation::close, failure, device, where);
  }
}
