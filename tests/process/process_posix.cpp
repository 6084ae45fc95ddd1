#include "process/process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace proc {
namespace {

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A copy of the program in a directory of its own that every user may enter
// and whose files every user may run: the checkout itself may lie in a
// directory that only its owner can enter (a home directory, a mktemp -d).
// Made once per test process, before the first fork that needs it (by the
// test process itself, never by a child that has dropped its privileges),
// removed at its end.
const std::string& reachable_binary() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnok10-bin-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    chmod(pattern.c_str(), 0755);
    std::string copy = pattern + "/varnok10";
    std::filesystem::copy_file(binary(), copy);
    chmod(copy.c_str(), 0755);
    static const std::string directory = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    });
    return copy;
  }();
  return path;
}

// The program that `options` runs: the copy for the unprivileged user.
std::string program_for(const Options& options) {
  return options.as_nobody ? reachable_binary() : binary();
}

// In the child: `program` as `options` say.
[[noreturn]] void exec_program(const Options& options, const std::string& program) {
  reset_signals();
  if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(127);
  if (options.file_size_limit >= 0) {
    // Only the limit: what the program does about SIGXFSZ is its own affair.
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.file_size_limit);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (options.as_nobody && geteuid() == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0) {
      _exit(126);
    }
  }
  for (const std::string& entry : options.environment) putenv(const_cast<char*>(entry.c_str()));
  exec(program, options.arguments);
  _exit(127);
}

// In the child: `fd` on the file `path`.
void reopen(int fd, const char* path, int flags) {
  int file = open(path, flags, 0644);
  dup2(file, fd);
  close(file);
}

int decode(int raw, int* signal) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw) && signal != nullptr) *signal = WTERMSIG(raw);
  return -1;
}

}  // namespace

std::string binary() { return VARNOK10_BINARY; }

void exec(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  std::istringstream emulator(VARNOK10_EMULATOR);
  for (std::string word; emulator >> word;) words.push_back(word);
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
}

void reset_signals() {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) sigaction(signal, &fallback, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

Result run(const Options& options) {
  const std::string program = program_for(options);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid == 0) {
    setsid();  // no controlling terminal
    if (options.input == Stdin::closed) {
      close(STDIN_FILENO);
    } else {
      reopen(STDIN_FILENO, "/dev/null", O_RDONLY);
    }
    if (options.output == Stdout::file) {
      reopen(STDOUT_FILENO, options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    } else {
      dup2(pipe_fds[1], STDOUT_FILENO);
    }
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    exec_program(options, program);
  }
  close(pipe_fds[1]);
  Result result;
  if (options.output == Stdout::closed_pipe) {
    close(pipe_fds[0]);
  } else {
    char buffer[4096];
    for (;;) {
      struct pollfd p {
        pipe_fds[0], POLLIN, 0
      };
      if (poll(&p, 1, 20000) <= 0) {
        kill(pid, SIGKILL);
        ADD_FAILURE() << "the program did not finish";
        break;
      }
      ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipe_fds[0]);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  result.status = decode(raw, &result.signal);
  return result;
}

namespace {

// In the child that forkpty made, which leads the terminal's session: act as
// a shell with job control does.  The program runs in a process group of its
// own, the terminal's foreground group, so that a stop signal stops it (in a
// group without a parent in the session it would be discarded).  Its pid
// goes to `report`; its end is passed on as this process's own.
void run_as_job(int report) {
  pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);  // a background group may not take the terminal otherwise
    tcsetpgrp(STDERR_FILENO, getpid());
    return;  // on to the exec, which resets every signal
  }
  setpgid(job, job);
  if (::write(report, &job, sizeof job) != sizeof job) _exit(126);
  int raw = 0;
  while (waitpid(job, &raw, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(raw)) _exit(WEXITSTATUS(raw));
  int ended_by = WIFSIGNALED(raw) ? WTERMSIG(raw) : SIGKILL;
  reset_signals();
  kill(getpid(), ended_by);
  _exit(126);
}

}  // namespace

Terminal::Terminal(const Options& options) {
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  const std::string program = program_for(options);
  int report[2] = {-1, -1};
  if (options.as_job && pipe(report) != 0) throw std::runtime_error("pipe");
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    if (options.as_job) {
      close(report[0]);
      run_as_job(report[1]);
      close(report[1]);
    }
    // The terminal is the controlling terminal; standard input or output may
    // still be redirected away from it.
    if (options.input == Stdin::closed) close(STDIN_FILENO);
    if (options.redirect_input_to_null) {
      reopen(STDIN_FILENO, "/dev/null", O_RDONLY);
    }
    if (options.output == Stdout::file) {
      reopen(STDOUT_FILENO, options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    }
    exec_program(options, program);
  }
  job_ = pid_;
  if (options.as_job) {
    close(report[1]);
    if (::read(report[0], &job_, sizeof job_) != sizeof job_) ADD_FAILURE() << "no job";
    close(report[0]);
  }
}

Terminal::~Terminal() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
}

void Terminal::drain(double seconds) {
  double until = now() + seconds;
  char buffer[4096];
  do {
    int wait_ms = static_cast<int>((until - now()) * 1000);
    struct pollfd p {
      master_, POLLIN, 0
    };
    if (poll(&p, 1, wait_ms < 0 ? 0 : wait_ms) <= 0) return;
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;  // EIO once the program has gone
    output_.append(buffer, static_cast<std::size_t>(n));
  } while (now() < until);
}

bool Terminal::wait_for(const std::string& text, double seconds) {
  double until = now() + seconds;
  char buffer[4096];
  // Back as soon as the text is there: the program may go on meanwhile.
  while (output_.find(text) == std::string::npos) {
    int wait_ms = static_cast<int>((until - now()) * 1000);
    if (wait_ms <= 0) return false;
    struct pollfd p {
      master_, POLLIN, 0
    };
    if (poll(&p, 1, wait_ms) <= 0) return false;
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

void Terminal::type(const std::string& keys) {
  if (::write(master_, keys.data(), keys.size()) < 0) ADD_FAILURE() << "cannot type";
}

bool Terminal::still_running_after(double seconds) {
  double until = now() + seconds;
  while (now() < until) {
    drain(0.05);
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      ended_ = true;
      status_ = decode(raw, &signal_);
      return false;
    }
  }
  return true;
}

int Terminal::wait_exit(double seconds) {
  double until = now() + seconds;
  while (!ended_ && now() < until) {
    drain(0.05);
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      ended_ = true;
      status_ = decode(raw, &signal_);
    }
  }
  drain(0.1);
  return status_;
}

bool Terminal::wait_stopped(double seconds) {
  double until = now() + seconds;
  while (now() < until) {
    // The state, behind the command name in parentheses: T when stopped.
    std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T')
      return true;
    struct timespec step {
      0, 10 * 1000 * 1000
    };
    nanosleep(&step, nullptr);
  }
  return false;
}

struct termios Terminal::settings() const {
  struct termios settings {};
  tcgetattr(master_, &settings);
  return settings;
}

}  // namespace proc
