/*
 * Splits a file's bytes into lines in one pass, one byte at a time and without blocks or look-back
 * beyond a single flag.
 */
#include "line_model.h"

namespace fuzz {

std::vector<ModelLine> model_lines(std::string_view file) {
  std::string_view data = file.substr(0, file.find('\x1a'));
  std::vector<ModelLine> lines;
  std::size_t at = 0;
  while (at < data.size()) {
    ModelLine line;
    bool after_lf = false;
    while (at < data.size()) {
      char byte = data[at++];
      if (byte == '\0') {
        // A tail of only NULs still gives one last line, with empty bytes and empty ending.
        after_lf = false;
      } else if (byte == '\r' && !after_lf) {
        line.ending = "\r";
        if (at < data.size() && data[at] == '\n') {
          line.ending += '\n';
          ++at;
        }
        break;
      } else {
        line.bytes += byte;
        // A CR kept as content clears the flag, so in LF CR CR the second CR ends the line.
        after_lf = byte == '\n';
      }
    }
    lines.push_back(line);
  }
  return lines;
}

std::string readable_bytes(std::string_view file) {
  std::string bytes;
  for (char byte : file.substr(0, file.find('\x1a'))) {
    if (byte != '\0') bytes += byte;
  }
  return bytes;
}

}  // namespace fuzz
