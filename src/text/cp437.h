#pragma once
#include <cstddef>
#include <cstdint>

// The UTF-8 form of a code page 437 byte, for showing the system's texts on a
// UTF-8 console.  Bytes below 0x80 are ASCII and stay as they are (the
// console needs CR, LF and ESC as controls).  Returns the number of bytes
// written to `out` (1 to 3).
std::size_t cp437_to_utf8(std::uint8_t byte, char out[3]);
