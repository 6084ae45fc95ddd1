// The system calls of a run, as strace records them: the files get exactly
// the reads, the truncation and the writes of the 512-byte block rules, the
// console one write, and the statically linked program makes no call beyond
// those listed (with their reasons) in bench/README.md.  A change that adds a
// read, a write or any other call fails here.
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process/process.h"

namespace {

using proc::TempDir;

constexpr std::size_t kBlock = 512;
const std::string kConfiguration = "Mailbox\r\nout/\r\nVARNOK10.ANS\r\n(line 4 is not used)\r\n";
const std::string kBulletin = "out/VARNOK10.ANS";

// Records of two lines each, points and name, numbered from `first`.
std::string winners(int records, int first = 1) {
  std::string file;
  for (int r = first; r < first + records; ++r) {
    file +=
        std::to_string(200 - (r % 40) * 5) + "\r\nKalle Blomquist " + std::to_string(r) + "\r\n";
  }
  return file;
}

// One line of the trace.
struct Call {
  std::string name;    // "read", "openat", ...
  std::string file;    // the path strace gives for the first argument's descriptor
  long long size = 0;  // read and write: the byte count asked for
  std::string result;  // what follows " = "
  std::string line;    // the whole line
  long long returned() const { return std::atoll(result.c_str()); }
};

Call parse(const std::string& line) {
  Call call;
  call.line = line;
  std::size_t open = line.find('(');
  call.name = line.substr(0, open);
  if (open == std::string::npos) return call;
  std::size_t angle = line.find('<', open);
  std::size_t comma = line.find(',', open);
  if (angle != std::string::npos && angle < comma && line[open + 1] >= '0' &&
      line[open + 1] <= '9') {
    call.file = line.substr(angle + 1, line.find('>', angle) - angle - 1);
  }
  std::size_t equals = line.rfind(" = ");
  if (equals != std::string::npos) {
    call.result = line.substr(equals + 3);
    std::size_t close = line.rfind(')', equals);
    std::size_t last_comma = line.rfind(", ", close);
    if (close != std::string::npos && last_comma != std::string::npos) {
      call.size = std::atoll(line.substr(last_comma + 2, close - last_comma - 2).c_str());
    }
  }
  return call;
}

bool strace_installed() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (access((dir + "/strace").c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The program has no program interpreter: it is linked statically, and
// every call after the C library's start-up is its own.
bool statically_linked(const std::string& program) {
  std::ifstream in(program, std::ios::binary);
  Elf64_Ehdr header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    in.seekg(static_cast<std::streamoff>(header.e_phoff + i * header.e_phentsize));
    in.read(reinterpret_cast<char*>(&segment), sizeof segment);
    if (segment.p_type == PT_INTERP) return false;
  }
  return in.good();
}

struct Traced {
  int status = -1;
  std::string output;       // what reached standard output
  std::vector<Call> calls;  // from the program's first own call on
  std::vector<Call> all;
};

// One run under strace in `dir`: standard input from /dev/null, standard
// output to a file, no controlling terminal (the screen clearing then finds
// no terminal, as under a board's event scheduler).
Traced traced_run(const TempDir& dir) {
  std::string trace = dir.at("trace.txt");
  std::string output = dir.at("stdout.txt");
  std::string program = proc::binary();
  pid_t child = fork();
  if (child == 0) {
    proc::reset_signals();
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    setsid();
    int in = open("/dev/null", O_RDONLY);
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    close(in);
    close(out);
    // The leak checker stops the world with ptrace, which strace holds.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
    execlp("strace", "strace", "-y", "-o", trace.c_str(), program.c_str(), nullptr);
    _exit(127);
  }
  Traced result;
  int raw = 0;
  waitpid(child, &raw, 0);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.output = dir.read("stdout.txt");
  std::ifstream lines(trace);
  bool own = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.rfind("+++", 0) == 0 || line.rfind("---", 0) == 0) continue;
    Call call = parse(line);
    result.all.push_back(call);
    // The program's first own call: is standard input the console?
    if (call.name == "ioctl" && line.rfind("ioctl(0<", 0) == 0) own = true;
    if (own) result.calls.push_back(call);
  }
  return result;
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<Call> on_file(const Traced& traced, const std::string& name, const std::string& kind) {
  std::vector<Call> calls;
  for (const Call& call : traced.calls) {
    if (call.name == kind && ends_with(call.file, "/" + name)) calls.push_back(call);
  }
  return calls;
}

class SystemCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    if (proc::emulated()) {
      GTEST_SKIP() << "under qemu-user a system-call trace shows the emulator's calls, "
                      "not the program's";
    }
    if (!strace_installed()) {
      if (std::getenv("CI") != nullptr) FAIL() << "strace is needed (.ci/run installs it)";
      GTEST_SKIP() << "strace is not installed";
    }
    dir_.write("VARNOK10.CFG", kConfiguration);
    ASSERT_EQ(mkdir(dir_.at("out").c_str(), 0755), 0);
  }
  TempDir dir_;
};

