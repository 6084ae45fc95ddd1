#pragma once
// The bulletin file: a file opened for writing through a file number, written
// as text lines through a write buffer.
//
// A disk file has a 512-byte buffer.  Opening leaves an existing file as it
// is; the first flush cuts it to zero length and then writes the first block,
// so a run that fails before that leaves the file empty (the close at the
// exit carries out the cut).  A line of n bytes (text and CR LF) costs
// floor((n - 1) / 512) host writes of 512 bytes while it is written, made when
// a byte arrives that no longer fits, and one last write at close.
//
// A character device (console, null device) has a one-byte buffer: one host
// write per byte, 0x1A is never sent, and the line is flushed at its end.  A
// terminal is switched to raw mode (no output processing) while it is open.
//
// A write that stores fewer bytes than it was given closes the file at once
// and ends the run with 61 (disk) or 57 (device); the bytes of a failed write
// are never written again.
#include "text/text.h"
#include "text/where.h"

// Open `path` for writing as file number `number`.  The path is resolved and
// tested like a name to read (52, 64, 68); a number outside 1 to 255 is 52,
// one already open 55.  An existing file is opened without being cut; a
// missing one is created empty, closed and opened again.  Errors as the
// failure classification gives them for the host's reason (76, 75, 70, 67,
// 53, 68, ...), 7 when the file record does not fit in the text store, 57
// when a terminal cannot be switched to raw mode.
void open_for_writing(const Text& path, int number, Where where = Where::current());

// Append `text` and CR LF to file number `number` (52 when it is not open
// for writing).
void write_text_line(int number, const Text& text, Where where = Where::current());

// Close `number` when it is open for writing: flush what is pending (a disk
// file's last block, a truncation still pending), close the handle, release
// the record; any other number is left alone.  While last_error_number() is
// not 0 (a report is being made) a failure here reports nothing more.
void close_written_file(int number, Where where = Where::current());
