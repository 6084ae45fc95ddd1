// The include graph between the directories under src/: the reader (input/)
// and the bulletin (bulletin/) know nothing of each other, and what both use
// (files/, text/, platform/) reaches up into neither.  Only run/ calls down
// into both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(VARNOK10_SOURCE_DIR) / "src";

struct Edge {
  std::string from;
  std::string to;
};

const Edge kForbidden[] = {
    {"input", "bulletin"}, {"bulletin", "input"}, {"files", "input"},       {"files", "bulletin"},
    {"files", "rank"},     {"text", "input"},     {"text", "bulletin"},     {"text", "rank"},
    {"text", "files"},     {"platform", "input"}, {"platform", "bulletin"}, {"platform", "rank"},
};

// The directories that the #include "dir/..." lines of `file` name.
std::set<std::string> included_directories(const fs::path& file) {
  std::set<std::string> directories;
  std::ifstream in(file);
  const std::string directive = "#include \"";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(directive, 0) != 0) continue;
    std::string target = line.substr(directive.size());
    std::size_t slash = target.find('/');
    if (slash != std::string::npos) directories.insert(target.substr(0, slash));
  }
  return directories;
}

TEST(IncludeGraph, NoForbiddenEdgeBetweenTheDirectories) {
  ASSERT_TRUE(fs::is_directory(kSource / "input")) << kSource;
  int files = 0;
  for (const Edge& edge : kForbidden) {
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource / edge.from)) {
      ++files;
      EXPECT_EQ(included_directories(entry.path()).count(edge.to), 0u)
          << entry.path().filename().string() << " in src/" << edge.from << " includes src/"
          << edge.to;
    }
  }
  EXPECT_GT(files, 0);
}

TEST(IncludeGraph, SeesAnIncludeOfAnotherDirectory) {
  std::set<std::string> directories = included_directories(kSource / "run" / "termination.cpp");
  EXPECT_EQ(directories.count("input"), 1u);
  EXPECT_EQ(directories.count("bulletin"), 1u);
}

}  // namespace
