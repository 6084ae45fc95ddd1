#pragma once
// ASCII letter case, the only letter case the system ever folds: a to z and
// A to Z.  Bytes fold as unsigned values, so that 0x80 to 0xFF (code page 437
// letters such as 0x84, a-umlaut) always stay as they are.
#include <cstddef>
#include <cstdint>
#include <string_view>

// a to z become A to Z; every other byte stays.
constexpr std::uint8_t ascii_capital(std::uint8_t byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 'a' + 'A') : byte;
}

// The same bytes but for the case of ASCII letters.
constexpr bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_capital(static_cast<std::uint8_t>(a[i])) !=
        ascii_capital(static_cast<std::uint8_t>(b[i]))) {
      return false;
    }
  }
  return true;
}
