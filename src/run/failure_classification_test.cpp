/*
 * Checks the mapping from operation, failure reason and device flag to error number as one table,
 * by calling error_number_for directly. No file is touched and no run is ended, so a wrong row
 * points at the classification alone.
 */
#include "run/failure_classification.h"

#include <gtest/gtest.h>

namespace {

using platform::Failure;
using Op = FileOperation;

// The expected number is a plain integer, not an enumerator, so a row also fails when the
// enumerator is right but its value has changed.
struct Case {
  Op operation;
  Failure failure;
  bool device;
  int number;
};

TEST(FailureClassification, Table) {
  // Rows that differ in one field show what that field decides: not_ready gives 71 without the
  // device flag and 24 with it, and disk_full on a write gives 61 and 57. Only listed combinations
  // are checked, so a new failure reason needs rows of its own.
  const Case cases[] = {
      {Op::open_for_reading, Failure::path_not_found, false, 76},
      {Op::open_for_reading, Failure::sharing_violation, false, 70},
      {Op::open_for_reading, Failure::access_denied, false, 75},
      {Op::open_for_reading, Failure::file_not_found, false, 53},
      {Op::open_for_reading, Failure::too_many_open, false, 53},
      {Op::open_for_reading, Failure::other, false, 53},
      {Op::open_for_writing, Failure::path_not_found, false, 76},
      {Op::open_for_writing, Failure::sharing_violation, false, 70},
      {Op::open_for_writing, Failure::access_denied, false, 75},
      {Op::open_for_writing, Failure::too_many_open, false, 67},
      {Op::open_for_writing, Failure::other, false, 67},
      {Op::create, Failure::no_room_in_directory, false, 67},
      {Op::create, Failure::other, false, 67},
      {Op::create, Failure::access_denied, false, 75},
      {Op::create, Failure::file_not_found, false, 53},
      {Op::create, Failure::too_many_open, false, 67},
      {Op::open_for_reading, Failure::name_too_long, false, 64},
      {Op::open_for_writing, Failure::name_too_long, false, 64},
      {Op::create, Failure::name_too_long, false, 64},
      {Op::read, Failure::other, true, 57},
      {Op::write, Failure::other, true, 57},
      {Op::close, Failure::other, true, 57},
      {Op::read, Failure::sharing_violation, false, 70},
      {Op::write, Failure::sharing_violation, false, 70},
      {Op::read, Failure::other, false, 75},
      {Op::write, Failure::access_denied, false, 75},
      {Op::close, Failure::other, false, 75},
      {Op::write, Failure::disk_full, false, 61},
      {Op::write, Failure::disk_full, true, 57},
      {Op::raw_mode, Failure::other, true, 57},
      // Device-level failures, whatever the operation.
      {Op::open_for_reading, Failure::write_protected, false, 70},
      {Op::write, Failure::write_protected, false, 70},
      {Op::open_for_writing, Failure::no_such_unit, false, 68},
      {Op::write, Failure::out_of_paper, true, 27},
      {Op::write, Failure::write_fault, true, 25},
      {Op::read, Failure::not_ready, false, 71},
      {Op::write, Failure::not_ready, true, 24},
      {Op::open_for_reading, Failure::media_unrecognised, false, 72},
      {Op::read, Failure::device_fault, false, 57},
      {Op::open_for_writing, Failure::device_fault, false, 57},
  };
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. The enum classes
    // have no stream output, hence the casts; a message beginning with 4 means the write
    // operation.
    EXPECT_EQ(number_of(error_number_for(c.operation, c.failure, c.device)), c.number)
        << static_cast<int>(c.operation) << " " << static_cast<int>(c.failure) << " " << c.device;
  }
}

}  // namespace
