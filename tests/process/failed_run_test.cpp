// A failed run with standard output redirected: one report line, the error
// number as the exit status, and no key prompt.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "process/process.h"

namespace {

using proc::TempDir;

const std::string kLocation = "[0-9A-F]{4}:[0-9A-F]{4}";

TEST(FailedRun, RedirectedReportAndExitStatus) {
  TempDir dir;
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 53);
  std::regex expected("\r\nDatei nicht gefunden in Modul PLONIX   an Adresse " + kLocation + "\r\n");
  EXPECT_TRUE(std::regex_match(result.output, expected)) << result.output;
}

}  // namespace
