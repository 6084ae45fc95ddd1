#include "run/termination.h"

#include "input/file_numbers.h"
#include "run/console.h"
#include "run/fatal_error.h"
#include "platform/platform.h"

void end_run() {
  close_all_files();
  if (last_error_number() != 0 && console_is_interactive()) hold_key_prompt();
  platform::restore();
  platform::exit_process(last_error_number());
}
