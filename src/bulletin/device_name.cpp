/*
 * Recognises device names by their first five bytes and turns them into a DosName.
 * names_colon_device must accept a name before colon_device_name copies it, because only the
 * former checks the length.
 */
#include "bulletin/device_name.h"

#include <cstring>
#include <string_view>

namespace {

char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr std::string_view kColonDevices[] = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                              "LPT1", "LPT2", "LPT3", "PIPE"};

}  // namespace

bool names_colon_device(const Text& name) {
  std::string_view bytes = name.view();
  // The size tests come first, so bytes[4] exists when it is read: "com1:" goes on, "COM1" stops
  // here.
  if (bytes.size() < 5 || bytes.size() > platform::kMaxNameLength || bytes[4] != ':') {
    return false;
  }
  for (std::string_view device : kColonDevices) {
    bool same = true;
    for (std::size_t i = 0; i < 4; ++i) same = same && capital(bytes[i]) == device[i];
    if (same) return true;
  }
  return false;
}

platform::DosName colon_device_name(const Text& name) {
  platform::DosName device;
  device.from_root = false;
  device.length = static_cast<std::uint16_t>(name.size());
  std::memcpy(device.path, name.data(), name.size());
  device.path[name.size()] = '\0';
  return device;
}
