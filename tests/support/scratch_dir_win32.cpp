// The Windows temporary directory for a test: a new directory under the
// user's temporary directory.  Parallel tests are separate processes, and
// Wine enforces sharing across them: the process id and a count keep every
// directory apart.
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "support/scratch_dir.h"

namespace scratch {
namespace {

std::atomic<unsigned> made{0};

}  // namespace

std::string make_temporary_directory() {
  std::string base = std::filesystem::temp_directory_path().string();
  if (!base.empty() && base.back() != '\\') base += '\\';
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate =
        base + "varnok10-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(made++);
    if (CreateDirectoryA(candidate.c_str(), nullptr)) return candidate;
  }
  throw std::runtime_error("cannot make a temporary directory");
}

}  // namespace scratch
