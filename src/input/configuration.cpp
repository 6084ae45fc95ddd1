/*
 * Reads the configuration's four lines through the text line reader and joins two into a path.
 */
#include "input/configuration.h"

#include "input/text_reader.h"

namespace {
constexpr int kFileNumber = 1;
}  // namespace

void read_configuration(Configuration& configuration) {
  open_for_reading(text_of("VARNOK10.CFG"), kFileNumber);
  // Separate calls, not a loop, give each read its own reported location.
  configuration.lines[0] = read_line(kFileNumber);
  configuration.lines[1] = read_line(kFileNumber);
  configuration.lines[2] = read_line(kFileNumber);
  configuration.lines[3] = read_line(kFileNumber);
  close_read_file(kFileNumber);
}

Text bulletin_file_path(const Configuration& configuration, Where where) {
  return join(configuration.lines[1], configuration.lines[2], where);
}
