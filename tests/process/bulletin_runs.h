#pragma once
// What the bulletin file tests share: input files for a run that writes a
// bulletin, the report a failing run shows, the texts of its reports, and the
// bulletin a complete run writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process/process.h"
#include "support/report.h"

namespace bulletin_runs {

using proc::TempDir;

inline const std::string kOld = "an old bulletin that is longer than nothing at all";

// The configuration naming `directory` (line 2) and `file` (line 3).
inline std::string configuration(const std::string& directory, const std::string& file) {
  return "Box\r\n" + directory + "\r\n" + file + "\r\n(unused)\r\n";
}

// Ten winners, then `extra` lines that appear nowhere.
inline std::string winners(const std::string& extra = "") {
  std::string file;
  const char* kNames[] = {"Anna",  "Bert", "Carla", "Dieter", "Eva",
                          "Fritz", "Gabi", "Hans",  "Ilse",   "J\x94rg"};
  const char* kPoints[] = {"200", "150", "120", "99", "75", "50", "20", "10", "5", "0"};
  for (int i = 0; i < 10; ++i) file += std::string(kPoints[i]) + "\r\n" + kNames[i] + "\r\n";
  return file + extra;
}

inline void write_inputs(const TempDir& dir, const std::string& directory, const std::string& file,
                         const std::string& extra = "") {
  dir.write("VARNOK10.CFG", configuration(directory, file));
  dir.write("WINNERS.ZRV", winners(extra));
}

inline const char kCompletion[] = "That's All - folks!\r\n";
inline const char kNotFound[] = "Datei nicht gefunden";
inline const char kPastEnd[] = "Eingabe nach Dateiende";
inline const char kBadName[] = "Falscher Dateiname oder Dateinummer";
inline const char kNoPath[] = "Pfad nicht gefunden";
inline const char kAccess[] = "Pfad-/Datei-Zugriffsfehler";
inline const char kLocked[] = "Zugriff nicht gestattet";
inline const char kDiskFull[] = "Diskette/Festplatte voll";
inline const char kNoDevice[] = "Ger\x84t nicht verf\x81gbar";
inline const char kNotReady[] = "Laufzeitfehler am Ger\x84t";
inline const char kDriveNotReady[] = "Diskette nicht bereit";
inline const char kNoRoom[] = "Platz f\x81r Zeichenkette nicht ausreichend";
inline const char kNoMemory[] = "Speicherkapazit\x84t reicht nicht aus";

// The bulletin a complete run writes for winners(): made once, in a
// directory of its own.
inline const std::string& reference_bulletin() {
  static const std::string bulletin = [] {
    TempDir dir;
    write_inputs(dir, "", "B.ANS");
    proc::Result result = proc::run({.directory = dir.path()});
    EXPECT_EQ(result.status, 0) << result.output;
    return dir.read("B.ANS");
  }();
  return bulletin;
}

inline std::size_t entries_in(const std::string& path) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    (void)entry;
    ++count;
  }
  return count;
}

}  // namespace bulletin_runs
