#pragma once
// File numbers 1 to 255, shared by the files opened for reading and those
// opened for writing.

// Close every file that is still open, each in its ordinary way (pending
// output of a file being written is written first).
void close_all_files();
