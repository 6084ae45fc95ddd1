#pragma once
// The text line reader: text files read line by line through a file number.
//
// A line ends at CR or CR LF; an LF alone is line content, and so is a CR
// right behind such an LF.  NUL bytes are dropped.  0x1A ends the data:
// neither it nor anything behind it is handed out.  Every other byte passes
// unchanged.  The file is read in blocks of 512 bytes, one host read per
// block and one last read that finds nothing (unless 0x1A ends the data).
#include "text/text.h"
#include "text/where.h"

// Open file `name` for reading as `number`, without exclusive use and without
// a lock; nothing is read yet.  Errors: 52 (empty name, number not 1 to 255),
// 64, 68 (the name), 55 (number already open), 76, 70, 75, 53 and the device
// failures (the host refused), 7 (no room for the file record).
void open_for_reading(const Text& name, int number, Where where = Where::current());

// Whether no further byte can be handed out.  52 when `number` is not open.
bool at_end(int number, Where where = Where::current());

// The next line, without its line end.  52 when `number` is not open, 62 when
// nothing is left, 14 when the line does not fit in the text store: a line of
// more than 32766 bytes never does, and since a line grows in steps of 255
// bytes, each step a new text beside the old one, a long line needs room for
// nearly twice its length while it is read.  14 also when one line uses up
// more than 1 MiB of the file without ending (NULs, which are dropped,
// counted), as an endless device such as /dev/zero would.
Text read_line(int number, Where where = Where::current());

// Close `number` when it is open for reading, dropping what is unread; any
// other number is left alone.
void close_read_file(int number, Where where = Where::current());
