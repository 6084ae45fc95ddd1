#include "input/text_reader.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "input/file_name.h"
#include "input/file_numbers.h"
#include "platform/platform.h"
#include "run/failure_classification.h"
#include "run/fatal_error.h"
#include "text/text_store.h"

namespace {

constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kEndOfData = 0x1A;
constexpr std::uint8_t kNul = 0x00;

// Lines are gathered in steps of this many bytes.
constexpr std::size_t kStagingSize = 255;
// The longest line that fits in the text store.
constexpr std::size_t kLongestLine = Text::kMaxLength - 1;

// The length of the run of line content that starts at `at`: the bytes up to
// the first CR, LF, 0x1A or NUL.  The NUL that the reader puts behind the
// valid bytes of the buffer ends the run at the latest; the buffer has room
// behind it for the 16-byte steps.
std::size_t content_run(const std::uint8_t* at) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(static_cast<char>(kCr));
  const __m128i lf = _mm_set1_epi8(static_cast<char>(kLf));
  const __m128i end_of_data = _mm_set1_epi8(static_cast<char>(kEndOfData));
  const __m128i nul = _mm_setzero_si128();
  for (std::size_t offset = 0;; offset += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset));
    __m128i ends = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, end_of_data), _mm_cmpeq_epi8(bytes, nul)));
    int mask = _mm_movemask_epi8(ends);
    if (mask != 0) return offset + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#else
  std::size_t length = 0;
  for (;; ++length) {
    std::uint8_t byte = at[length];
    if (byte == kCr || byte == kLf || byte == kEndOfData || byte == kNul) return length;
  }
#endif
}

FileRecord& open_record(int number, Where where) {
  if (!is_file_number(number)) fatal_error(ErrorNumber::bad_file_name_or_number, where);
  // Straight from the table: a record open for reading was handed out by
  // its open, so the closing at the end already looks this far.
  FileRecord& record = file_table::records[number - kFirstFileNumber];
  if (record.mode != FileMode::reading) fatal_error(ErrorNumber::bad_file_name_or_number, where);
  return record;
}

// The buffer is used up: one read of up to 512 bytes.  False when nothing
// was read; the at-end flag is set then.
bool refill(FileRecord& record, Where where) {
  std::size_t got = 0;
  platform::Failure failure =
      platform::read_block(record.handle, record.buffer, kFileBufferSize, &got);
  if (failure != platform::Failure::none) {
    fail_file_operation(FileOperation::read, failure, record.character_device, where);
  }
  record.count = static_cast<std::uint16_t>(got);
  record.position = 0;
  record.buffer[got] = 0;
  if (got == 0) {
    record.at_end = true;
    return false;
  }
  return true;
}

// Whether a byte can be handed out, when the buffer is used up or 0x1A
// stands next.
bool byte_ahead_slow(FileRecord& record, Where where) {
  if (record.at_end) return false;
  if (record.position == record.count && !refill(record, where)) return false;
  if (record.buffer[record.position] == kEndOfData) {
    record.at_end = true;
    return false;
  }
  return true;
}

// Whether a byte can be handed out: a fetch that would hand one out, with the
// byte put back at once (it stays at the position).  When none can, the
// at-end flag is set: the file is used up, or 0x1A stands next (it stays in
// place; nothing behind it is ever handed out).
inline bool byte_ahead(FileRecord& record, Where where) {
  if (!record.at_end && record.position < record.count &&
      record.buffer[record.position] != kEndOfData) {
    return true;
  }
  return byte_ahead_slow(record, where);
}

// The bytes of the line being read: gathered in the staging area, appended
// to the line whenever it is full.  The staging area is not in the text
// store, so each join may move the line's bytes freely.  A line that is one
// run of content in the read buffer (the usual line) is taken from the buffer
// directly: the run is only noted, and copied to the staging area when more
// bytes follow or before the buffer is refilled.
class LineBuilder {
 public:
  explicit LineBuilder(Where where) : where_(where) {}

  void store(const std::uint8_t* bytes, std::size_t count) {
    if (noted_ == nullptr && staged_ == 0 && line_.empty() && count <= kStagingSize) {
      noted_ = bytes;
      noted_count_ = count;
      return;
    }
    settle();
    stage(bytes, count);
  }

  // The buffer is about to be refilled: a noted run is copied now.
  void settle() {
    if (noted_ == nullptr) return;
    stage(noted_, noted_count_);
    noted_ = nullptr;
  }

  Text finish() {
    if (noted_ != nullptr) return text_of(view(noted_, noted_count_), where_);
    if (staged_ == 0) return std::move(line_);
    if (line_.empty()) return text_of(view(staging_, staged_), where_);
    append_staged();
    return std::move(line_);
  }

 private:
  static std::string_view view(const std::uint8_t* bytes, std::size_t count) {
    return {reinterpret_cast<const char*>(bytes), count};
  }

