#include "run/console.h"

#include "platform/platform.h"
#include "run/message_table.h"

bool console_is_interactive() {
  return platform::stdin_is_console() && platform::stdout_is_console();
}

void write_console_bytes(std::string_view bytes) {
  for (char byte : bytes) platform::write_stdout(&byte, 1);
}

void write_completion_line() {
  // Standard output redirected into the bulletin file itself: the bulletin
  // holds its text and CR LF, nothing else.
  if (platform::stdout_is_file_written()) return;
  // One write: the line goes out whole, also to a pipe or a file.
  platform::write_stdout(kCompletionLine.data(), kCompletionLine.size());
}

void hold_key_prompt() {
  write_console_bytes(kLineBreak);
  write_console_bytes(kKeyPromptText);
  platform::wait_for_key();
  write_console_bytes(kLineBreak);
}
