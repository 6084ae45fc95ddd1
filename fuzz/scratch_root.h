#pragma once
// The fuzz targets run the program's real file code on real files.  Since a
// fuzzed name or configuration may name any path, each target first makes a
// scratch directory the root of its process (chroot, as root or inside a new
// user namespace): whatever a fuzzed path names then lies inside it.
//
// Layout of that directory (run_fuzzers.sh makes it and removes it):
//   corpus/ seeds/ artifacts/   libFuzzer's, given to it as relative paths
//   scratch/                    where each input runs (its current directory)
//   proc/                       the host's /proc, bound in where the host
//                               allows it, for the sanitizers' reports
//   dev/null                    the null device, where the host allows it
#include <cstddef>
#include <string>

namespace fuzz {

// Makes the directory named by VARNOK10_FUZZ_ROOT (or a new one under /tmp)
// the process's root and current directory.  Before that, the sanitizers'
// symbolizer is started, so that reports still name functions and lines.
// Gives false when the host allows no chroot; the process then works in
// that directory as its current directory, and targets must not let a
// fuzzed path reach the host.
// Input files named on the command line (to run a crash again) are copied
// into inputs/ first and their arguments changed to match.
bool enter_scratch_root(int* argc, char*** argv);

// Runs one input inside scratch/ (enter), then back to the root (leave), so
// that libFuzzer's relative paths keep working.
void enter_scratch();
void leave_scratch();

// The whole file, or an empty string when it cannot be read.
std::string read_file(const std::string& path);
// The file made anew with exactly these bytes; aborts when that fails.
void write_file(const std::string& path, const void* bytes, std::size_t size);
// Removes every entry of `directory` but the sub-directories it holds, and
// the entries of those, recursively.
void remove_files_below(const std::string& directory);

// Prints the message and aborts: libFuzzer then keeps the input.
[[noreturn]] void property_broken(const std::string& message);

}  // namespace fuzz
