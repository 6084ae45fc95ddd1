#include "text/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// The table agrees with the C library's own code page 437 converter for every
// byte that is not an ASCII control.
TEST(Cp437, MatchesTheSystemConverter) {
  iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    GTEST_SKIP() << "no CP437 converter here (in a cross build the target's C library "
                    "has no converter modules installed)";
  }
  for (int byte = 0x20; byte < 0x100; ++byte) {
    char in = static_cast<char>(byte);
    char out[8];
    char* in_at = &in;
    char* out_at = out;
    std::size_t in_left = 1, out_left = sizeof out;
    ASSERT_NE(iconv(converter, &in_at, &in_left, &out_at, &out_left), static_cast<std::size_t>(-1));
    char ours[3];
    std::size_t n = cp437_to_utf8(static_cast<std::uint8_t>(byte), ours);
    EXPECT_EQ(std::string(ours, n), std::string(out, out_at)) << byte;
  }
  iconv_close(converter);
}

TEST(Cp437, ControlsStayControls) {
  for (int byte : {0x0D, 0x0A, 0x1B, 0x00, 0x07}) {
    char ours[3];
    ASSERT_EQ(cp437_to_utf8(static_cast<std::uint8_t>(byte), ours), 1u);
    EXPECT_EQ(ours[0], static_cast<char>(byte));
  }
}

TEST(Cp437, GermanLetters) {
  char out[3];
  EXPECT_EQ(std::string(out, cp437_to_utf8(0x84, out)), "\xC3\xA4");  // ä
  EXPECT_EQ(std::string(out, cp437_to_utf8(0xE1, out)), "\xC3\x9F");  // ß
  EXPECT_EQ(std::string(out, cp437_to_utf8(0xC9, out)), "\xE2\x95\x94");  // ╔
}

}  // namespace
