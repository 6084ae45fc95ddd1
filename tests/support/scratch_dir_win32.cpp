// The Windows build of scratch directories: a unique directory under the
// user's temporary directory; read-only attributes are cleared before it is
// removed.
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/scratch_dir.h"

namespace scratch {
namespace {

std::atomic<unsigned> made{0};

}  // namespace

Dir::Dir() {
  // Tests run in parallel processes: the process id and a count keep the
  // names apart.
  std::string base = std::filesystem::temp_directory_path().string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = base + "\\varnok10-unit-" + std::to_string(GetCurrentProcessId()) +
                            "-" + std::to_string(made++);
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch directory");
}

Dir::~Dir() {
  std::error_code ignored;
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  std::filesystem::remove_all(path_, ignored);
}

void Dir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(at(name), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + at(name));
}

void Dir::make_dir(const std::string& name) const {
  std::filesystem::create_directories(at(name));
}

WorkingDirectory::WorkingDirectory(const std::string& path)
    : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace scratch
