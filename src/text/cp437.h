#pragma once
#include <cstddef>
#include <cstdint>

// The Unicode code point of a code page 437 byte.  Bytes below 0x80 are ASCII
// and stay as they are (CR, LF and ESC remain controls).
std::uint16_t cp437_code_point(std::uint8_t byte);

// The UTF-8 form of a code page 437 byte, for showing the system's texts on a
// UTF-8 console and for file names on a host that names files in UTF-8.
// Returns the number of bytes written to `out` (1 to 3).
std::size_t cp437_to_utf8(std::uint8_t byte, char out[3]);
