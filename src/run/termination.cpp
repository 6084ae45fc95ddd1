/*
 * Ends a run in a fixed order: close the files, hold the prompt if an error is set, undo the
 * start-up, exit.
 */
#include "run/termination.h"

#include "bulletin/bulletin_file.h"
#include "files/file_numbers.h"
#include "input/text_reader.h"
#include "platform/platform.h"
#include "run/console.h"
#include "run/fatal_error.h"

void close_all_files() {
  for (int number = kFirstFileNumber; number <= highest_claimed_file_number(); ++number) {
    switch (file_mode(number)) {
      case FileMode::reading: close_read_file(number); break;
      case FileMode::writing: close_written_file(number); break;
      case FileMode::free: break;
    }
  }
}

void end_run() {
  close_all_files();
  // Read only after the closing, so an error number recorded while closing counts for the prompt
  // and the status.
  if (last_error_number() != 0 && console_is_interactive()) hold_key_prompt();
  platform::restore();
  platform::exit_process(last_error_number());
}
