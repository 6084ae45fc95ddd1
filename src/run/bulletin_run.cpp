#include "run/bulletin_run.h"

#include "input/configuration.h"
#include "input/winners_list.h"
#include "platform/platform.h"
#include "run/console.h"
#include "run/termination.h"

namespace {

// The run state, from its creation to the exit.  The bulletin file path
// (configuration line 2 followed by line 3) is asked for with
// bulletin_file_path(configuration) right before the bulletin file is
// opened; winner lines with winners_line(winners, k).
Configuration configuration;
WinnersList winners;

}  // namespace

void run_bulletin() {
  platform::start_up();
  platform::clear_screen();
  read_configuration(configuration);
  read_winners_list(winners);
  write_completion_line();
  end_run();
}
