// tools/where reads an address of a real report back to its source line.
#include <stdio.h>

#include <gtest/gtest.h>

#include <string>

#include "process/bulletin_runs.h"
#include "process/process.h"

namespace {

using namespace bulletin_runs;

std::string where(const std::string& address) {
  std::string command = std::string(VARNOK10_SOURCE_DIR) + "/tools/where " + address + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

// The address of a report: the nine characters before its last CR LF.
std::string address_of(const std::string& report) { return report.substr(report.size() - 11, 9); }

TEST(Where, AnAddressNamesTheFileAndLineOfTheFailingCall) {
  struct Case {
    const char* what;
    const char* missing;  // an input file left out, or nullptr
    std::string file;     // configuration line 3
    const char* source;   // what tools/where prints
    const char* call;     // and the call on that line
  };
  const Case kCases[] = {
      {"no configuration", "VARNOK10.CFG", "B.ANS", "src/input/configuration.cpp:", "VARNOK10.CFG"},
      {"no winners", "WINNERS.ZRV", "B.ANS", "src/input/winners_list.cpp:", "WINNERS.ZRV"},
      {"an empty bulletin path", nullptr, "", "src/run/bulletin_run.cpp:", "open_for_writing"},
  };
  for (const Case& c : kCases) {
    TempDir dir;
    write_inputs(dir, "", c.file);
    if (c.missing != nullptr) std::remove(dir.at(c.missing).c_str());
    proc::Result result = proc::run({.directory = dir.path()});
    ASSERT_NE(result.status, 0) << c.what;
    std::string found = where(address_of(result.output));
    EXPECT_EQ(found.rfind(c.source, 0), 0u) << c.what << ": " << found;
    EXPECT_NE(found.find(c.call), std::string::npos) << c.what << ": " << found;
  }
}

TEST(Where, AnAddressOfNoSourceFileIsSaidSo) {
  EXPECT_NE(where("0000:0001").find("no source file"), std::string::npos);
  EXPECT_NE(where("nonsense").find("usage"), std::string::npos);
}

}  // namespace
