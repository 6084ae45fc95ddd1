/*
 * Moves the process into a scratch directory, makes that directory its root where the host
 * permits, and gives the fuzz targets file helpers and a common way to stop. The order of setup
 * matters: input files are read and the symbolizer started while the old paths still resolve, and
 * the user namespace comes before the mounts and the chroot that need its privileges. Afterwards
 * the working directory is the parent of scratch, and entering and leaving scratch must alternate,
 * since both use relative paths.
 */
#include "scratch_root.h"

#include <dirent.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz {
namespace {

bool write_proc_file(const char* path, const std::string& text) {
  int fd = ::open(path, O_WRONLY);
  if (fd < 0) return false;
  // One write must take the whole text: the kernel accepts an ID map only in a single write, so a
  // short count is a failure.
  bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// An unprivileged user gets chroot inside a user namespace of its own, in
// which it is root.
bool become_root_in_user_namespace() {
  // Both IDs are read before unshare, because inside the new namespace they show as the overflow
  // ID until the maps are written.
  uid_t uid = ::getuid();
  gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER) != 0) return false;
  // Without this an unprivileged process may not write gid_map.
  write_proc_file("/proc/self/setgroups", "deny");
  return write_proc_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") &&
         write_proc_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n");
}

// Symbolizing any one address makes the sanitizer runtime launch its symbolizer now; after the
// chroot its path would no longer resolve.
void start_symbolizer() {
  char frame[256];
  __sanitizer_symbolize_pc(__builtin_return_address(0), "%p %F %L", frame, sizeof frame);
}

// /proc inside the new root, read-only (a fuzzed path must not write the
// kernel's settings), in a mount namespace of the process's own.
void bind_proc() {
  if (::unshare(CLONE_NEWNS) != 0) return;
  // Private propagation keeps the mounts below from spreading back to the host's mount namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
  ::mkdir("proc", 0555);
  if (::mount("/proc", "proc", nullptr, MS_BIND, nullptr) != 0) return;
  // A plain bind ignores the read-only flag, so a remount has to set it; if that fails, the
  // writable /proc is detached again.
  if (::mount(nullptr, "proc", nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    ::umount2("proc", MNT_DETACH);
  }
}

// The files named as arguments, read before the process leaves its
// directory.
struct InputFile {
  int index;
  std::string name;
  std::string content;
};

std::vector<InputFile> input_files(int argc, char** argv) {
  std::vector<InputFile> files;
  for (int i = 1; i < argc; ++i) {
    struct stat info;
    // Options and directories are skipped, so those arguments stay in argv as given.
    if (argv[i][0] == '-' || ::stat(argv[i], &info) != 0 || !S_ISREG(info.st_mode)) continue;
    std::string path = argv[i];
    files.push_back({i, path.substr(path.find_last_of('/') + 1), read_file(path)});
  }
  return files;
}

}  // namespace

bool enter_scratch_root(int* argc, char*** argv) {
  std::vector<InputFile> inputs = input_files(*argc, *argv);
  std::string directory;
  if (const char* given = std::getenv("VARNOK10_FUZZ_ROOT"); given != nullptr && *given != '\0') {
    directory = given;
    ::mkdir(directory.c_str(), 0755);
  } else {
    char pattern[] = "/tmp/varnok10-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) property_broken("no scratch directory under /tmp");
    directory = pattern;
  }
  start_symbolizer();
  if (::chdir(directory.c_str()) != 0) property_broken("cannot enter " + directory);
  // The result is not needed here: without the privileges the chroot below fails, and its outcome
  // decides what is returned.
  if (::getuid() != 0) become_root_in_user_namespace();
  bind_proc();
  bool isolated = ::chroot(".") == 0;
  if (isolated) {
    if (::chdir("/") != 0) property_broken("cannot enter the scratch root");
    // The null device, for paths that name NUL (where the host lets a
    // device node be made; elsewhere such a path fails like any missing
    // device).
    ::mkdir("dev", 0755);
    ::mknod("dev/null", S_IFCHR | 0666, makedev(1, 3));
  }
  ::mkdir("scratch", 0755);
  if (!inputs.empty()) ::mkdir("inputs", 0755);
  for (const InputFile& input : inputs) {
    // The argument index keeps equal names apart: a/x and b/x as arguments 1 and 2 become
    // inputs/1-x and inputs/2-x.
    std::string path = "inputs/" + std::to_string(input.index) + "-" + input.name;
    write_file(path, input.content.data(), input.content.size());
    (*argv)[input.index] = ::strdup(path.c_str());
  }
  std::fprintf(stderr, "scratch %s: %s\n", isolated ? "root" : "directory (no chroot)",
               directory.c_str());
  return isolated;
}

void enter_scratch() {
  if (::chdir("scratch") != 0) property_broken("cannot enter scratch/");
}

void leave_scratch() {
  if (::chdir("..") != 0) property_broken("cannot leave scratch/");
}

std::string read_file(const std::string& path) {
  std::string content;
  int fd = ::open(path.c_str(), O_RDONLY);
  // A file that cannot be opened reads the same as an empty one.
  if (fd < 0) return content;
  char block[4096];
  ssize_t got;
  while ((got = ::read(fd, block, sizeof block)) > 0)
    content.append(block, static_cast<std::size_t>(got));
  ::close(fd);
  return content;
}

void write_file(const std::string& path, const void* bytes, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) property_broken("cannot write " + path);
  const char* at = static_cast<const char*>(bytes);
  while (size > 0) {
    // A write may take only part of the bytes, so the loop goes on from where it stopped; size 0
    // just leaves an empty file.
    ssize_t written = ::write(fd, at, size);
    if (written <= 0) property_broken("cannot write " + path);
    at += written;
    size -= static_cast<std::size_t>(written);
  }
  ::close(fd);
}

void remove_files_below(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = directory == "/" ? "/" + name : directory + "/" + name;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) continue;
    // Directories are emptied but stay in place, and character devices are kept, so dev/null
    // outlives the cleanup between runs. Because of lstat, a symbolic link is itself removed and
    // not followed.
    if (S_ISDIR(info.st_mode)) {
      remove_files_below(path);
    } else if (!S_ISCHR(info.st_mode)) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(dir);
}

void property_broken(const std::string& message) {
  std::fprintf(stderr, "\nPROPERTY BROKEN: %s\n", message.c_str());
  // Aborting makes the fuzzer treat the current input as a crash.
  std::abort();
}

}  // namespace fuzz
