// The code page 437 table against the C library's converter (iconv, which
// the POSIX hosts have).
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

}  // namespace
