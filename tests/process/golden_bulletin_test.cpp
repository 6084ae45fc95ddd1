// The real program on the sample winners list writes the committed golden
// bulletin, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "process/process.h"

namespace {

std::string golden(const std::string& name) {
  std::ifstream in(std::string(VARNOK10_SOURCE_DIR) + "/tests/golden/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(GoldenBulletin, SampleWinnersGiveTheCommittedBulletin) {
  proc::TempDir dir;
  dir.write("VARNOK10.CFG", "Box\r\n\r\nBULLETIN.ANS\r\n\r\n");
  dir.write("WINNERS.ZRV", golden("WINNERS.ZRV"));
  proc::Result result = proc::run({.directory = dir.path(), .output = proc::Stdout::pipe});
  EXPECT_EQ(result.status, 0) << result.output;
  std::string expected = golden("BULLETIN.ANS");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(dir.read("BULLETIN.ANS"), expected);
}

}  // namespace
