#include "run/location.h"

namespace {

// The file's name without its directories: the base must not depend on where
// the sources were built.
const char* base_name(const char* path) {
  const char* name = path;
  for (const char* at = path; *at != '\0'; ++at) {
    if (*at == '/' || *at == '\\') name = at + 1;
  }
  return name;
}

// 16-bit FNV-1a folding of the name (tools/where computes the same).
std::uint16_t hash16(const char* text) {
  std::uint32_t hash = 2166136261u;
  for (const char* at = text; *at != '\0'; ++at) {
    hash ^= static_cast<unsigned char>(*at);
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
}

void format_hex4(std::uint16_t value, char* out) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 3; i >= 0; --i) {
    out[i] = kDigits[value & 0xF];
    value = static_cast<std::uint16_t>(value >> 4);
  }
}

}  // namespace

Location location_of(const Where& where) {
  return {code_base(base_name(where.file_name())), static_cast<std::uint16_t>(where.line())};
}

std::uint16_t code_base(const char* file_name) { return hash16(file_name); }

void format_location(Location location, char out[9]) {
  format_hex4(location.base, out);
  out[4] = ':';
  format_hex4(location.offset, out + 5);
}
