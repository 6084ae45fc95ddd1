#include "run/failure_classification.h"

using platform::Failure;

namespace {

// Failures the device reports, whatever the operation: 0 when `failure` is
// not one of them.
std::uint8_t device_level(Failure failure, bool character_device) {
  switch (failure) {
    case Failure::sharing_violation: return 70;
    case Failure::write_protected: return 70;
    case Failure::no_such_unit: return 68;
    case Failure::out_of_paper: return 27;
    case Failure::write_fault: return 25;
    case Failure::not_ready: return character_device ? 24 : 71;
    case Failure::media_unrecognised: return 72;
    case Failure::device_fault: return 57;
    default: return 0;
  }
}

std::uint8_t open_for_reading(Failure failure) {
  switch (failure) {
    case Failure::path_not_found: return 76;
    case Failure::access_denied: return 75;
    default: return 53;  // above all a missing file, or no free handle
  }
}

std::uint8_t open_for_writing(Failure failure) {
  switch (failure) {
    case Failure::path_not_found: return 76;
    case Failure::access_denied: return 75;
    default: return 67;
  }
}

std::uint8_t create(Failure failure) {
  switch (failure) {
    case Failure::path_not_found: return 76;
    case Failure::access_denied: return 75;
    case Failure::file_not_found: return 53;
    default: return 67;  // a full directory, no free handle, a reason unknown
  }
}

std::uint8_t transfer(FileOperation operation, Failure failure, bool character_device) {
  if (operation == FileOperation::write && failure == Failure::disk_full) {
    return character_device ? 57 : 61;
  }
  return character_device ? 57 : 75;
}

}  // namespace

std::uint8_t error_number_for(FileOperation operation, Failure failure, bool character_device) {
  // A name too long for the host is an illegal name, on every host alike.
  if (failure == Failure::name_too_long) return 64;
  if (std::uint8_t number = device_level(failure, character_device)) return number;
  switch (operation) {
    case FileOperation::open_for_reading: return open_for_reading(failure);
    case FileOperation::open_for_writing: return open_for_writing(failure);
    case FileOperation::create: return create(failure);
    case FileOperation::raw_mode: return 57;
    default: return transfer(operation, failure, character_device);
  }
}
