/*
 * Ends the run on an error: the number is stored, the report goes to the console, then end_run
 * takes over. The number has to be stored first, because nothing here runs after end_run.
 */
#include "run/fatal_error.h"

#include "run/console.h"
#include "run/location.h"
#include "run/message_table.h"
#include "run/termination.h"

namespace {

std::uint8_t last_error = 0;

// The module name field: always 8 characters.
constexpr std::string_view kModuleName = "PLONIX  ";

// The location is passed with its size, so exactly nine characters go out and no terminating null
// is needed.
void write_report(ErrorNumber error, const Where& where) {
  char location[9];
  format_location(location_of(where), location);
  write_console_bytes(kLineBreak);
  write_console_bytes(message_text(error));
  write_console_bytes(" in ");
  write_console_bytes("Modul ");
  write_console_bytes(kModuleName);
  write_console_bytes(" an Adresse ");
  write_console_bytes(std::string_view(location, sizeof location));
  write_console_bytes(kLineBreak);
}

}  // namespace

std::uint8_t last_error_number() { return last_error; }
void clear_last_error_number() { last_error = 0; }

void fatal_error(ErrorNumber error, Where where) {
  last_error = number_of(error);
  write_report(error, where);
  end_run();
}
