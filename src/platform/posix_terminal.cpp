#include "platform/posix_terminal.h"

#include <signal.h>

#include <cerrno>
#include <cstddef>

#include "platform/posix_host_calls.h"

namespace platform::posix {
namespace {

// At most two terminals are changed at once: standard input at the key
// prompt, and a terminal opened as the bulletin file.
struct Changed {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  struct termios previous;
  struct termios changed;
};
Changed changed_terminals[2];

// Signals whose default action ends the process (SIGPIPE and SIGXFSZ are
// ignored for the whole run), then the stop signals.  The real-time signals
// end it too; they are added at run time.
constexpr int kEnding[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
constexpr int kStopping[] = {SIGTSTP, SIGTTIN, SIGTTOU};

constexpr int kMaxSignal = 65;
struct sigaction previous_actions[kMaxSignal];
bool caught[kMaxSignal];
bool guarding = false;

bool is_stop(int signal) {
  for (int stop : kStopping) {
    if (signal == stop) return true;
  }
  return false;
}

void set_all(bool previous) {
  for (Changed& terminal : changed_terminals) {
    if (terminal.active) {
      host::tcsetattr(terminal.fd, TCSANOW, previous ? &terminal.previous : &terminal.changed);
    }
  }
}

void on_signal(int signal);

struct sigaction guarding_action() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  // No second guarded signal runs the handler while one does; it waits until
  // the first is handled (after a stop: until the program is continued).
  sigemptyset(&action.sa_mask);
  for (int s = 1; s < kMaxSignal; ++s) {
    if (caught[s]) sigaddset(&action.sa_mask, s);
  }
  return action;
}

void on_signal(int signal) {
  int saved_errno = errno;
  set_all(true);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  host::sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  host::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  host::raise(signal);
  // Only a stop comes back here, once the process is continued.
  if (is_stop(signal)) {
    struct sigaction action = guarding_action();
    host::sigaction(signal, &action, nullptr);
    set_all(false);
  }
  errno = saved_errno;
}

void catch_one(int signal) {
  if (signal <= 0 || signal >= kMaxSignal) return;
  struct sigaction previous {};
  if (host::sigaction(signal, nullptr, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN) return;  // ignored from the start: stays so
  previous_actions[signal] = previous;
  caught[signal] = true;
}

void start_guarding() {
  for (int signal : kEnding) catch_one(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) catch_one(signal);
  for (int signal : kStopping) catch_one(signal);
  struct sigaction action = guarding_action();
  for (int signal = 1; signal < kMaxSignal; ++signal) {
    if (caught[signal]) host::sigaction(signal, &action, nullptr);
  }
  guarding = true;
}

void stop_guarding() {
  for (int signal = 1; signal < kMaxSignal; ++signal) {
    if (!caught[signal]) continue;
    host::sigaction(signal, &previous_actions[signal], nullptr);
    caught[signal] = false;
  }
  guarding = false;
}

}  // namespace

int change_terminal(int fd, const struct termios& previous, const struct termios& changed,
                    int when) {
  Changed* slot = nullptr;
  for (Changed& terminal : changed_terminals) {
    if (!terminal.active && slot == nullptr) slot = &terminal;
  }
  if (slot == nullptr) return host::tcsetattr(fd, when, &changed);
  slot->fd = fd;
  slot->previous = previous;
  slot->changed = changed;
  slot->active = 1;
  if (!guarding) start_guarding();
  int result = host::tcsetattr(fd, when, &changed);
  if (result != 0) {
    int error = errno;
    slot->active = 0;  // nothing was changed
    bool any = false;
    for (Changed& terminal : changed_terminals) any = any || terminal.active;
    if (!any) stop_guarding();
    errno = error;
  }
  return result;
}

void give_back_terminal(int fd, int when) {
  bool any = false;
  for (Changed& terminal : changed_terminals) {
    if (terminal.active && terminal.fd == fd) {
      terminal.active = 0;
      host::tcsetattr(fd, when, &terminal.previous);
    }
    any = any || terminal.active;
  }
  if (!any && guarding) stop_guarding();
}

}  // namespace platform::posix
