// The Windows layer's start-up, console and exit, against the stand-in.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/exit_status.h"
#include "support/fault_win32.h"

namespace {

class Win32ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }
  void TearDown() override {
    // Comes before the reset, so that what start_up changed is given back while the test's
    // pretended console is still in place.
    platform::restore();
    fault::reset();
    platform::start_up();
  }
};

TEST_F(Win32ConsoleTest, ConsoleFlagsComeFromTheStandardHandles) {
  // The two mixed pairs are the ones that would show input and output being swapped.
  for (auto [in, out] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true},
                         std::pair{false, false}}) {
    fault::reset();
    fault::pretend_terminals(in, out);
    platform::start_up();
    EXPECT_EQ(platform::stdin_is_console(), in);
    EXPECT_EQ(platform::stdout_is_console(), out);
    platform::restore();
  }
}

TEST_F(Win32ConsoleTest, DeviceFailuresComeBackAsErrorsUntilTheEnd) {
  platform::start_up();
  // One bit is tested, so other mode flags may be set beside it; after restore the whole mode must
  // be 0.
  EXPECT_TRUE(fault::error_mode() & SEM_FAILCRITICALERRORS);
  platform::restore();
  EXPECT_EQ(fault::error_mode(), 0u);
}

TEST_F(Win32ConsoleTest, TheConsoleShowsCodePage437ForTheRunOnly) {
  fault::pretend_terminals(true, true);
  // The starting page has to differ from 437, or neither the change nor the return to it would
  // show.
  ASSERT_EQ(fault::console_code_page(), 850u);
  platform::start_up();
  EXPECT_EQ(fault::console_code_page(), 437u);
  platform::restore();
  EXPECT_EQ(fault::console_code_page(), 850u);
}

TEST_F(Win32ConsoleTest, ClearingWritesNothingToStandardOutput) {
  for (bool console : {true, false}) {
    fault::reset();
    fault::pretend_terminals(false, console);
    platform::start_up();
    // Taken after start_up, so that only the calls of clear_screen are compared.
    int before = fault::calls(fault::Op::terminal);
    platform::clear_screen();
    EXPECT_EQ(fault::console_output(), "") << console;
    EXPECT_EQ(fault::calls(fault::Op::console_write), 0) << console;
    // Only a console is cleared; without one nothing is asked of it.
    if (console) {
      EXPECT_GT(fault::calls(fault::Op::terminal), before);
    } else {
      EXPECT_EQ(fault::calls(fault::Op::terminal), before);
    }
    platform::restore();
  }
}

TEST_F(Win32ConsoleTest, BytesReachStandardOutputUnchanged) {
  platform::start_up();
  const char bytes[] = "Ger\x84t \x1b[0m\r\n";
  // The size leaves out the literal's closing NUL. The bytes include one above 0x7F, an escape
  // sequence and CR LF, so a translation of any of them would show.
  platform::write_stdout(bytes, sizeof bytes - 1);
  EXPECT_EQ(fault::console_output(), std::string(bytes, sizeof bytes - 1));
}

TEST_F(Win32ConsoleTest, AFailedWriteToStandardOutputIsIgnored) {
  platform::start_up();
  fault::fail(fault::Op::console_write, 1, EPIPE, true);
  platform::write_stdout("abc", 3);
  EXPECT_EQ(fault::console_output(), "");
}

TEST_F(Win32ConsoleTest, TheKeyWaitPausesDiscardsAndReadsAKey) {
  fault::pretend_terminals(true, true);
  platform::start_up();
  // Leaves the terminal calls of start_up out of the difference checked below.
  int terminal_before = fault::calls(fault::Op::terminal);
  platform::wait_for_key();
  EXPECT_EQ(fault::calls(fault::Op::sleep), 1);
  // Mode read and set, the input flushed before and after the key, the mode
  // given back.
  EXPECT_GE(fault::calls(fault::Op::terminal) - terminal_before, 5);
  EXPECT_EQ(fault::calls(fault::Op::read), 1);
  EXPECT_EQ(fault::console_output(), "");
}

TEST_F(Win32ConsoleTest, AConsoleThatCannotBeReadEndsTheWait) {
  fault::pretend_terminals(true, true);
  platform::start_up();
  fault::fail(fault::Op::read, 1, EIO, true);
  platform::wait_for_key();
  // One read and no second try: a wait that kept asking a failing console might not end.
  EXPECT_EQ(fault::calls(fault::Op::read), 1);
}

TEST_F(Win32ConsoleTest, ExitGivesTheStatus) {
  EXPECT_EQ(exit_status_of([] { platform::exit_process(75); }), 75);
  EXPECT_EQ(exit_status_of([] { platform::exit_process(0); }), 0);
}

TEST_F(Win32ConsoleTest, DrivesAreTheHostsDrives) {
  // Bit n stands for the letter n places behind A: 2 is C, 3 is D and 25 is Z. A (bit 0) and E
  // (bit 4) stay clear.
  fault::pretend_drives((1u << 2) | (1u << 3) | (1u << 25));
  EXPECT_TRUE(platform::drive_exists('C'));
  EXPECT_TRUE(platform::drive_exists('D'));
  EXPECT_TRUE(platform::drive_exists('Z'));
  EXPECT_FALSE(platform::drive_exists('A'));
  EXPECT_FALSE(platform::drive_exists('E'));
  // D was there a moment ago, so an answer remembered from the first mask would fail here.
  fault::pretend_drives(1u << 2);
  EXPECT_FALSE(platform::drive_exists('D'));
}

}  // namespace
