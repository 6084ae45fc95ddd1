#include "text/text_store.h"

#include <cstring>

namespace text_store {
namespace {

// Physical layout: blocks of a header and the bytes rounded up to 8, taken
// from the top of a static arena.  The arena is large enough to hold every
// live value at once after compaction, whatever their sizes: the smallest
// value (1 byte, charged 4) takes 24 bytes here.  The header is 16 bytes with
// 4-byte pointers too, so that every block starts 8-aligned.
struct alignas(8) Header {
  std::uint8_t** owner;  // nullptr once released
  std::uint32_t length;  // bytes of the text
  std::uint32_t size;    // bytes reserved for them, a multiple of 8
};
static_assert(sizeof(Header) == 16);

constexpr std::size_t kWorstRatio = (sizeof(Header) + 8) / charge_for(1);
constexpr std::size_t kArenaSize = kWorstRatio * kCapacity;
// Compaction starts once this much of the arena is in use, so that a run
// touches little more memory than it keeps alive.
constexpr std::size_t kFirstCompactionMark = 16 * 1024;

alignas(16) std::uint8_t arena[kArenaSize];
std::size_t top = 0;
std::size_t mark = kFirstCompactionMark;
std::size_t live = 0;

constexpr std::size_t round8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }

Header* header_of(std::uint8_t* data) { return reinterpret_cast<Header*>(data - sizeof(Header)); }

void compact() {
  std::size_t to = 0;
  for (std::size_t at = 0; at < top;) {
    auto* header = reinterpret_cast<Header*>(arena + at);
    std::size_t block = sizeof(Header) + header->size;
    if (header->owner != nullptr) {
      if (to != at) std::memmove(arena + to, arena + at, block);
      auto* moved = reinterpret_cast<Header*>(arena + to);
      *moved->owner = arena + to + sizeof(Header);
      to += block;
    }
    at += block;
  }
  top = to;
}

// A block of `length` bytes at the top, which has room for it.
std::uint8_t* place(std::uint8_t** owner, std::size_t length) {
  auto* header = reinterpret_cast<Header*>(arena + top);
  header->owner = owner;
  header->length = static_cast<std::uint32_t>(length);
  header->size = static_cast<std::uint32_t>(round8(length));
  top += sizeof(Header) + header->size;
  live += charge_for(length);
  return reinterpret_cast<std::uint8_t*>(header) + sizeof(Header);
}

// Compacts, raises the mark until the block fits, then places it.  Out of
// line, so that the usual allocation stays a few instructions long.
[[gnu::noinline]] std::uint8_t* place_after_compaction(std::uint8_t** owner, std::size_t length) {
  compact();
  // Keep at least half of the mark free after a compaction, so that a
  // store full of live values is not walked again at every allocation.
  std::size_t block = sizeof(Header) + round8(length);
  while ((top + block) * 2 > mark && mark < kArenaSize) mark *= 2;
  if (mark > kArenaSize) mark = kArenaSize;
  return place(owner, length);
}

}  // namespace

std::size_t live_total() { return live; }
std::size_t room_left() { return kCapacity - live; }

std::uint8_t* allocate(std::uint8_t** owner, std::size_t length) {
  if (length == 0 || charge_for(length) > kCapacity - live) return nullptr;
  if (top + sizeof(Header) + round8(length) > mark) return place_after_compaction(owner, length);
  return place(owner, length);
}

void release(std::uint8_t* data) {
  Header* header = header_of(data);
  live -= charge_for(header->length);
  header->owner = nullptr;
  if (reinterpret_cast<std::uint8_t*>(header) + sizeof(Header) + header->size == arena + top) {
    top -= sizeof(Header) + header->size;
  }
}

void rehome(std::uint8_t* data, std::uint8_t** owner) { header_of(data)->owner = owner; }

bool reserve_file_record() {
  if (kFileRecordCharge > kCapacity - live) return false;
  live += kFileRecordCharge;
  return true;
}

void release_file_record() { live -= kFileRecordCharge; }

}  // namespace text_store
