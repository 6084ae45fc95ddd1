#pragma once
// The end of every run, after a complete run and after a report alike: close
// every file still open, hold the key prompt when an error is being reported
// on an interactive console, undo the start-up, and exit with the last error
// number as the status (0 after a complete run).
[[noreturn]] void end_run();

// Close every file that is still open, each in its ordinary way: a file open
// for reading with the reader's close, a file open for writing with the
// bulletin writer's (pending output is written first).  Also after a fatal
// error report: a failure while closing then ends nothing more, since a run
// reports at most one failure.
void close_all_files();
