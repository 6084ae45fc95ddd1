#include "run/bulletin_run.h"

#include <cstddef>

#include "bulletin/bulletin_file.h"
#include "bulletin/screen_layout.h"
#include "bulletin/winner_row.h"
#include "input/configuration.h"
#include "input/winners_list.h"
#include "platform/platform.h"
#include "rank/rank_table.h"
#include "run/console.h"
#include "run/termination.h"

namespace {

// Every file of the run is opened as number 1, one at a time.
constexpr int kBulletinFileNumber = 1;

// The run state, from its creation to the exit.  It lives on the run's
// stack, so that a run that ends by unwinding (the tests' exit) leaves the
// text store as it found it.
struct RunState {
  Configuration configuration;
  WinnersList winners;
  Text current_rank;  // empty at start; each rank lookup may change it
  WinnerRow rows[kWinnerRowCount];
};

// Row r takes its points from winners line 2r - 1 and its name from line 2r;
// the rank is the current rank as the lookup on its points left it.
void make_rows(RunState& state) {
  for (std::size_t r = 1; r <= kWinnerRowCount; ++r) {
    const Text& points = winners_line(state.winners, 2 * r - 1);
    rank_lookup(points, state.current_rank);
    state.rows[r - 1] =
        make_winner_row(winners_line(state.winners, 2 * r), points, state.current_rank);
  }
}

}  // namespace

void run_bulletin() {
  platform::start_up();
  platform::clear_screen();
  RunState state;
  read_configuration(state.configuration);
  read_winners_list(state.winners);
  make_rows(state);
  Segments segments = make_segments(state.rows);
  {
    // The path and the open: two call sites, each with its own address.
    const Text path = bulletin_file_path(state.configuration);
    // The file is open while the segments are joined: a store that runs out
    // of room then leaves it empty.
    open_for_writing(path, kBulletinFileNumber);
  }
  Text bulletin = compose_bulletin(segments);
  write_text_line(kBulletinFileNumber, bulletin);
  close_written_file(kBulletinFileNumber);
  write_completion_line();
  end_run();
}
