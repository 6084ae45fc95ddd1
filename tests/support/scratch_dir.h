#pragma once
// A fresh directory of real files for a unit test, removed at the end; and a
// stay in a directory as the process's working directory.
#include <string>

namespace scratch {

class Dir {
 public:
  Dir();
  ~Dir();
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;
  const std::string& path() const { return path_; }
  std::string at(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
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
