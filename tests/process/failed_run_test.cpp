// A failed run with standard output redirected: one report line, the error
// number as the exit status, and no key prompt.
#include <gtest/gtest.h>

#include <string>

#include "process/process.h"
#include "support/report.h"

namespace {

using proc::TempDir;

TEST(FailedRun, RedirectedReportAndExitStatus) {
  TempDir dir;
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, 53);
  EXPECT_TRUE(is_report(result.output, "Datei nicht gefunden"));
}

}  // namespace
