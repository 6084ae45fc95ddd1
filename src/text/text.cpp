/*
 * Implements text values as sole owners of blocks in the text store. The store remembers the
 * address of each text's data pointer and rewrites that pointer when it compacts, so every move of
 * a text has to register the new address. New blocks come from make_text() alone; the functions
 * that build texts call it first and fill in the bytes afterwards. An empty text owns no block and
 * has a null data pointer.
 */
#include "text/text.h"

#include <cstring>
#include <utility>

#include "run/fatal_error.h"
#include "text/text_store.h"

Text::Text(Text&& other) noexcept : data_(other.data_), size_(other.size_) {
  if (data_ != nullptr) text_store::rehome(data_, &data_);
  // Leaves the source an empty text, so that its destructor does not release the block a second
  // time.
  other.data_ = nullptr;
  other.size_ = 0;
}

Text& Text::operator=(Text&& other) noexcept {
  // Without this check a self-move would release the block and then go on using it.
  if (this != &other) {
    if (data_ != nullptr) text_store::release(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    if (data_ != nullptr) text_store::rehome(data_, &data_);
  }
  return *this;
}

Text::~Text() {
  if (data_ != nullptr) text_store::release(data_);
}

Text make_text(std::size_t length, Where where) {
  // Checked before the length is narrowed to 16 bits below.
  if (length > Text::kMaxLength) fatal_error(ErrorNumber::illegal_function_call, where);
  Text text;
  // allocate() returns nullptr for length 0, which would be taken for a full store below.
  if (length == 0) return text;
  // The store records where the data pointer lives, to update it when it
  // compacts; the returned text is moved, and the move re-registers it.
  text.data_ = text_store::allocate(&text.data_, length);
  if (text.data_ == nullptr) fatal_error(ErrorNumber::out_of_string_space, where);
  text.size_ = static_cast<std::uint16_t>(length);
  return text;
}

// The pointer holds only until the next allocation, which may move the bytes.
std::uint8_t* writable(Text& text) { return text.data_; }

Text text_of(std::string_view bytes, Where where) {
  Text text = make_text(bytes.size(), where);
  if (!bytes.empty()) std::memcpy(writable(text), bytes.data(), bytes.size());
  return text;
}

Text copy(const Text& text, Where where) { return text_of(text.view(), where); }

namespace {

// The bytes of `left` and then `right` (a text or bytes outside the store),
// both read only after the allocation, which may compact the store and move
// the texts in it.
template <class Bytes>
Text joined(const Text& left, const Bytes& right, Where where) {
  std::size_t length = left.size() + right.size();
  if (length > Text::kMaxLength) fatal_error(ErrorNumber::illegal_function_call, where);
  Text result = make_text(length, where);
  if (length == 0) return result;
  std::uint8_t* out = writable(result);
  if (!left.empty()) std::memcpy(out, left.data(), left.size());
  if (!right.empty()) std::memcpy(out + left.size(), right.data(), right.size());
  return result;
}

}  // namespace

Text join(const Text& left, std::string_view right, Where where) {
  return joined(left, right, where);
}

Text join(const Text& left, const Text& right, Where where) { return joined(left, right, where); }

Text pad_and_cut(const Text& text, std::size_t spaces, std::size_t keep, Where where) {
  std::size_t padded = text.size() + spaces;
  // The limit applies to the padded length, even when `keep` would cut the result to less.
  if (padded > Text::kMaxLength) fatal_error(ErrorNumber::illegal_function_call, where);
  // "Bob" with 20 spaces and keep 17: padded is 23, length 17, so 3 bytes come from the text and
  // 14 are spaces.
  std::size_t length = keep < padded ? keep : padded;
  Text result = make_text(length, where);
  if (length == 0) return result;
  std::uint8_t* out = writable(result);
  std::size_t from_text = length < text.size() ? length : text.size();
  if (from_text != 0) std::memcpy(out, text.data(), from_text);
  std::memset(out + from_text, ' ', length - from_text);
  return result;
}

bool operator==(const Text& left, std::string_view right) { return left.view() == right; }
bool operator==(const Text& left, const Text& right) { return left.view() == right.view(); }
