#pragma once
// The terminal settings the program changes (the key prompt's raw input, the
// raw output of a terminal opened as the bulletin file), and the signals that
// must give them back first.  While a terminal is changed:
//   - a signal whose default action ends the process gives every changed
//     terminal its previous settings, then takes its default action again, so
//     that the exit status still names it;
//   - a stop signal (SIGTSTP, SIGTTIN, SIGTTOU) gives them back, stops, and
//     once continued sets the changed settings again and lets the program go
//     on where it was (the key wait goes on waiting).
// A signal that was ignored when the program started stays ignored (nohup).
// Every system call goes through posix_host_calls.h.
#include <termios.h>

namespace platform::posix {

// Set terminal `fd` to `changed` (tcsetattr with `when`), remembering
// `previous`, and guard it until give_back_terminal.  The tcsetattr's result.
int change_terminal(int fd, const struct termios& previous, const struct termios& changed,
                    int when);

// Give terminal `fd` its previous settings (tcsetattr with `when`) and stop
// guarding it; nothing when `fd` is not changed.
void give_back_terminal(int fd, int when);

}  // namespace platform::posix
