// The files in examples/ are what make demo and the README show: CR LF text
// files as a board keeps them, and a complete run on them that writes the
// rows the README describes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "process/process.h"

namespace {

std::string example(const std::string& name) {
  std::ifstream in(std::string(VARNOK10_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every line of the file ends with CR LF; gives the number of lines.
int crlf_lines(const std::string& bytes) {
  int lines = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      if (i == 0 || bytes[i - 1] != '\r') return -1;
      ++lines;
    } else if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
      return -1;
    }
  }
  return bytes.empty() || bytes.back() == '\n' ? lines : -1;
}

TEST(Example, FilesAreCrLfTextWithFourConfigurationLinesAndMoreThanTenWinners) {
  EXPECT_EQ(crlf_lines(example("VARNOK10.CFG")), 4);
  int winner_lines = crlf_lines(example("WINNERS.ZRV"));
  EXPECT_GT(winner_lines, 20);
  EXPECT_EQ(winner_lines % 2, 0);
}

struct Row {
  std::string name;    // 17 bytes
  std::string points;  // 3 bytes
  std::string rank;
};

std::string fields(const Row& row) {
  std::string rank = row.rank;
  rank.resize(51, ' ');
  return row.name + "  " + row.points + " " + rank;
}

TEST(Example, RunWritesTheRowsTheReadmeDescribes) {
  proc::TempDir dir;
  dir.write("VARNOK10.CFG", example("VARNOK10.CFG"));
  dir.write("WINNERS.ZRV", example("WINNERS.ZRV"));
  std::filesystem::create_directory(dir.at("out"));
  proc::Result result = proc::run({.directory = dir.path(), .output = proc::Stdout::pipe});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "That's All - folks!\r\n");

  std::string bulletin = dir.read("out/VARNOK10.ANS");
  ASSERT_GE(bulletin.size(), 2u);
  EXPECT_EQ(bulletin.substr(bulletin.size() - 2), "\r\n");
  EXPECT_EQ(bulletin.find_first_of("\r\n"), bulletin.size() - 2) << "one line, one CR LF";

  // Points that match no key (250, 007, 12a) keep the rank of the row above;
  // a long name is cut after 17 bytes; umlauts are code page 437 (0x81).
  const Row rows[] = {
      {"Dr. Quax         ", "200", "35 Star General " + std::string(35, '*')},
      {"SilverFox        ", "187", "31 Star General " + std::string(31, '*')},
      {"W\x81stenfuchs      ", "250", "31 Star General " + std::string(31, '*')},
      {"Der Rote Baron   ", "150", "22 Star General " + std::string(22, '*')},
      {"Lady Ada         ", "112", "13 Star General " + std::string(13, '*')},
      {"MadMax           ", "96 ", "9 Star General " + std::string(9, '*')},
      {"Agent Null-Null  ", "007", "9 Star General " + std::string(9, '*')},
      {"Hans-J\x81rgen vom M", "57 ", "Lieutenant Colonel"},
      {"Zwerg Nase       ", "12a", "Lieutenant Colonel"},
      {"Gast             ", "3  ", "Civilian"},
  };
  std::size_t from = 0;
  for (const Row& row : rows) {
    std::size_t at = bulletin.find(fields(row), from);
    EXPECT_NE(at, std::string::npos) << "row of " << row.name;
    if (at != std::string::npos) from = at;
  }
  for (const char* hidden : {"Schwarzer Ritter", "Nachteule", "NoName"}) {
    EXPECT_EQ(bulletin.find(hidden), std::string::npos) << hidden << " is the 11th winner or later";
  }
}

}  // namespace
