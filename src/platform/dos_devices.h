#pragma once
// The DOS device names, and what each one names.  Host-neutral: the table in
// dos_devices.cpp says what a name is; each host's file functions map that
// answer onto a path of their own or onto a failure.
//
//   NUL, CON        the last part of a name, before its extension, in any
//                   directory: "NUL", "nul.ans", "sub\CON.TXT"
//   SCRN: CONS:     the first bytes of the whole name, then a colon; the
//   KYBD: PIPE:     rest behind the colon is ignored: "LPT1:", "lpt1:x"
//   COM1: COM2:
//   LPT1: LPT2: LPT3:
//
// Letters count without regard to ASCII case.  A row marked windows_only
// names a device on Windows only; every other host takes such a name as the
// name of a file.
#include <cstdint>
#include <string_view>

namespace platform {

enum class DeviceKind : std::uint8_t {
  none,     // no device: the name of a file
  null,     // the null device
  console,  // the console
  port,     // a serial or parallel port; the row's name says which
  absent,   // a device that no host provides here (KYBD:, PIPE:)
};

enum class DeviceForm : std::uint8_t {
  colon,      // the row's name and a colon begin the whole name
  last_part,  // the row's name is the last part, before its extension
};

struct DosDevice {
  std::string_view name;  // in capitals, without the colon
  DeviceForm form;
  DeviceKind kind;
  bool windows_only;
};

// What `name` names: its row of the device table, or a row of kind none.
// `name` is the name without its drive ("X:"), either separator.
const DosDevice& dos_device_named(std::string_view name);

}  // namespace platform
