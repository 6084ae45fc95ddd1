// Open for reading refused, on real files: each reason its own error number,
// and nothing stays open.  The status probe, locks and permission bits are in
// open_failures_posix_test.cpp.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "input/open_failures_test.h"
#include "support/exit_status.h"

namespace {

using open_failures::OpenFailuresTest;

TEST_F(OpenFailuresTest, RealFiles) {
  struct Case {
    std::string name;
    int status;
  };
  const Case kCases[] = {
      {"FILE.TXT", 0},
      {"MISSING.TXT", 53},      // the file does not exist
      {"NODIR\\FILE.TXT", 76},  // a directory of the path does not exist
      {"NODIR\\SUB\\FILE.TXT", 76},
      {"FILE.TXT\\X", 76},  // a file where a directory is expected
      {"DIR", 75},          // a directory where a file is expected
      {"DIR\\", 75},
      {"C:", 75},  // the current directory itself
      {"\\", 75},  // the root
      {"DIR\\MISSING.TXT", 53},
#ifndef _WIN32
      {"MISSING\\", 76},  // Windows (Wine at least) finds no file there: 53
#endif
  };
  for (const Case& c : kCases) {
    fault::reset();
    EXPECT_EQ(open_status(c.name), c.status) << c.name;
  }
}

// The host refuses the open itself.
TEST_F(OpenFailuresTest, HostFailuresOfTheOpen) {
  struct Case {
    int error;
    int status;
  };
  const Case kCases[] = {
      {EMFILE, 53},    {ENFILE, 53},                     // no free handle
      {EACCES, 75},    {EPERM, 75},       {EAGAIN, 70},  // a mandatory lock
      {EIO, 57},       {ENXIO, 68},       {ENOMEM, 53},
#ifndef _WIN32
      {ENOMEDIUM, 71}, {EMEDIUMTYPE, 72},  // errno values that POSIX alone has
#endif
  };
  for (const Case& c : kCases) {
    fault::reset();
    fault::fail(fault::Op::open, 1, c.error);
    EXPECT_EQ(open_status("FILE.TXT"), c.status) << "errno " << c.error;
    EXPECT_EQ(fault::calls(fault::Op::open), 1) << "never retried";
  }
}

TEST_F(OpenFailuresTest, ANumberAlreadyOpenIs55) {
  scratch::WorkingDirectory here(dir_.path());
  open_for_reading(text_of("FILE.TXT"), 1);
  EXPECT_EQ(exit_status_of([] { open_for_reading(text_of("FILE.TXT"), 1); }), 55);
}

}  // namespace
