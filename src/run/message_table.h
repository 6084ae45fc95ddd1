#pragma once
// The error numbers that the system raises, and their German report texts.
#include <cstdint>
#include <string_view>

// One name for each number of the message table.  An error number is 1 to
// 255; a number without a name (a value cast from a number) is reported with
// the fallback text.
enum class ErrorNumber : std::uint8_t {
  illegal_function_call = 5,  // a join longer than 32767 bytes
  out_of_memory = 7,          // no room for a file record
  out_of_string_space = 14,   // no room for a text in the text store
  device_timeout = 24,        // a character device is not ready
  device_fault = 25,          // a device reports a write fault
  out_of_paper = 27,
  bad_file_name_or_number = 52,  // an empty name, a file number that is not open
  file_not_found = 53,
  file_already_open = 55,
  device_io_error = 57,
  disk_full = 61,
  input_past_end = 62,
  bad_file_name = 64,       // a name that breaks the name rules
  too_many_files = 67,      // a file to write can be neither opened nor created
  device_unavailable = 68,  // no such drive or device
  permission_denied = 70,   // a sharing or lock conflict, a write-protected medium
  disk_not_ready = 71,
  disk_media_error = 72,        // the medium is not recognised
  path_file_access_error = 75,  // a read-only file, a directory, access refused
  path_not_found = 76,          // a directory of the path does not exist
};

constexpr std::uint8_t number_of(ErrorNumber error) { return static_cast<std::uint8_t>(error); }

// The German report text for an error number (code page 437 bytes), or the
// fallback text when the number has none.
std::string_view message_text(ErrorNumber error);

// Whether the message table has an entry for `error`.
bool has_message(ErrorNumber error);

inline constexpr std::string_view kFallbackText = "Fehler kann nicht ausgegeben werden";
// ä is 0x84 and ü 0x81 in code page 437.
inline constexpr std::string_view kKeyPromptText =
    "Beliebige Taste zum Fortsetzen dr\x81"
    "cken";
