#include "run/message_table.h"

namespace {

struct Message {
  std::uint8_t number;
  std::string_view text;
};

// Code page 437: ä 0x84, ö 0x94, ü 0x81.  A hex escape is closed by the end
// of its string literal where a hex digit follows.
constexpr Message kMessages[] = {
    {5, "Unzul\x84ssiger Funktionsaufruf"},
    {7, "Speicherkapazit\x84t reicht nicht aus"},
    {14, "Platz f\x81r Zeichenkette nicht ausreichend"},
    {24, "Laufzeitfehler am Ger\x84t"},
    {25, "Ger\x84tefehler"},
    {27, "Papier zu Ende"},
    {52, "Falscher Dateiname oder Dateinummer"},
    {53, "Datei nicht gefunden"},
    {55, "Datei bereits ge\x94" "ffnet"},
    {57, "Ger\x84te-E/A-Fehler"},
    {61, "Diskette/Festplatte voll"},
    {62, "Eingabe nach Dateiende"},
    {64, "Unzul\x84ssiger Dateiname"},
    {67, "Zu viele Dateien"},
    {68, "Ger\x84t nicht verf\x81gbar"},
    {70, "Zugriff nicht gestattet"},
    {71, "Diskette nicht bereit"},
    {72, "Datentr\x84gerfehler"},
    {75, "Pfad-/Datei-Zugriffsfehler"},
    {76, "Pfad nicht gefunden"},
};

}  // namespace

bool has_message(std::uint8_t number) {
  for (const Message& message : kMessages) {
    if (message.number == number) return true;
  }
  return false;
}

std::string_view message_text(std::uint8_t number) {
  for (const Message& message : kMessages) {
    if (message.number == number) return message.text;
  }
  return kFallbackText;
}
