// The program as a scheduler runs it (cron, a systemd unit, a board's nightly
// event, several nodes at once): signals at their default actions, limits,
// other runs and other programs on the same files, files that are no plain
// files, and a terminal that must get its settings back on every way out.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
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
    if (line.rfind(field + ":", 0) == 0)
      return std::strtoull(line.c_str() + field.size() + 1, nullptr, 16);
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

// ---- the input files are never written -----------------------------------

// A bulletin path that reaches an input file through a symbolic link, a hard
// link or /dev/stdout-like names: 75, nothing cut, both inputs unchanged.
TEST(ScheduledJob, TheInputFilesAreNeverWrittenThroughALink) {
  struct Case {
    const char* what;
    const char* target;
    bool hard;
  };
  const Case kCases[] = {{"symbolic link to the winners", "WINNERS.ZRV", false},
                         {"hard link to the winners", "WINNERS.ZRV", true},
                         {"symbolic link to the configuration", "VARNOK10.CFG", false},
                         {"hard link to the configuration", "VARNOK10.CFG", true}};
  for (const Case& c : kCases) {
    TempDir dir;
    write_inputs(dir, "", "B.ANS");
    const std::string configuration = dir.read("VARNOK10.CFG");
    const std::string winners = dir.read("WINNERS.ZRV");
    int made = c.hard ? ::link(dir.at(c.target).c_str(), dir.at("B.ANS").c_str())
                      : ::symlink(c.target, dir.at("B.ANS").c_str());
    ASSERT_EQ(made, 0) << c.what;
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 75) << c.what;
    EXPECT_TRUE(is_report(result.output, kAccess)) << c.what << ": " << result.output;
    EXPECT_EQ(dir.read("VARNOK10.CFG"), configuration) << c.what;
    EXPECT_EQ(dir.read("WINNERS.ZRV"), winners) << c.what;
  }
}

// Line 3 = /dev/stdout with standard output redirected to a file: the
// bulletin goes to that file, the completion line does not overwrite it.
TEST(ScheduledJob, TheBulletinAsDevStdout) {
  TempDir dir;
  write_inputs(dir, "", "/dev/stdout");
  proc::Result result = proc::run(
      {.directory = dir.path(), .output = proc::Stdout::file, .output_file = dir.at("OUT.ANS")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("OUT.ANS"), reference_bulletin());
}

// ---- no lock of its own ----------------------------------------------------

// Fifty runs at once in one directory, several rounds, while a game keeps
// taking and giving back an exclusive flock on the winners list: every run
// completes, the game is never refused, the bulletin is one run's.
TEST(ScheduledJob, FiftyRunsAtOnceInOneDirectory) {
  TempDir dir;
  write_inputs(dir, "", "B.ANS");
  const std::string& bulletin = reference_bulletin();
  pid_t game = ::fork();
  if (game == 0) {
    int fd = ::open(dir.at("WINNERS.ZRV").c_str(), O_RDONLY);
    for (;;) {
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) _exit(1);  // refused: varnok10 held a lock
      ::flock(fd, LOCK_UN);
    }
  }
  constexpr int kRuns = 50;
  for (int round = 0; round < 4; ++round) {
    pid_t runs[kRuns];
    for (pid_t& run : runs) {
      run = ::fork();
      if (run == 0) {
        proc::reset_signals();
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        if (::chdir(dir.path().c_str()) != 0) _exit(126);
        proc::exec(proc::binary());
        _exit(127);
      }
    }
    for (pid_t run : runs) {
      int raw = 0;
      ::waitpid(run, &raw, 0);
      EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "round " << round << ": " << raw;
    }
    EXPECT_EQ(dir.read("B.ANS"), bulletin) << "round " << round;
  }
  int raw = 0;
  EXPECT_EQ(::waitpid(game, &raw, WNOHANG), 0) << "the game was refused its flock";
  ::kill(game, SIGKILL);
  ::waitpid(game, &raw, 0);
}

