#include "text/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Ascii, OnlyAToZFold) {
  for (int value = 0; value < 256; ++value) {
    auto byte = static_cast<std::uint8_t>(value);
    std::uint8_t expected = value >= 'a' && value <= 'z' ? value - 0x20 : byte;
    EXPECT_EQ(ascii_capital(byte), expected) << value;
  }
}

TEST(Ascii, EqualIgnoringCase) {
  EXPECT_TRUE(equal_ignoring_ascii_case("Winners.Zrv", "WINNERS.ZRV"));
  EXPECT_TRUE(equal_ignoring_ascii_case("", ""));
  EXPECT_FALSE(equal_ignoring_ascii_case("NUL", "NULL"));
  EXPECT_FALSE(equal_ignoring_ascii_case("A", "B"));
  // Code page 437 letters are never folded: a-umlaut 0x84 and A-umlaut 0x8E,
  // and the bytes 0x20 above A and a-umlaut stay apart too.
  EXPECT_FALSE(equal_ignoring_ascii_case("\x84", "\x8E"));
  EXPECT_FALSE(equal_ignoring_ascii_case("\xE1", "\xC1"));
  EXPECT_TRUE(
      equal_ignoring_ascii_case("gr\x81\xE1"
                                "e",
                                "GR\x81\xE1"
                                "E"));
}

}  // namespace
