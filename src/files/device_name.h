#pragma once
// Names that begin with a device name and its colon ("LPT1:", "scrn:x"; the
// device table is platform/dos_devices.h) name devices, never files: they
// skip the name rules, which allow a colon only as the second byte, and the
// host decides what each device is.  Only the bulletin writer takes them.
#include "platform/platform.h"
#include "text/text.h"

bool names_colon_device(const Text& name);

// The device name as a name without a drive, written as given.
platform::DosName colon_device_name(const Text& name);
