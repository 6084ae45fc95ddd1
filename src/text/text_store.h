#pragma once
// The one pool that holds every text value of a run and the records of open
// files.  What counts against its capacity is the live total: a text of n > 0
// bytes is charged n + 2 bytes rounded up to an even number, the empty text
// nothing, an open file record kFileRecordCharge.  Dropped values free their
// charge at once; their bytes are reclaimed by compaction when needed.
#include <cstddef>
#include <cstdint>

namespace text_store {

inline constexpr std::size_t kCapacity = 52 * 1024;
// A file record: its 512-byte buffer plus the path, handle and counters.
inline constexpr std::size_t kFileRecordCharge = 512 + 128;

constexpr std::size_t charge_for(std::size_t length) {
  return length == 0 ? 0 : (length + 2 + 1) & ~std::size_t{1};
}

std::size_t live_total();
std::size_t room_left();

// Storage for a text of `length` > 0 bytes whose owner keeps the data pointer
// in `*owner`; compaction moves the bytes and updates `*owner`.  Returns
// nullptr when the live total would exceed the capacity.
std::uint8_t* allocate(std::uint8_t** owner, std::size_t length);
void release(std::uint8_t* data);
// The owner's pointer moved to `owner` (the text value was moved).
void rehome(std::uint8_t* data, std::uint8_t** owner);

// Charge or release one open file record; false when it does not fit.
bool reserve_file_record();
void release_file_record();

}  // namespace text_store
