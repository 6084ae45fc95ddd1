#pragma once
// Names of five or more bytes with a colon as their fifth byte, whose first
// four are KYBD, SCRN, CONS, COM1, COM2, LPT1, LPT2, LPT3 or PIPE (letters in
// either case), name devices, never files: they skip the name rules, which
// allow a colon only as the second byte, and the host decides what each is.
#include "platform/platform.h"
#include "text/text.h"

bool names_colon_device(const Text& name);

// The device name as a name without a drive, written as given.
platform::DosName colon_device_name(const Text& name);
