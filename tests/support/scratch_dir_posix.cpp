// The POSIX temporary directory for a test: mkdtemp under $TMPDIR (or
// /tmp), open to every user (0755) so that a program run as another user
// can enter it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/scratch_dir.h"

namespace scratch {

std::string make_temporary_directory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "varnok10-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  chmod(pattern.c_str(), 0755);
  return pattern;
}

}  // namespace scratch
