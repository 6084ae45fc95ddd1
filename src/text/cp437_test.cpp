/*
 * Checks chosen code page 437 bytes against their UTF-8 forms: controls pass through as one byte,
 * the German letters take two and the box-drawing character three.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437, ControlsStayControls) {
  for (int byte : {0x0D, 0x0A, 0x1B, 0x00, 0x07}) {
    char ours[3];
    // This holds for 0x00 too: it yields one byte, not an empty result.
    ASSERT_EQ(cp437_to_utf8(static_cast<std::uint8_t>(byte), ours), 1u);
    EXPECT_EQ(ours[0], static_cast<char>(byte));
  }
}

TEST(Cp437, GermanLetters) {
  char out[3];
  EXPECT_EQ(std::string(out, cp437_to_utf8(0x84, out)), "\xC3\xA4");      // ä
  EXPECT_EQ(std::string(out, cp437_to_utf8(0xE1, out)), "\xC3\x9F");      // ß
  EXPECT_EQ(std::string(out, cp437_to_utf8(0xC9, out)), "\xE2\x95\x94");  // ╔
}

}  // namespace
