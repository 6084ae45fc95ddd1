#pragma once
// The DOS device names as this host maps them.  A device name never names a
// file: the bulletin written to one goes to the device or nowhere.
//
//   NUL, NUL.xxx in any directory   the null device, /dev/null
//   CON, CON.xxx in any directory   the console: the controlling terminal,
//   SCRN:, CONS:                    /dev/tty (without one the open fails
//                                   with "no such unit")
//   KYBD:, COM1:, COM2:, LPT1:,     no device here: "no such unit"
//   LPT2:, LPT3:, PIPE:
//
// Letters count without regard to case; a colon name may go on behind the
// colon ("LPT1:X" is still LPT1).
#include <cstdint>

#include "platform/platform.h"

namespace platform::posix {

enum class Device : std::uint8_t { none, null, console, unavailable };

Device device_named(const DosName& name);

inline constexpr char kNullDevicePath[] = "/dev/null";
inline constexpr char kConsolePath[] = "/dev/tty";

}  // namespace platform::posix
