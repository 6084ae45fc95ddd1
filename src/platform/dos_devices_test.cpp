/*
 * Checks dos_device_named against two tables. The first pairs names that denote a device with the
 * kind and form of the row they must yield, in mixed case, behind either separator and with text
 * after an extension dot or a colon. The second lists near misses that must come back as kind
 * none.
 */
#include "platform/dos_devices.h"

#include <gtest/gtest.h>

namespace {

using platform::DeviceForm;
using platform::DeviceKind;

struct Case {
  const char* name;
  DeviceKind kind;
  DeviceForm form;
};

TEST(DosDevices, WhatANameNames) {
  const Case kCases[] = {
      {"NUL", DeviceKind::null, DeviceForm::last_part},
      {"nul.ans", DeviceKind::null, DeviceForm::last_part},
      {"sub\\NUL", DeviceKind::null, DeviceForm::last_part},
      {"\\BBS/Nul.Txt", DeviceKind::null, DeviceForm::last_part},
      {"CON", DeviceKind::console, DeviceForm::last_part},
      {"out\\con.ans", DeviceKind::console, DeviceForm::last_part},
      {"SCRN:", DeviceKind::console, DeviceForm::colon},
      {"cons:", DeviceKind::console, DeviceForm::colon},
      {"KYBD:", DeviceKind::absent, DeviceForm::colon},
      {"Pipe:anything", DeviceKind::absent, DeviceForm::colon},
      {"COM1:", DeviceKind::port, DeviceForm::colon},
      {"com2:", DeviceKind::port, DeviceForm::colon},
      {"LPT1:", DeviceKind::port, DeviceForm::colon},
      {"lpt2:x", DeviceKind::port, DeviceForm::colon},
      {"LPT3:", DeviceKind::port, DeviceForm::colon},
      // A colon name goes before the last part.
      {"SCRN:\\NUL", DeviceKind::console, DeviceForm::colon},
  };
  for (const Case& c : kCases) {
    const platform::DosDevice& device = platform::dos_device_named(c.name);
    EXPECT_EQ(device.kind, c.kind) << c.name;
    EXPECT_EQ(device.form, c.form) << c.name;
    // These names are devices on every host, so their rows must not carry the Windows mark.
    EXPECT_FALSE(device.windows_only) << c.name;
  }
}

TEST(DosDevices, NamesThatOnlyLookAlikeAreFiles) {
  for (const char* name : {"", "NULL", "XNUL", "NUL2.ANS", "NUL\\X", "CONS", "SCRN", "KYBDX",
                           "KYBD", "CON:", "\x8EUL", "N\xD5L"}) {
    // Bytes above 0x7F must not be folded onto ASCII letters, and CON takes no colon just as CONS
    // needs one.
    EXPECT_EQ(platform::dos_device_named(name).kind, DeviceKind::none) << name;
  }
}

}  // namespace
