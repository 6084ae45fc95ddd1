/*
 * Tells names of colon devices from other names and wraps one, uncut, as a `DosName`. The length
 * is checked in `names_colon_device` alone, so that call must come first.
 */
#include "files/device_name.h"

#include <cstring>

#include "platform/dos_devices.h"

bool names_colon_device(const Text& name) {
  return name.size() <= platform::kMaxNameLength &&
         platform::dos_device_named(name.view()).form == platform::DeviceForm::colon;
}

platform::DosName colon_device_name(const Text& name) {
  platform::DosName device;
  device.from_root = false;
  device.length = static_cast<std::uint16_t>(name.size());
  std::memcpy(device.path, name.data(), name.size());
  device.path[name.size()] = '\0';
  return device;
}
