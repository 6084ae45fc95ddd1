#pragma once
#include <cstddef>
#include <string_view>

// The console as the run sees it.

// Both standard input and standard output are the console.
bool console_is_interactive();

// Write bytes to standard output at once, one byte at a time; failures ignored.
void write_console_bytes(std::string_view bytes);
// Write "That's All - folks!" and a line break, unless standard output is
// the bulletin file itself.
void write_completion_line();
// A line break, the key prompt, the key wait, a line break.
void hold_key_prompt();

inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kCompletionLine = "That's All - folks!\r\n";
