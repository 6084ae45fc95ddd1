#pragma once
// The line rules of the program's text files, written out a second time in
// the plainest way, for the fuzz targets to compare the reader against:
//
//   - 0x1A ends the data: neither it nor anything behind it is a byte;
//   - NUL is dropped;
//   - CR ends a line, and an LF right behind it belongs to that line end;
//   - LF is line content, and so is a CR directly behind such an LF (a NUL
//     between the two makes that CR end the line again);
//   - the end of the data ends the last line.
//
// Lines are read as the winners file is read: an end test before every
// read, so a file yields no line once nothing is left.
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct ModelLine {
  std::string bytes;
  std::string ending;  // "\r\n", "\r" or "" (the data ended)
};

std::vector<ModelLine> model_lines(std::string_view file);

// The bytes the reader may hand out at all: the data up to the first 0x1A,
// NUL removed.
std::string readable_bytes(std::string_view file);

}  // namespace fuzz
