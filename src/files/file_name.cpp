/*
 * Turns a name into a drive, a path and a flag for paths from the root, or ends with a fatal error
 * at the caller's line. An empty name has its own error number; length and name rules are checked
 * before the drive is looked up, and the copy relies on that length check.
 */
#include "files/file_name.h"

#include <cstring>

#include "run/fatal_error.h"
#include "text/ascii.h"

namespace {

bool is_separator(std::uint8_t byte) { return byte == '\\' || byte == '/'; }

// A byte that a name may never hold (a colon only as the second character,
// checked by the caller).
bool forbidden_anywhere(std::uint8_t byte) {
  if (byte < 0x20) return true;
  switch (byte) {
    case '"':
    case '+':
    case ',':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|': return true;
    default: return false;
  }
}

// Whether the name breaks the name rules.
bool breaks_rules(const Text& name) {
  bool in_last_part = true;  // scanning backwards: behind the last separator
  for (std::size_t i = name.size(); i-- > 0;) {
    std::uint8_t byte = name[i];
    if (is_separator(byte)) in_last_part = false;
    if (forbidden_anywhere(byte)) return true;
    if (byte == ':' && i != 1) return true;
    // Wildcards are refused just behind the last separator; once the backward scan has met one,
    // they pass.
    if (in_last_part && (byte == '*' || byte == '?')) return true;
  }
  return false;
}

}  // namespace

platform::DosName resolve_file_name(const Text& name, Where where) {
  if (name.empty()) fatal_error(ErrorNumber::bad_file_name_or_number, where);
  if (name.size() > platform::kMaxNameLength || breaks_rules(name)) {
    fatal_error(ErrorNumber::bad_file_name, where);
  }
  platform::DosName resolved;
  std::size_t rest = 0;
  // "c:\DATA.TXT" gives drive 'C', a path of 9 bytes and `from_root` true.
  if (name.size() >= 2 && name[1] == ':') {
    resolved.drive = static_cast<char>(ascii_capital(name[0]));
    rest = 2;
    if (!platform::drive_exists(resolved.drive))
      fatal_error(ErrorNumber::device_unavailable, where);
  }
  resolved.length = static_cast<std::uint16_t>(name.size() - rest);
  std::memcpy(resolved.path, name.data() + rest, resolved.length);
  resolved.path[resolved.length] = '\0';
  // For a bare "C:" the length is 0, and the test for it keeps `name[2]` from being read.
  resolved.from_root = resolved.length > 0 && is_separator(name[rest]);
  return resolved;
}