// ---- never block -------------------------------------------------------------

// Each ends within a few seconds (the harness gives up after 20) with its
// report, and the input files stay as they were.
TEST(ScheduledJob, AFifoWithNobodyAtTheOtherEnd) {
  {
    TempDir dir;  // the configuration: nothing to read, four lines missing
    dir.write("WINNERS.ZRV", winners());
    ASSERT_EQ(::mkfifo(dir.at("VARNOK10.CFG").c_str(), 0644), 0);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 62);
    EXPECT_TRUE(is_report(result.output, kPastEnd)) << result.output;
    EXPECT_EQ(dir.read("WINNERS.ZRV"), winners());
  }
  {
    TempDir dir;  // the winners: an empty list
    dir.write("VARNOK10.CFG", configuration("", "B.ANS"));
    ASSERT_EQ(::mkfifo(dir.at("WINNERS.ZRV").c_str(), 0644), 0);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, kCompletion);
    EXPECT_EQ(dir.read("VARNOK10.CFG"), configuration("", "B.ANS"));
  }
  {
    TempDir dir;  // the bulletin: a device that is not ready
    write_inputs(dir, "", "B.ANS");
    ASSERT_EQ(::mkfifo(dir.at("B.ANS").c_str(), 0644), 0);
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 24);
    EXPECT_TRUE(is_report(result.output, kNotReady)) << result.output;
    EXPECT_EQ(dir.read("WINNERS.ZRV"), winners());
  }
}

// A FIFO whose writer is there but sends nothing: the read does not wait.
TEST(ScheduledJob, AFifoWhoseWriterSendsNothing) {
  TempDir dir;
  dir.write("VARNOK10.CFG", configuration("", "B.ANS"));
  ASSERT_EQ(::mkfifo(dir.at("WINNERS.ZRV").c_str(), 0644), 0);
  int writer = ::open(dir.at("WINNERS.ZRV").c_str(), O_RDWR);  // holds both ends open
  ASSERT_GE(writer, 0);
  proc::Result result = proc::run({.directory = dir.path()});
  ::close(writer);
  EXPECT_EQ(result.status, 24);
  EXPECT_TRUE(is_report(result.output, kNotReady)) << result.output;
  EXPECT_FALSE(dir.exists("B.ANS"));
}

// A FIFO with a reader takes the bulletin like a device: byte by byte, no
// cut, all of it.
TEST(ScheduledJob, AFifoWithAReaderGetsTheBulletin) {
  TempDir dir;
  write_inputs(dir, "", "B.ANS");
  ASSERT_EQ(::mkfifo(dir.at("B.ANS").c_str(), 0644), 0);
  int reader = ::open(dir.at("B.ANS").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  proc::Result result = proc::run({.directory = dir.path()});
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  ::close(reader);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(got, reference_bulletin());
}

// /proc/kmsg waits for the kernel's next message: the run does not.
TEST(ScheduledJob, AnInputThatWouldWaitForEver) {
  if (::access("/proc/kmsg", R_OK) != 0) GTEST_SKIP() << "/proc/kmsg cannot be read here";
  TempDir dir;
  dir.write("VARNOK10.CFG", configuration("", "B.ANS"));
  ASSERT_EQ(::symlink("/proc/kmsg", dir.at("WINNERS.ZRV").c_str()), 0);
  proc::Result result = proc::run({.directory = dir.path()});
  // The kernel's messages end in LF alone, so all that is waiting there is
  // one line: it does not fit (14), or the read finds nothing more (71).
  EXPECT_TRUE(result.status == 71 || result.status == 14) << result.status;
  EXPECT_TRUE(is_report(result.output, result.status == 71 ? kDriveNotReady : kNoRoom))
      << result.output;
  EXPECT_FALSE(dir.exists("B.ANS"));
}

// ---- the terminal is given back on every way out ---------------------------

bool echoes(const struct termios& t) {
  return (t.c_lflag & ECHO) != 0 && (t.c_lflag & ICANON) != 0;
}
bool raw_input(const struct termios& t) { return (t.c_lflag & (ECHO | ICANON)) == 0; }

// At the key prompt (no input files: the report, then the wait), a signal
// whose default action ends the process: the terminal has echo and line
// editing back, and the process ended by that very signal.
TEST(ScheduledJob, EveryEndingSignalGivesTheTerminalBackFirst) {
  const int kSignals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM,   SIGPROF,
                          SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGRTMIN + 1};
  for (int signal : kSignals) {
    TempDir dir;
    proc::Terminal terminal({.directory = dir.path(), .environment = {"LC_ALL=C"}});
    ASSERT_TRUE(terminal.wait_for("Fortsetzen")) << signal;
    ASSERT_TRUE(terminal.wait_settings(raw_input)) << signal;
    ::kill(terminal.pid(), signal);
    EXPECT_EQ(terminal.wait_exit(), -1) << signal;
    EXPECT_EQ(terminal.ending_signal(), signal);
    EXPECT_TRUE(echoes(terminal.settings())) << signal;
  }
}

