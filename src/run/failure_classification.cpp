/*
 * Turns a failed file operation into the error number the run ends with. The reason is tested in a
 * fixed order: an overlong name first, then failures the device itself reports, and only then a
 * table chosen by the operation. The character device flag matters only for a device that is not
 * ready and for reads, writes and closes.
 */
#include "run/failure_classification.h"

#include "run/fatal_error.h"

using platform::Failure;
using E = ErrorNumber;

namespace {

// Failures the device reports, whatever the operation: false when `failure`
// is not one of them.
bool device_level(Failure failure, bool character_device, E* error) {
  switch (failure) {
    case Failure::sharing_violation: *error = E::permission_denied; return true;
    case Failure::write_protected: *error = E::permission_denied; return true;
    case Failure::no_such_unit: *error = E::device_unavailable; return true;
    case Failure::out_of_paper: *error = E::out_of_paper; return true;
    case Failure::write_fault: *error = E::device_fault; return true;
    case Failure::not_ready:
      *error = character_device ? E::device_timeout : E::disk_not_ready;
      return true;
    case Failure::media_unrecognised: *error = E::disk_media_error; return true;
    case Failure::device_fault: *error = E::device_io_error; return true;
    default: return false;
  }
}

E open_for_reading(Failure failure) {
  switch (failure) {
    case Failure::path_not_found: return E::path_not_found;
    case Failure::access_denied: return E::path_file_access_error;
    default: return E::file_not_found;  // above all a missing file, or no free handle
  }
}

// Unlike an open for reading, whatever is left over counts as too many files: too_many_open gives
// 67 here but 53 there.
E open_for_writing(Failure failure) {
  switch (failure) {
    case Failure::path_not_found: return E::path_not_found;
    case Failure::access_denied: return E::path_file_access_error;
    default: return E::too_many_files;
  }
}

E create(Failure failure) {
  switch (failure) {
    case Failure::path_not_found: return E::path_not_found;
    case Failure::access_denied: return E::path_file_access_error;
    case Failure::file_not_found: return E::file_not_found;
    default: return E::too_many_files;  // a full directory, no free handle, a reason unknown
  }
}

// Serves read, write and close. A full disk has its own number only when writing to a file (61);
// on a character device the same failure is 57.
E transfer(FileOperation operation, Failure failure, bool character_device) {
  if (operation == FileOperation::write && failure == Failure::disk_full) {
    return character_device ? E::device_io_error : E::disk_full;
  }
  return character_device ? E::device_io_error : E::path_file_access_error;
}

}  // namespace

ErrorNumber error_number_for(FileOperation operation, Failure failure, bool character_device) {
  // A name too long for the host is an illegal name, on every host alike.
  if (failure == Failure::name_too_long) return E::bad_file_name;
  // Must come before the switch: a sharing violation on an open for reading would otherwise fall
  // to that table's default, 53 instead of 70. The variable is set only when device_level returns
  // true, so it must not be read after false.
  if (E error; device_level(failure, character_device, &error)) return error;
  switch (operation) {
    case FileOperation::open_for_reading: return open_for_reading(failure);
    case FileOperation::open_for_writing: return open_for_writing(failure);
    case FileOperation::create: return create(failure);
    case FileOperation::raw_mode: return E::device_io_error;
    default: return transfer(operation, failure, character_device);
  }
}

void fail_file_operation(FileOperation operation, Failure failure, bool character_device,
                         Where where) {
  fatal_error(error_number_for(operation, failure, character_device), where);
}
