#pragma once
// The test build of the host calls: every call of the POSIX layer is counted
// per kind; the Nth call of a kind can fail with a chosen errno, once or from
// then on; the Nth file write can store only part of what it was given.
// Writes to standard output are captured instead of written, exit throws
// fault::Exit, and standard input and output are not terminals unless a test
// says they are.  There is no controlling terminal: /dev/tty cannot be opened
// (ENXIO), so that a test behaves the same whether it runs on one or not.
#include <cstddef>
#include <string>

namespace fault {

enum class Op {
  open,    // open without O_CREAT
  create,  // open with O_CREAT
  read,
  write,  // writes to descriptors other than standard output
  close,
  truncate,
  stat,          // stat and fstat
  lock_test,     // each fcntl lock query, F_OFD_GETLK or F_GETLK (it takes no lock)
  status_flags,  // fcntl(F_SETFL)
  dir,           // opendir and readdir
  terminal,      // tcgetattr, tcsetattr, tcflush
  sleep,
  signal,
  console_write,  // writes to standard output (captured)
  count_
};

struct Exit {
  int status;
};

// Counts to zero, no faults armed, captured output cleared, no terminals,
// and the run's last error number back to 0.
void reset();

// The nth call (from 1) of `op` after now fails with `error`; with
// `persistent`, every call from the nth on fails.
void fail(Op op, int nth, int error, bool persistent = false);
// The nth file write after now stores only `stored` bytes (0 stores nothing
// and reports 0 bytes written).
void short_write(int nth, std::size_t stored);

int calls(Op op);
// Whether an armed fault has fired since the last reset.
bool fired();

std::string& console_output();

void pretend_terminals(bool stdin_is_terminal, bool stdout_is_terminal);

}  // namespace fault
