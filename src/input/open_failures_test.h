#pragma once
// The fixture of the tests of opening for reading: a scratch directory with
// FILE.TXT and DIR, and the exit status of opening a name in it.
#include <gtest/gtest.h>

#include <string>

#include "files/file_numbers.h"
#include "input/text_reader.h"
#include "run/termination.h"
#include "support/fault_host_calls.h"
#include "support/scratch_dir.h"
#include "text/text_store.h"

namespace open_failures {

class OpenFailuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fault::reset();
    dir_.write("FILE.TXT", "line\r\n");
    dir_.make_dir("DIR");
  }
  void TearDown() override { close_all_files(); }

  // The exit status of opening `name` (a name relative to the scratch
  // directory), or 0 when it opened (it is closed again).
  int open_status(const std::string& name) {
    scratch::WorkingDirectory here(dir_.path());
    try {
      open_for_reading(text_of(name), 1);
    } catch (const fault::Exit& exit) {
      EXPECT_EQ(file_mode(1), FileMode::free) << name;
      EXPECT_EQ(text_store::live_total(), 0u) << name;
      return exit.status;
    }
    close_read_file(1);
    return 0;
  }

  scratch::Dir dir_;
};

}  // namespace open_failures
