#pragma once
#include <cstdint>

#include "text/where.h"

// The report's location of a call site: a code base and an offset, shown as
// four upper-case hex digits, a colon and four more.  The base tells the
// source files apart, the offset is the line of the call.
struct Location {
  std::uint16_t base;
  std::uint16_t offset;
};

Location location_of(const Where& where);

// The code base of a source file, from its name without directories
// ("bulletin_run.cpp"): a 16-bit FNV-1a hash of the name, folded.
// tools/where computes the same to find the file of an address.
std::uint16_t code_base(const char* file_name);

// "BBBB:OOOO" into `out`, which has room for 9 bytes.
void format_location(Location location, char out[9]);
