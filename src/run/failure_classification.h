#pragma once
// Which error number a failed file operation raises, from the host-neutral
// reason the platform layer reports (platform::Failure).
#include <cstdint>

#include "platform/platform.h"
#include "run/message_table.h"
#include "text/where.h"

enum class FileOperation : std::uint8_t {
  open_for_reading,
  open_for_writing,  // the open of an existing file
  create,            // creating a file that did not exist
  read,
  write,  // a write, a flush or the truncation at the first flush
  close,
  raw_mode,  // switching a character device to raw mode
};

ErrorNumber error_number_for(FileOperation operation, platform::Failure failure,
                             bool character_device);

// A file operation failed: end the run with the error number that the
// classification gives, reported from `where`.
[[noreturn]] void fail_file_operation(FileOperation operation, platform::Failure failure,
                                      bool character_device, Where where);