  void stage(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
      std::size_t taken = count < kStagingSize - staged_ ? count : kStagingSize - staged_;
      std::memcpy(staging_ + staged_, bytes, taken);
      staged_ += taken;
      bytes += taken;
      count -= taken;
      if (staged_ == kStagingSize) append_staged();
    }
  }

  void append_staged() {
    if (line_.size() + staged_ > kLongestLine) fatal_error(ErrorNumber::out_of_string_space, where_);
    std::string_view staged = view(staging_, staged_);
    line_ = line_.empty() ? text_of(staged, where_) : join(line_, staged, where_);
    staged_ = 0;
  }

  Where where_;
  const std::uint8_t* noted_ = nullptr;  // a run still in the read buffer
  std::size_t noted_count_ = 0;
  Text line_;
  std::size_t staged_ = 0;
  std::uint8_t staging_[kStagingSize];
};

// The buffer is used up: the noted bytes of the line are saved, then the
// buffer is refilled.  False when nothing was read.
bool refill_during(LineBuilder& line, FileRecord& record, Where where) {
  line.settle();
  return refill(record, where);
}

}  // namespace

void open_for_reading(const Text& name, int number, Where where) {
  platform::DosName resolved = resolve_file_name(name, where);
  if (!is_file_number(number)) fatal_error(ErrorNumber::bad_file_name_or_number, where);
  FileRecord& record = file_record(number);
  if (record.mode != FileMode::free) fatal_error(ErrorNumber::file_already_open, where);
  platform::Handle handle = 0;
  bool character_device = false;
  platform::Failure failure = platform::open_for_reading(resolved, &handle, &character_device);
  if (failure != platform::Failure::none) {
    fail_file_operation(FileOperation::open_for_reading, failure, false, where);
  }
  if (!text_store::reserve_file_record()) {
    platform::close_file(handle);
    fatal_error(ErrorNumber::out_of_memory, where);
  }
  record.at_end = false;
  record.character_device = character_device;
  record.truncation_pending = false;
  record.count = 0;
  record.position = 0;
  record.buffer[0] = 0;  // the NUL behind the (no) valid bytes
  record.capacity = kFileBufferSize;
  record.handle = handle;
  record.mode = FileMode::reading;
}

bool at_end(int number, Where where) {
  return !byte_ahead(open_record(number, where), where);
}

namespace {

// A line ends at a CR, at the end of the data, or where 0x1A stands.  An LF
// is content, and so is a CR right behind an LF that is content; NUL is
// dropped.  Runs of other bytes are taken whole.
Text read_any_line(FileRecord& record, Where where) {
  LineBuilder line(where);
  bool after_lf = false;
  for (;;) {
    if (record.position == record.count && !refill_during(line, record, where)) break;
    const std::uint8_t* at = record.buffer + record.position;
    std::size_t run = content_run(at);
    if (run > 0) {
      line.store(at, run);
      after_lf = false;
    }
    const std::uint8_t* stop = at + run;
    record.position = static_cast<std::uint16_t>(stop - record.buffer);
    if (record.position == record.count) continue;  // the NUL behind the block
    std::uint8_t byte = *stop;
    if (byte == kEndOfData) {
      record.at_end = true;  // it stays in place
      break;
    }
    ++record.position;
    if (byte == kNul) {
      after_lf = false;
    } else if (byte == kLf) {
      line.store(stop, 1);
      after_lf = true;
    } else if (after_lf) {  // a CR right behind an LF of the line
      line.store(stop, 1);
      after_lf = false;
    } else {
      // The CR ends the line; an LF right behind it belongs to the line end.
      if (record.position < record.count || refill_during(line, record, where)) {
        if (record.buffer[record.position] == kLf) ++record.position;
      }
      break;
    }
  }
  return line.finish();
}

}  // namespace

Text read_line(int number, Where where) {
  FileRecord& record = open_record(number, where);
  // The usual line: content bytes and a CR, with the byte behind the CR, all
  // in the buffer; it becomes a text straight from the buffer.  (With the
  // buffer used up, the run ends at once at the NUL behind the valid bytes;
  // with 0x1A next it ends there: either way it is no usual line.)
  const std::uint8_t* at = record.buffer + record.position;
  std::size_t run = content_run(at);
  std::size_t cr = record.position + run;
  if (cr + 1 < record.count && record.buffer[cr] == kCr && run <= kStagingSize) {
    record.position = static_cast<std::uint16_t>(cr + 1);
    if (record.buffer[record.position] == kLf) ++record.position;
    return text_of({reinterpret_cast<const char*>(at), run}, where);
  }
  if (!byte_ahead(record, where)) fatal_error(ErrorNumber::input_past_end, where);
  return read_any_line(record, where);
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
    fail_file_operation(FileOperation::close, failure, record.character_device, where);
  }
}
