// The bulletin file's name on every host: the same configuration names the
// same file, or fails with the same error number, on Linux and on Windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "process/bulletin_runs.h"
#include "process/process.h"

namespace {

using namespace bulletin_runs;
namespace fs = std::filesystem;

// The scratch directory as a DOS name with its drive: "C:\tmp\..." for the
// POSIX host's "/tmp/...", the Windows path as it is.
std::string dos_path(const TempDir& dir) {
  std::string path = dir.path();
  if (!path.empty() && path[0] == '/') path = "C:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A host path below the scratch directory, from its UTF-8 name with '/'.
fs::path host_path(const TempDir& dir, const std::string& utf8) {
  return fs::path(dir.path()) / fs::u8path(utf8);
}

std::size_t files_below(const TempDir& dir) {
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (entry.is_regular_file()) ++count;
  }
  return count;
}

struct Case {
  const char* what;
  std::string line2;
  std::string line3;
  int status;
  std::string written;   // the file that gets the bulletin (UTF-8, '/'), or none
  std::string existing;  // a file there before the run (UTF-8, '/'), or none
};

const std::string kDirectory80(80, 'D');
const std::string kFile120 = std::string(116, 'F') + ".ANS";
const std::string kLongName = kDirectory80 + "/" + kDirectory80 + "/" + kFile120;

// The rows.  `\x01` in line 2 stands for the scratch directory as a DOS name.
const Case kCases[] = {
    {"a missing directory, the name ending in a backslash", "\x01\\NOPE\\", "", 76},
    {"a missing relative directory, ending in a backslash", "", "MISSING\\", 76},
    {"a missing directory, then a name", "", "MISSING\\B.ANS", 76},
    {"a wildcard in a directory part", "a*\\", "B.ANS", 76},
    {"a question mark in a directory part", "d?r\\", "B.ANS", 76},
    {"a long-form network name that is not there", "\\\\?\\UNC\\server\\share\\", "U.ANS", 76},
    {"an existing directory, ending in a backslash", "SUB\\", "", 75},
    {"a file as a directory", "SUB\\F.TXT\\", "", 76},
    {"a part of 300 characters", "", std::string(300, 'P'), 64},
    {"a directory part of 300 characters", std::string(300, 'Q') + "\\", "B.ANS", 64},
    {"a name of more than 260 characters", kDirectory80 + "\\" + kDirectory80 + "\\", kFile120, 0,
     kLongName},
    {"a full path of more than 260 characters",
     "\x01\\" + kDirectory80 + "\\" + kDirectory80 + "\\", kFile120, 0, kLongName},
    {"a plain name", "", "B.ANS", 0, "B.ANS"},
    {"a relative directory", "SUB\\", "B.ANS", 0, "SUB/B.ANS"},
    // Names are code page 437 text, the host's own letters on both hosts.
    {"code page 437 letters", "",
     "GR\x9a\xe1"
     "E-\x81.ANS",
     0,
     "GR\u00dc\u00df"
     "E-\u00fc.ANS"},
    {"code page 437 letters in a directory", "\x01\\\x84RGER\\", "\x94L.ANS", 0,
     "\u00e4RGER/\u00f6L.ANS", "\u00e4RGER/\u00f6L.ANS"},
    {"an existing name found ignoring ASCII case", "",
     "gr\x81\xe1"
     "e.ans",
     0,
     "GR\u00fc\u00df"
     "E.ANS",
     "GR\u00fc\u00df"
     "E.ANS"},
    // The null device in any directory, also one that does not exist.
    {"the null device in missing directories", "C:\\ANY\\DIR\\", "NUL", 0},
    {"the null device with an extension, relative", "MISSING\\", "nul.ans", 0},
    {"a port with its colon", "", "LPT1:", 68},
    {"a device with its colon that no host has", "", "KYBD:", 68},
};

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// The rows where the hosts part on purpose (each one is in docs/windows.md):
// what Linux gives, and what Windows gives.
struct Difference {
  const char* what;
  std::string line3;
  std::string existing;
  int linux_status;
  std::string linux_written;
  int windows_status;
  std::string windows_written;
};

const Difference kDifferences[] = {
    // Windows drops the spaces and dots at the end of the last part.
    {"a space at the end", "X.ANS ", "", 0, "X.ANS ", 0, "X.ANS"},
    {"a dot at the end", "Y.ANS.", "", 0, "Y.ANS.", 0, "Y.ANS"},
    // Windows resolves ".." by the name, Linux by the file system.
    {"a missing directory and ..", "MISSING\\..\\B.ANS", "", 76, "", 0, "B.ANS"},
    // Windows ignores the case of every letter, Linux of A to Z only.
    {"a letter beyond ASCII in the other case",
     "\x81"
     "ber.ans",
     "\u00dc"
     "BER.ANS",
     0,
     "\u00fc"
     "ber.ans",
     0,
     "\u00dc"
     "BER.ANS"},
    // Windows' device names without a colon, in any directory and with any
    // extension, are files on Linux; the machine here has none of them.
    {"the printer", "PRN", "", 0, "PRN", 68, ""},
    {"the printer with an extension", "PRN.ANS", "", 0, "PRN.ANS", 68, ""},
    {"a parallel port", "LPT1", "", 0, "LPT1", 68, ""},
    {"a parallel port with an extension", "lpt1.ans", "", 0, "lpt1.ans", 68, ""},
    {"a parallel port in a directory", "SUB\\LPT1.ANS", "", 0, "SUB/LPT1.ANS", 68, ""},
    {"a serial port", "COM9", "", 0, "COM9", 68, ""},
};

// Runs one configuration; checks the status, the file that got the bulletin
// and that no other file appeared.
void expect_run(const char* what, const std::string& line2, const std::string& line3,
                const std::string& existing, int status, const std::string& written) {
  TempDir dir;
  fs::create_directories(host_path(dir, kDirectory80 + "/" + kDirectory80));
  fs::create_directory(host_path(dir, "SUB"));
  dir.write("SUB/F.TXT", "x");
  if (!existing.empty()) {
    fs::create_directories(host_path(dir, existing).parent_path());
    std::ofstream(host_path(dir, existing), std::ios::binary) << kOld;
  }
  std::string full_line2 = line2;
  if (!full_line2.empty() && full_line2[0] == '\x01') {
    full_line2 = dos_path(dir) + full_line2.substr(1);
  }
  write_inputs(dir, full_line2, line3);
  const std::size_t before = files_below(dir);
  proc::Result result = proc::run({.directory = dir.path()});
  EXPECT_EQ(result.status, status) << what << ": " << result.output;
  if (written.empty()) {
    EXPECT_EQ(files_below(dir), before) << what;
    return;
  }
  EXPECT_EQ(result.output, kCompletion) << what;
  std::ifstream in(host_path(dir, written), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, reference_bulletin()) << what;
  EXPECT_EQ(files_below(dir), before + (written == existing ? 0 : 1)) << what;
}

TEST(FileNames, TheSameNameGivesTheSameFileOrNumberOnEveryHost) {
  for (const Case& c : kCases)
    expect_run(c.what, c.line2, c.line3, c.existing, c.status, c.written);
}

TEST(FileNames, WhereTheHostsPartEachDoesWhatItsDocumentSays) {
  for (const Difference& d : kDifferences) {
    expect_run(d.what, "", d.line3, d.existing, kWindows ? d.windows_status : d.linux_status,
               kWindows ? d.windows_written : d.linux_written);
  }
}

}  // namespace
