/*
 * Looks a file name up in a fixed table of DOS device names. Rows are tried in order and the first
 * match wins; a name that matches none gets a shared entry of kind none, so callers always receive
 * a valid reference to static data.
 */
#include "platform/dos_devices.h"

#include "text/ascii.h"

namespace platform {
namespace {

using enum DeviceForm;
using enum DeviceKind;

// The colon names come first: "SCRN:\NUL" is the console.
constexpr DosDevice kDevices[] = {
    {"SCRN", colon, console, false},
    {"CONS", colon, console, false},
    {"KYBD", colon, absent, false},
    {"PIPE", colon, absent, false},
    {"COM1", colon, port, false},
    {"COM2", colon, port, false},
    {"LPT1", colon, port, false},
    {"LPT2", colon, port, false},
    {"LPT3", colon, port, false},
    {"NUL", last_part, null, false},
    {"CON", last_part, console, false},
};

constexpr DosDevice kNoDevice = {"", last_part, none, false};

// The last part of `name` (behind its last \ or /) up to its first dot.
std::string_view last_part_base(std::string_view name) {
  std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  // Without a dot, find gives npos and the whole part stays: "C:\NUL" and "C:\NUL.TXT" both give
  // "NUL".
  return name.substr(0, name.find('.'));
}

bool matches(const DosDevice& device, std::string_view name) {
  if (device.form == last_part) return equal_ignoring_ascii_case(last_part_base(name), device.name);
  std::size_t length = device.name.size();
  // The strict size test guarantees that name[length] exists: "COM1" is no match, "COM1:" is.
  return name.size() > length && name[length] == ':' &&
         equal_ignoring_ascii_case(name.substr(0, length), device.name);
}

}  // namespace

const DosDevice& dos_device_named(std::string_view name) {
  for (const DosDevice& device : kDevices) {
    if (matches(device, name)) return device;
  }
  return kNoDevice;
}

}  // namespace platform
