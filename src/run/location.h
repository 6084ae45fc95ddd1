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

// "BBBB:OOOO" into `out`, which has room for 9 bytes.
void format_location(Location location, char out[9]);