// A stop gives the terminal back; once continued, the prompt has its raw
// mode again and goes on waiting for the key.
TEST(ScheduledJob, AStopGivesTheTerminalBackAndTheWaitGoesOn) {
  TempDir dir;
  proc::Terminal terminal({.directory = dir.path(), .environment = {"LC_ALL=C"}, .as_job = true});
  ASSERT_TRUE(terminal.wait_for("Fortsetzen"));
  ASSERT_TRUE(terminal.wait_settings(raw_input));
  ::kill(terminal.pid(), SIGTSTP);
  ASSERT_TRUE(terminal.wait_stopped());
  EXPECT_TRUE(echoes(terminal.settings()));
  ::kill(terminal.pid(), SIGCONT);
  EXPECT_TRUE(terminal.wait_settings(raw_input));
  EXPECT_TRUE(terminal.still_running_after(0.5)) << "still waiting for the key";
  for (int i = 0; i < 20; ++i) {
    terminal.type("q");
    if (!terminal.still_running_after(0.5)) break;
  }
  EXPECT_EQ(terminal.wait_exit(1), 53);
}

// The terminal as the bulletin file (CON): output processing is off while
// the bulletin goes out byte by byte.  The test holds the output (XOFF), so
// the run is caught in the middle of it by SIGTERM: output processing is
// back on, and SIGTERM ended the process.
// (The XOFF races with the run, which writes the bulletin a millisecond
// after the clearing: a run that finished first is tried again.)
TEST(ScheduledJob, AnEndingSignalWhileTheConsoleIsTheBulletin) {
  auto raw_output = [](const struct termios& t) { return (t.c_oflag & OPOST) == 0; };
  bool caught = false;
  for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
    TempDir dir;
    write_inputs(dir, "", "CON");
    proc::Terminal terminal({.directory = dir.path(), .environment = {"LC_ALL=C"}});
    if (!terminal.wait_for("\x1b[2J")) continue;
    terminal.type("\x13");  // XOFF: the terminal takes no more output
    if (!terminal.wait_settings(raw_output, 1)) continue;
    // Held in the middle of the bulletin, or the XOFF came too late.
    if (!terminal.still_running_after(0.3)) continue;
    caught = true;
    ::kill(terminal.pid(), SIGTERM);
    terminal.type("\x11");  // XON
    EXPECT_EQ(terminal.wait_exit(), -1);
    EXPECT_EQ(terminal.ending_signal(), SIGTERM);
    EXPECT_NE(terminal.settings().c_oflag & OPOST, 0u) << "output processing is back";
  }
  EXPECT_TRUE(caught) << "the bulletin was never caught on its way out";
}

}  // namespace
