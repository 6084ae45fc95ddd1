#pragma once
// DOS file names: resolved and tested before any file is opened, for reading
// (the configuration and winners files) and for writing (the bulletin file).
#include "platform/platform.h"
#include "text/text.h"
#include "text/where.h"

// Resolve and test `name`, in this order:
//   - an empty name: error 52;
//   - a name longer than platform::kMaxNameLength bytes, a byte below 0x20,
//     a quotation mark, + , ; < = > [ ] |, a colon anywhere but as the second
//     character, or * or ? in the last part (behind the last \ or /): error
//     64;
//   - "X:" names drive X (a to z taken as A to Z); a drive that does not
//     exist: error 68.  A name without "X:" names no drive: it is relative
//     to the process's current directory (or, beginning with \ or /, to its
//     root), whatever that directory is on.
// The result keeps the rest of the name as written (letters not folded, both
// separators kept), so that the host can look it up ignoring case and create
// a new file under the name as written.
platform::DosName resolve_file_name(const Text& name, Where where = Where::current());
