/*
 * Finds the German report text for an error number by a linear search of one constant table. Both
 * functions walk the same table, so a new entry takes effect in both at once. A number without an
 * entry is no failure: message_text() then answers with the fallback text, and has_message() is
 * the way to tell the two cases apart.
 */
#include "run/message_table.h"

namespace {

using E = ErrorNumber;

struct Message {
  // Compared by value, so the order of the entries does not matter as long as no number appears
  // twice; the first match would win.
  ErrorNumber error;
  // Views a string literal, which lasts as long as the program, so callers may keep the returned
  // view.
  std::string_view text;
};

// Code page 437: ä 0x84, ö 0x94, ü 0x81.  A hex escape is closed by the end
// of its string literal where a hex digit follows.
constexpr Message kMessages[] = {
    {E::illegal_function_call, "Unzul\x84ssiger Funktionsaufruf"},
    {E::out_of_memory, "Speicherkapazit\x84t reicht nicht aus"},
    {E::out_of_string_space, "Platz f\x81r Zeichenkette nicht ausreichend"},
    {E::device_timeout, "Laufzeitfehler am Ger\x84t"},
    {E::device_fault, "Ger\x84tefehler"},
    {E::out_of_paper, "Papier zu Ende"},
    {E::bad_file_name_or_number, "Falscher Dateiname oder Dateinummer"},
    {E::file_not_found, "Datei nicht gefunden"},
    {E::file_already_open,
     "Datei bereits ge\x94"
     "ffnet"},
    {E::device_io_error, "Ger\x84te-E/A-Fehler"},
    {E::disk_full, "Diskette/Festplatte voll"},
    {E::input_past_end, "Eingabe nach Dateiende"},
    {E::bad_file_name, "Unzul\x84ssiger Dateiname"},
    {E::too_many_files, "Zu viele Dateien"},
    {E::device_unavailable, "Ger\x84t nicht verf\x81gbar"},
    {E::permission_denied, "Zugriff nicht gestattet"},
    {E::disk_not_ready, "Diskette nicht bereit"},
    {E::disk_media_error, "Datentr\x84gerfehler"},
    {E::path_file_access_error, "Pfad-/Datei-Zugriffsfehler"},
    {E::path_not_found, "Pfad nicht gefunden"},
};

}  // namespace

bool has_message(ErrorNumber error) {
  for (const Message& message : kMessages) {
    if (message.error == error) return true;
  }
  return false;
}

std::string_view message_text(ErrorNumber error) {
  for (const Message& message : kMessages) {
    if (message.error == error) return message.text;
  }
  // Reached for cast values such as 54, which lies between two entries.
  return kFallbackText;
}
