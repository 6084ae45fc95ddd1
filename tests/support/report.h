#pragma once
// Matching the report of a failed run as it reaches standard output: CR LF,
// the text, " in Modul PLONIX   an Adresse ", the location (four upper-case
// hex digits, a colon, four more), CR LF.  The unit tests and the process
// tests use the same rules.
#include <gtest/gtest.h>

#include <string>

// The report's bytes up to its location, which depends on the call site.
inline std::string report_without_location(const std::string& text) {
  return "\r\n" + text + " in Modul PLONIX   an Adresse ";
}

// The report line of `text` (no line breaks) as a regular expression.
inline std::string report_line_pattern(const std::string& text) {
  return text + " in Modul PLONIX   an Adresse [0-9A-F]{4}:[0-9A-F]{4}";
}

// Whether `output` is the report of `text` and nothing else.
inline ::testing::AssertionResult is_report(const std::string& output, const std::string& text) {
  const std::string head = report_without_location(text);
  const std::size_t location = head.size();
  bool matches = output.size() == location + 9 + 2 && output.compare(0, location, head) == 0 &&
                 output.compare(location + 9, 2, "\r\n") == 0;
  for (std::size_t i = 0; matches && i < 9; ++i) {
    char c = output[location + i];
    bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    matches = i == 4 ? c == ':' : hex;
  }
  if (matches) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not the report \"" << text << "\": " << output;
}
