#pragma once
// The fault plan that both stand-ins for the host calls apply
// (fault_host_calls_posix.cpp, fault_host_calls_win32.cpp): the calls
// counted per kind, the one fault armed per kind, the short write, whether
// a fault fired, the captured standard output and the pretended terminals.
// A stand-in asks the plan about each call and then fails it in its host's
// own way (errno, SetLastError).
#include <cstddef>
#include <optional>
#include <string>

#include "support/fault_host_calls.h"

namespace fault::plan {

// The host's error code for an armed fault (an errno value, a Win32 code).
using Error = unsigned long;

// Everything back to nothing armed, nothing counted, nothing captured.
void clear();

// The nth call (from 1) of `op` after now fails with `error`; with
// `persistent`, every call from the nth on fails.
void arm(Op op, int nth, Error error, bool persistent);

// Counts a call of `op`; the error to fail it with when it is to fail.
std::optional<Error> failure(Op op);

// For the file write just counted: when it is the short one, the bytes it
// stores of `count`.
std::optional<std::size_t> short_write_stores(std::size_t count);

extern std::string captured;  // what the run wrote to standard output
extern bool stdin_terminal;
extern bool stdout_terminal;

}  // namespace fault::plan
