// The program as a scheduler runs it (cron, a systemd unit, a board's nightly
// event, several nodes at once): signals at their default actions, limits,
// other runs and other programs on the same files, files that are no plain
// files, and a terminal that must get its settings back on every way out.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "process/bulletin_runs.h"
#include "process/process.h"

namespace {

using namespace bulletin_runs;

// A field of /proc/PID/status ("SigBlk", "SigIgn") as a bit mask.
unsigned long long status_mask(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::strtoull(line.c_str() + field.size() + 1, nullptr, 16);
  }
  ADD_FAILURE() << "no " << field << " for " << pid;
  return ~0ull;
}

unsigned long long bit(int signal) { return 1ull << (signal - 1); }

// The harness starts the program as a scheduler does, whatever the test
// process itself has ignored or blocked: what the program ignores then is
// what it ignores itself.
TEST(ScheduledJob, StartsWithDefaultSignalsAndIgnoresOnlyItsOwn) {
  if (proc::emulated()) {
    GTEST_SKIP() << "under qemu-user /proc/PID/status shows the emulator's signal "
                    "dispositions, not the program's";
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before_usr1, before_xfsz;
  sigaction(SIGUSR1, &ignore, &before_usr1);
  sigaction(SIGXFSZ, &ignore, &before_xfsz);
  sigset_t blocked, before_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigprocmask(SIG_BLOCK, &blocked, &before_mask);

  TempDir dir;  // no input files: the report, then the key prompt waits
  proc::Terminal terminal({.directory = dir.path(), .environment = {"LC_ALL=C"}});
  sigaction(SIGUSR1, &before_usr1, nullptr);
  sigaction(SIGXFSZ, &before_xfsz, nullptr);
  sigprocmask(SIG_SETMASK, &before_mask, nullptr);
  ASSERT_TRUE(terminal.wait_for("Fortsetzen")) << terminal.output();
  EXPECT_EQ(status_mask(terminal.pid(), "SigBlk"), 0u);
  // A vanished reader of standard output and a file size limit end no run.
  // Signals 32 and 33 are the C library's own: no program (nor a scheduler)
  // can set them through sigaction, so they keep what the test's parent had
  // (GNU make, for one, starts its commands with both ignored).
  const unsigned long long library_own = bit(32) | bit(33);
  EXPECT_EQ(status_mask(terminal.pid(), "SigIgn") & ~library_own, bit(SIGPIPE) | bit(SIGXFSZ));
  terminal.type("q");
  for (int i = 0; i < 20 && terminal.still_running_after(0.5); ++i) terminal.type("q");
  EXPECT_EQ(terminal.wait_exit(1), 53);
}

}  // namespace
