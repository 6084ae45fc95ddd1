#pragma once
// The end of every run, after a complete run and after a report alike: close
// every file still open, hold the key prompt when an error is being reported
// on an interactive console, undo the start-up, and exit with the last error
// number as the status (0 after a complete run).
[[noreturn]] void end_run();