TEST_F(SystemCalls, ASmallRunReadsAndWritesWholeBlocksOnly) {
  dir_.write("WINNERS.ZRV", winners(10));
  ASSERT_LT(winners(10).size(), kBlock);
  Traced run = traced_run(dir_);
  ASSERT_EQ(run.status, 0);
  ASSERT_FALSE(run.calls.empty()) << "no trace";

  // The configuration: four lines inside the first block; no end test.
  std::vector<Call> reads = on_file(run, "VARNOK10.CFG", "read");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].size, static_cast<long long>(kBlock));
  EXPECT_EQ(reads[0].returned(), static_cast<long long>(kConfiguration.size()));

  // The winners: line 20 ends inside the first block; one read, and reading
  // stops there.
  reads = on_file(run, "WINNERS.ZRV", "read");
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].size, static_cast<long long>(kBlock));
  EXPECT_EQ(reads[0].returned(), static_cast<long long>(winners(10).size()));

  // The bulletin: one cut to zero length before the first write, then full
  // blocks and the rest; floor((n - 1) / 512) + 1 writes for n bytes.
  long long n = static_cast<long long>(dir_.read(kBulletin).size());
  ASSERT_GT(n, 2);
  std::vector<Call> writes = on_file(run, "VARNOK10.ANS", "write");
  ASSERT_EQ(writes.size(), static_cast<std::size_t>((n - 1) / 512 + 1));
  for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
    EXPECT_EQ(writes[i].size, 512) << "write " << i + 1;
    EXPECT_EQ(writes[i].returned(), 512) << "write " << i + 1;
  }
  EXPECT_EQ(writes.back().size, n - static_cast<long long>(512 * (writes.size() - 1)));
  EXPECT_EQ(on_file(run, "VARNOK10.ANS", "ftruncate").size(), 1u);
  EXPECT_TRUE(on_file(run, "VARNOK10.ANS", "read").empty());
  bool cut_seen = false;
  for (const Call& call : run.calls) {
    if (!ends_with(call.file, "/VARNOK10.ANS")) continue;
    if (call.name == "ftruncate") cut_seen = true;
    if (call.name == "write") {
      EXPECT_TRUE(cut_seen) << "a write before the cut";
    }
  }

  // The console: the completion line in one write.
  EXPECT_EQ(run.output, "That's All - folks!\r\n");
  EXPECT_EQ(on_file(run, "stdout.txt", "write").size(), 1u);

  // Nothing is ever written to the input files.
  EXPECT_TRUE(on_file(run, "VARNOK10.CFG", "write").empty());
  EXPECT_TRUE(on_file(run, "WINNERS.ZRV", "write").empty());
  EXPECT_TRUE(on_file(run, "WINNERS.ZRV", "ftruncate").empty());
}

TEST_F(SystemCalls, TheWholeRunMakesOnlyTheListedCalls) {
  if (!statically_linked(proc::binary())) {
    GTEST_SKIP() << "counted for the statically linked release program only";
  }
  dir_.write("WINNERS.ZRV", winners(10));
  // As on a board: the bulletin of the last run is there.  (A first run
  // also looks for the file under other letter cases and creates it.)
  dir_.write(kBulletin, "the bulletin of the last run");
  Traced run = traced_run(dir_);
  ASSERT_EQ(run.status, 0);
  long long n = static_cast<long long>(dir_.read(kBulletin).size());
  std::map<std::string, int> kinds;
  for (const Call& call : run.calls) ++kinds[call.name];
  // Each is explained in bench/README.md.
  std::map<std::string, int> expected = {
      {"ioctl", 2},         // are standard input and output the console?
      {"rt_sigaction", 2},  // a vanished reader of standard output, a file size limit
      {"openat", 4},        // the terminal to clear, the two input files, the bulletin
      {"newfstatat", 5},    // the bulletin is there?; what each handle is; standard output
      {"fcntl", 4},         // the lock query of each file; the bulletin's open no longer waits
      {"read", 2},          // one block of each input file
      {"ftruncate", 1},     // the bulletin's old content goes at the first flush
      {"write", static_cast<int>((n - 1) / 512 + 1) + 1},  // the blocks, the line
      {"close", 3},                                        // each file
      {"exit_group", 1},
  };
  EXPECT_EQ(kinds, expected) << "each call is listed with its reason in bench/README.md; "
                                "a call added or dropped belongs there too";
  // Before them, the C library's own start-up: no file is opened there.
  for (const Call& call : run.all) {
    if (call.name == "ioctl") break;
    EXPECT_NE(call.name, "openat");
    EXPECT_NE(call.name, "read");
  }
}

