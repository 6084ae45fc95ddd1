#pragma once
// Running the real program as a process: in a temporary directory of real
// files, with standard output to a pipe, a file or a pseudo-terminal.
#include <sys/types.h>
#ifndef _WIN32
#include <termios.h>
#include <time.h>
#endif

#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace proc {

std::string binary();

// A cross build runs the tests and the program under an emulator (qemu-user):
// VARNOK10_EMULATOR names its command, the words separated by spaces; it is
// empty in a native build.
inline bool emulated() { return VARNOK10_EMULATOR[0] != '\0'; }
// In a forked child: replaces the process by `program` with `arguments`,
// started through the emulator in a cross build.  Returns only when the
// exec fails.
void exec(const std::string& program, const std::vector<std::string>& arguments = {});

// As a scheduler starts a job: every signal at its default disposition and
// none blocked.  Called in the child, before the exec.
void reset_signals();

// A fresh directory, removed with everything in it at the end (the unit
// tests' scratch directory).
using TempDir = scratch::Dir;

enum class Stdin { null, closed };
enum class Stdout { pipe, closed_pipe, file };

struct Options {
  std::string directory;
  std::vector<std::string> arguments;
  Stdin input = Stdin::null;
  Stdout output = Stdout::pipe;
  std::string output_file;               // with Stdout::file
  std::vector<std::string> environment;  // extra NAME=value entries
  // The largest file the program may write, in bytes (RLIMIT_FSIZE); SIGXFSZ
  // stays at its default action, as under any scheduler; -1: no limit.
  long file_size_limit = -1;
  // Run as the unprivileged user and group 65534, so that permission bits
  // count also when the tests run as root.  That user runs a copy of the
  // program in a directory it may enter, wherever the checkout lies.
  bool as_nobody = false;
  // For Terminal: standard input from /dev/null instead of the terminal.
  bool redirect_input_to_null = false;
  // For Terminal: the program as a shell with job control starts a job, in
  // a process group of its own in the terminal's session, so that a stop
  // signal stops it.
  bool as_job = false;
};

struct Result {
  int status = -1;  // exit status, or -1 when a signal ended it
  int signal = 0;
  std::string output;  // what reached the pipe
};

// Runs the program without a controlling terminal and waits for it (at most
// 20 seconds, then it is killed and the test fails).
Result run(const Options& options);

// The program on a pseudo-terminal that is its controlling terminal and its
// standard input and output (unless `Options` redirects one of them: with
// Stdout::file standard output goes to that file, with
// redirect_input_to_null standard input comes from /dev/null).
class Terminal {
 public:
  explicit Terminal(const Options& options);
  ~Terminal();
  // Reads until `text` has appeared in the output (true) or `seconds` passed.
  bool wait_for(const std::string& text, double seconds = 10);
  void type(const std::string& keys);
  // Whether the program is still running after `seconds`.
  bool still_running_after(double seconds);
  // Waits for the end (at most `seconds`); the exit status or -1.
  int wait_exit(double seconds = 10);
  // The signal that ended the program, 0 when none did.
  int ending_signal() const { return signal_; }
  // Waits until the program has stopped (SIGTSTP and the like): true, or
  // false after `seconds`.
  bool wait_stopped(double seconds = 10);
#ifndef _WIN32
  // The terminal's settings as the program left them.
  struct termios settings() const;
  // Waits until `pred(settings())` holds (true) or `seconds` passed, without
  // reading what the program writes.
  template <typename Pred>
  bool wait_settings(Pred pred, double seconds = 10);
#endif
  // The program's process (with as_job not the shell's).
  pid_t pid() const { return job_; }
  const std::string& output() const { return output_; }

 private:
  void drain(double seconds);
  int master_ = -1;
  pid_t pid_ = -1;
  pid_t job_ = -1;
  int status_ = -1;
  int signal_ = 0;
  bool ended_ = false;
  std::string output_;
};

#ifndef _WIN32
template <typename Pred>
bool Terminal::wait_settings(Pred pred, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.01) {
    if (pred(settings())) return true;
    struct timespec step {
      0, 10 * 1000 * 1000
    };
    nanosleep(&step, nullptr);
  }
  return pred(settings());
}
#endif

}  // namespace proc
