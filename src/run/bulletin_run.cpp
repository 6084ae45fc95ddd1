#include "run/bulletin_run.h"

#include "platform/platform.h"
#include "run/console.h"
#include "run/termination.h"

void run_bulletin() {
  platform::start_up();
  platform::clear_screen();
  write_completion_line();
  end_run();
}
