#pragma once
// Text values: byte strings of 0 to 32767 code page 437 bytes, held in the
// text store.  No byte value is special.  Texts are moved freely; a copy is
// made explicitly with copy(), since it takes room in the store and can fail.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/where.h"

class Text {
 public:
  static constexpr std::size_t kMaxLength = 32767;

  Text() noexcept = default;
  Text(Text&& other) noexcept;
  Text& operator=(Text&& other) noexcept;
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::uint8_t* data() const { return data_; }
  std::string_view view() const { return {reinterpret_cast<const char*>(data_), size_}; }
  std::uint8_t operator[](std::size_t i) const { return data_[i]; }

 private:
  friend Text make_text(std::size_t, Where);
  friend std::uint8_t* writable(Text&);
  std::uint8_t* data_ = nullptr;
  std::uint16_t size_ = 0;
};

// A new text of `length` bytes whose contents the caller then fills in
// through writable().  Error 14 when the store has no room.
Text make_text(std::size_t length, Where where = Where::current());
std::uint8_t* writable(Text& text);

// A text holding `bytes` (at most kMaxLength of them).
Text text_of(std::string_view bytes, Where where = Where::current());
Text copy(const Text& text, Where where = Where::current());

// The left text's bytes followed by the right one's.  Error 5 when the result
// would exceed 32767 bytes, 14 when it does not fit in the store.
Text join(const Text& left, const Text& right, Where where = Where::current());
// `right` must not point into the text store (the allocation may move it).
Text join(const Text& left, std::string_view right, Where where = Where::current());

// Append `spaces` spaces to `text` and keep its leftmost `keep` bytes.
Text pad_and_cut(const Text& text, std::size_t spaces, std::size_t keep,
                 Where where = Where::current());

// Equal only with the same length and the same bytes.
bool operator==(const Text& left, const Text& right);
bool operator==(const Text& left, std::string_view right);
