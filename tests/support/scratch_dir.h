#pragma once
// A fresh directory of real files for a test, removed with everything in it
// at the end; and a stay in a directory as the process's working directory.
// The unit tests and the process tests both use it.
#include <string>

namespace scratch {

// Makes a new directory under the host's temporary directory, with a name
// no other test process uses at the same time, and gives its path
// (scratch_dir_posix.cpp, scratch_dir_win32.cpp).
std::string make_temporary_directory();

class Dir {
 public:
  Dir();
  ~Dir();
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;
  const std::string& path() const { return path_; }
  std::string at(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  // Whether the name exists as anything (a dangling link too).
  bool exists(const std::string& name) const;
  void make_dir(const std::string& name) const;

 private:
  std::string path_;
};

// The working directory is `path` while this lives, the old one again after.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path);
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::string previous_;
};

}  // namespace scratch
