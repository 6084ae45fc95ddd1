/*
 * Gives a test a temporary directory that is removed with its Dir object, and lets it change the
 * current directory for the life of a WorkingDirectory. Declare the WorkingDirectory after the Dir
 * it enters: it is then destroyed first, and Windows does not remove a directory that is still
 * current.
 */
#include "support/scratch_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace scratch {

namespace fs = std::filesystem;

Dir::Dir() : path_(make_temporary_directory()) {}

Dir::~Dir() {
  std::error_code ignored;
  // Make everything removable again, whatever a test did to the permission
  // bits (or, on Windows, the read-only attribute).
  constexpr fs::perms kRemovable = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
  for (auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    // A directory is unlocked here before the iterator steps into it.
    fs::permissions(entry.path(), kRemovable, ignored);
  }
  fs::remove_all(path_, ignored);
}

void Dir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(at(name), std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + at(name));
}

// A missing file reads as an empty string; exists tells the two apart.
std::string Dir::read(const std::string& name) const {
  std::ifstream in(at(name), std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool Dir::exists(const std::string& name) const {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(at(name), ignored));
}

void Dir::make_dir(const std::string& name) const { fs::create_directories(at(name)); }

WorkingDirectory::WorkingDirectory(const std::string& path)
    : previous_(fs::current_path().string()) {
  fs::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

}  // namespace scratch
