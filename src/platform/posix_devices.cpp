/*
 * Classifies a DOS name by its spelling alone. The colon form is tried first, and the last path
 * part is examined only when that finds nothing. Device::none therefore means that neither form
 * matched.
 */
#include "platform/posix_devices.h"

#include <string_view>

namespace platform::posix {
namespace {

char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only `text` is folded, so `capitals` must already be in upper case or nothing matches.
bool equal_ignoring_case(std::string_view text, std::string_view capitals) {
  if (text.size() != capitals.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (capital(text[i]) != capitals[i]) return false;
  }
  return true;
}

// "XXXX:..." with one of the nine names before the colon.
Device colon_device(std::string_view path) {
  // The size test must come first, so that path[4] exists; "COM1" without its colon stops here.
  if (path.size() < 5 || path[4] != ':') return Device::none;
  std::string_view name(path.data(), 4);
  if (equal_ignoring_case(name, "SCRN") || equal_ignoring_case(name, "CONS")) {
    return Device::console;
  }
  for (std::string_view other : {"KYBD", "COM1", "COM2", "LPT1", "LPT2", "LPT3", "PIPE"}) {
    if (equal_ignoring_case(name, other)) return Device::unavailable;
  }
  return Device::none;
}

// The last part's name before its extension: NUL or CON.
Device reserved_device(std::string_view path) {
  std::size_t last = path.find_last_of("\\/");
  std::string_view part = path;
  if (last != std::string_view::npos) part.remove_prefix(last + 1);
  std::size_t dot = part.find('.');
  // The first dot ends the base, so "\X\nul.tar.gz" is cut to "nul" and gives the null device.
  std::string_view base(part.data(), dot == std::string_view::npos ? part.size() : dot);
  if (equal_ignoring_case(base, "NUL")) return Device::null;
  if (equal_ignoring_case(base, "CON")) return Device::console;
  return Device::none;
}

}  // namespace

Device device_named(const DosName& name) {
  std::string_view path = name.view();
  Device device = colon_device(path);
  return device != Device::none ? device : reserved_device(path);
}

}  // namespace platform::posix
