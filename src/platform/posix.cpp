// The POSIX host: start-up, console and exit.  Every system call goes through
// posix_host_calls.h.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/posix_host_calls.h"
#include "platform/posix_terminal.h"
#include "text/cp437.h"

namespace platform {
namespace {

bool stdin_console = false;
bool stdout_console = false;
bool utf8_console = false;

// A descriptor is the console when it is a terminal.  A closed standard
// descriptor is opened on /dev/null, so that no file the run opens can take
// its number and receive what is meant for standard output.
bool is_terminal(int fd) {
  struct termios settings;
  if (host::tcgetattr(fd, &settings) == 0) return true;
  if (errno == EBADF) host::open("/dev/null", O_RDWR);
  return false;
}

bool names_utf8(const char* locale) {
  for (const char* at = locale; *at != '\0'; ++at) {
    if ((at[0] | 0x20) == 'u' && (at[1] | 0x20) == 't' && (at[2] | 0x20) == 'f') {
      const char* rest = at[3] == '-' ? at + 4 : at + 3;
      if (rest[0] == '8') return true;
    }
  }
  return false;
}

// LC_ALL, else LC_CTYPE, else LANG decides, as for every program.
bool locale_is_utf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return names_utf8(value);
  }
  return false;
}

void write_all(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t written = host::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // a failed write to the console is ignored
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

// How long the key wait pauses before it discards what was typed.
constexpr long kKeyPauseNanoseconds = 250L * 1000 * 1000;

void pause_briefly() {
  struct timespec pause {
    0, kKeyPauseNanoseconds
  };
  while (host::nanosleep(&pause) != 0 && errno == EINTR) {
  }
}

// One key, or the end of the input (a terminal hung up): either ends the wait.
void read_one_key() {
  char key;
  while (host::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace

void start_up() {
  stdin_console = is_terminal(STDIN_FILENO);
  stdout_console = is_terminal(STDOUT_FILENO);
  utf8_console = stdout_console && locale_is_utf8();
  // A reader of standard output that goes away must not end the run, and
  // neither must a file size limit (ulimit -f, LimitFSIZE=): the write that
  // passes it fails with EFBIG instead, and the run ends with its report.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  host::sigaction(SIGPIPE, &ignore, nullptr);
  host::sigaction(SIGXFSZ, &ignore, nullptr);
}

bool stdin_is_console() { return stdin_console; }
bool stdout_is_console() { return stdout_console; }

void restore() { posix::give_back_terminal(STDIN_FILENO, TCSANOW); }

void exit_process(int status) { host::exit(status); }

void clear_screen() {
  static constexpr char kClear[] = "\x1b[0m\x1b[2J\x1b[H";
  if (stdout_console) {
    write_all(STDOUT_FILENO, kClear, sizeof kClear - 1);
    return;
  }
  int terminal = host::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return;  // no terminal at all: nothing to clear
  write_all(terminal, kClear, sizeof kClear - 1);
  host::close(terminal);
}

void write_stdout(const void* bytes, std::size_t count) {
  const char* in = static_cast<const char*>(bytes);
  if (!utf8_console) {
    write_all(STDOUT_FILENO, in, count);
    return;
  }
  char converted[64 * 3];
  while (count > 0) {
    std::size_t used = 0;
    std::size_t taken = 0;
    for (; taken < count && taken < 64; ++taken) {
      used += cp437_to_utf8(static_cast<std::uint8_t>(in[taken]), converted + used);
    }
    write_all(STDOUT_FILENO, converted, used);
    in += taken;
    count -= taken;
  }
}

void wait_for_key() {
  struct termios saved;
  if (host::tcgetattr(STDIN_FILENO, &saved) != 0) return;
  struct termios raw = saved;
  // No echo, no line editing, and keys such as Ctrl-C are keys like any other.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Every signal that ends or stops the process gives the settings back
  // first (posix_terminal.h).
  posix::change_terminal(STDIN_FILENO, saved, raw, TCSANOW);
  pause_briefly();
  host::tcflush(STDIN_FILENO, TCIFLUSH);
  read_one_key();
  // The rest of a key that sends several bytes (an arrow key) goes too.
  host::tcflush(STDIN_FILENO, TCIFLUSH);
  posix::give_back_terminal(STDIN_FILENO, TCSANOW);
}

}  // namespace platform
