#pragma once
#include <cstdint>

#include "run/message_table.h"
#include "text/where.h"

// End the run: write the German report for `error` with the location of the
// failing call site, close every open file, hold the key prompt on an
// interactive console, and exit with the error number as the status.
[[noreturn]] void fatal_error(ErrorNumber error, Where where = Where::current());

// The number being reported, 0 while none is.
std::uint8_t last_error_number();

// Back to "no error", for a new run in the same process (tests, fuzzing).
void clear_last_error_number();
