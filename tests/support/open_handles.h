#pragma once
// How many files, devices and other handles the test process holds open now:
// a run that leaves one open shows up as a higher count afterwards.

namespace scratch {

int open_handles();

}  // namespace scratch