// Other programs may lock the files as they like: varnok10 only asks
// (F_OFD_GETLK) and never takes a lock, not even for a moment.
TEST_F(SystemCalls, NoLockIsEverTaken) {
  dir_.write("WINNERS.ZRV", winners(10));
  dir_.write(kBulletin, "the bulletin of the last run");
  Traced run = traced_run(dir_);
  ASSERT_EQ(run.status, 0);
  int queries = 0;
  for (const Call& call : run.all) {
    EXPECT_NE(call.name, "flock") << call.line;
    if (call.name != "fcntl") continue;
    for (const char* taking : {"F_SETLK", "F_SETLKW", "F_OFD_SETLK", "F_OFD_SETLKW"}) {
      EXPECT_EQ(call.line.find(std::string(taking) + ","), std::string::npos) << call.line;
    }
    if (call.line.find("F_OFD_GETLK") != std::string::npos) ++queries;
  }
  EXPECT_EQ(queries, 3) << "one query per file";
}

// A first run, before the bulletin exists, looks the name up ignoring case
// and creates the file: each directory is listed once at most (a listing ends
// with the getdents64 that finds nothing), since the create and the open
// after it take the path that the first look-up found.
TEST_F(SystemCalls, AFirstRunListsNoDirectoryTwice) {
  struct Case {
    const char* what;
    const char* directory;  // configuration line 2
    std::size_t listings;
  };
  const Case kCases[] = {
      {"the directory as written", "out/", 1},              // out/ for the file
      {"the directory in another letter case", "OUT/", 2},  // . for out, then out/
  };
  for (const Case& c : kCases) {
    dir_.write("VARNOK10.CFG", std::string("Mailbox\r\n") + c.directory +
                                   "\r\nVARNOK10.ANS\r\n(line 4 is not used)\r\n");
    dir_.write("WINNERS.ZRV", winners(10));
    unlink(dir_.at(kBulletin).c_str());
    Traced run = traced_run(dir_);
    ASSERT_EQ(run.status, 0) << c.what;
    EXPECT_TRUE(dir_.exists(kBulletin)) << c.what;
    std::map<std::string, int> listings;
    std::size_t all = 0;
    for (const Call& call : run.calls) {
      if (call.name != "getdents64" || call.returned() != 0) continue;
      ++listings[call.file];
      ++all;
    }
    EXPECT_EQ(all, c.listings) << c.what;
    for (const auto& [directory, count] : listings) {
      EXPECT_EQ(count, 1) << c.what << ": " << directory << " listed " << count << " times";
    }
  }
}

// Reading stops behind line 20: the winners file is read block by block up
// to the one that holds the end of line 20, and no further, whatever follows.
// A file that ends first is read to its end: one more read finds nothing.
TEST_F(SystemCalls, AWinnersFileIsReadOnlyToTheEndOfLineTwenty) {
  const std::string long_name = "100\r\n" + std::string(1500, 'n') + "\r\n" + winners(3000, 2);
  std::size_t end_of_line_20 = 0;
  for (int line = 0; line < 20; ++line) end_of_line_20 = long_name.find("\r\n", end_of_line_20) + 2;
  struct Case {
    const char* what;
    std::string file;
    std::size_t reads;
  };
  const Case kCases[] = {
      {"3000 records", winners(3000), 1},
      {"a long first name, then 3000 records", long_name, (end_of_line_20 + kBlock - 1) / kBlock},
      {"line 20 without a line end", winners(9) + "7\r\nlast", 2},
      {"18 lines", winners(9), 2},
  };
  ASSERT_GT(end_of_line_20, 3 * kBlock);
  for (const Case& c : kCases) {
    dir_.write("WINNERS.ZRV", c.file);
    Traced run = traced_run(dir_);
    ASSERT_EQ(run.status, 0) << c.what;
    std::vector<Call> reads = on_file(run, "WINNERS.ZRV", "read");
    ASSERT_EQ(reads.size(), c.reads) << c.what;
    for (const Call& call : reads) EXPECT_EQ(call.size, static_cast<long long>(kBlock)) << c.what;
    long long read_in_all = 0;
    for (const Call& call : reads) read_in_all += call.returned();
    EXPECT_EQ(read_in_all, static_cast<long long>(std::min(c.reads * kBlock, c.file.size())))
        << c.what;
  }
}

}  // namespace
