// The whole run fed an arbitrary configuration and winners file.  The input
// is two bytes (little-endian) that say how much of the rest is the
// configuration, then the configuration, then the winners file.  For every
// input the run either completes or ends in one report:
//   - a complete run prints exactly "That's All - folks!" and CR LF, and the
//     one file it changed holds the bulletin and CR LF: always the same
//     length, byte for byte the constant screen but for the ten winners'
//     fields, which are exactly the name, points and rank fields the line
//     rules and the rank table give; painted on an 80-column terminal (with
//     control bytes in the fields shown as dots), every one of its 23 rows
//     is 80 columns;
//   - a failed run prints exactly one report line for an error number of the
//     message table, exits with that number, and leaves any file it changed
//     empty (nothing fails after the first block is written here);
//   - either way no file number is left open and the text store is empty.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_numbers.h"
#include "line_model.h"
#include "rank/rank_table.h"
#include "run/bulletin_run.h"
#include "run/console.h"
#include "run/message_table.h"
#include "scratch_root.h"
#include "support/ansi_screen.h"
#include "support/fault_host_calls.h"
#include "text/text_store.h"

namespace {

constexpr std::size_t kFieldsWidth = 17 + 5 + 52;
constexpr std::size_t kRows = 10;

bool isolated = false;
std::string reference;  // the bulletin with ten empty winners
std::size_t field_offset[kRows];

using Files = std::map<std::string, std::string>;

void collect_files(const std::string& directory, bool recursive, Files& files) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = directory == "/" ? "/" + name : directory + "/" + name;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode) && recursive) collect_files(path, true, files);
    if (S_ISREG(info.st_mode)) files[path] = fuzz::read_file(path);
  }
  ::closedir(dir);
}

// Where a run may write: the scratch directory and, in the scratch root,
// the files at the root itself (a path such as \BULLETIN.ANS).
Files files_in_reach() {
  Files files;
  collect_files(".", true, files);
  if (isolated) collect_files("/", false, files);
  return files;
}

// The scratch directory as every run finds it: the two input files, an
// empty directory "out" and an existing, longer file in it.
void lay_out(std::string_view configuration, std::string_view winners) {
  fuzz::remove_files_below(".");
  if (isolated) {
    for (const auto& [path, content] : Files(files_in_reach())) ::unlink(path.c_str());
  }
  ::mkdir("out", 0755);
  std::string old(5000, 'x');
  fuzz::write_file("out/OLD.ANS", old.data(), old.size());
  fuzz::write_file("VARNOK10.CFG", configuration.data(), configuration.size());
  fuzz::write_file("WINNERS.ZRV", winners.data(), winners.size());
}

struct Outcome {
  int status = -1;
  std::string console;
  Files changed;
};

Outcome run(std::string_view configuration, std::string_view winners) {
  fuzz::enter_scratch();
  lay_out(configuration, winners);
  Files before = files_in_reach();
  fault::reset();
  Outcome outcome;
  try {
    run_bulletin();
  } catch (const fault::Exit& exit) {
    outcome.status = exit.status;
  }
  outcome.console = fault::console_output();
  Files after = files_in_reach();
  fuzz::leave_scratch();
  for (const auto& [path, content] : after) {
    auto old = before.find(path);
    if (old == before.end() || old->second != content) outcome.changed[path] = content;
  }
  for (int number = kFirstFileNumber; number <= kLastFileNumber; ++number) {
    if (file_mode(number) != FileMode::free) {
      fuzz::property_broken("file number " + std::to_string(number) + " is still open");
    }
  }
  if (text_store::live_total() != 0) {
    fuzz::property_broken(std::to_string(text_store::live_total()) +
                          " bytes left in the text store");
  }
  return outcome;
}

// The bulletin of a complete run: the one changed file, without its CR LF.
std::string bulletin_of(const Outcome& outcome) {
  if (outcome.status != 0 || outcome.changed.size() != 1) {
    fuzz::property_broken("the reference run failed with status " + std::to_string(outcome.status));
  }
  const std::string& content = outcome.changed.begin()->second;
  return content.substr(0, content.size() - 2);
}

// Every row 80 columns, 23 rows, on both kinds of wrap.  Control bytes in the
// winners' fields paint what the terminal makes of them; they are shown as
// dots here.
void check_screen(std::string bulletin) {
  for (std::size_t r = 0; r < kRows; ++r) {
    for (std::size_t i = field_offset[r]; i < field_offset[r] + kFieldsWidth; ++i) {
      char& byte = bulletin[i];
      if (byte == '\x1b' || byte == '\r' || byte == '\n') byte = '.';
    }
  }
  for (ansi::Wrap wrap : {ansi::Wrap::at_once, ansi::Wrap::deferred}) {
    ansi::Screen screen(wrap);
    screen.feed(bulletin);
    if (!screen.problems().empty())
      fuzz::property_broken("the screen model: " + screen.problems()[0]);
    if (screen.columns_since_clear() != 23 * 80 - 1 || screen.rows() != 23 ||
        screen.cursor_row() != 23 || screen.clears() != 1) {
      fuzz::property_broken("the bulletin does not paint 23 rows of 80 columns (" +
                            std::to_string(screen.columns_since_clear()) + " columns, " +
                            std::to_string(screen.rows()) + " rows)");
    }
    for (int row = 4; row <= 23; ++row) {
      auto left = screen.cell(row, 1).byte;
      auto right = screen.cell(row, 79).byte;
      if (row >= 5 && row <= 22 && (left != 0xB3 || right != 0xB3)) {
        fuzz::property_broken("the outer frame is broken on row " + std::to_string(row));
      }
    }
  }
}

// The title for an exact key "0" to "200", or nullptr.
const std::string_view* title_for(std::string_view points) {
  for (const RankRange& range : kRankRanges) {
    for (int key = range.lowest; key <= range.highest; ++key) {
      if (points == std::to_string(key)) return &range.title;
    }
  }
  return nullptr;
}

std::string pad_and_cut(std::string_view text, std::size_t spaces, std::size_t keep) {
  std::string padded(text);
  padded.append(spaces, ' ');
  return padded.substr(0, keep);
}

// The ten winners' fields as the line rules and the rank table give them.
std::string expected_fields(std::string_view winners, std::size_t row, std::string& current_rank,
                            const std::vector<fuzz::ModelLine>& lines) {
  auto line = [&](std::size_t k) -> std::string_view {
    return k <= lines.size() ? std::string_view(lines[k - 1].bytes) : std::string_view();
  };
  (void)winners;
  std::string_view points = line(2 * row - 1);
  if (const std::string_view* title = title_for(points)) current_rank = std::string(*title);
  return pad_and_cut(line(2 * row), 20, 17) + "  " + pad_and_cut(points, 20, 3) + " " +
         pad_and_cut(current_rank, 70, 51);
}

void check_complete(const Outcome& outcome, std::string_view winners) {
  if (outcome.console != kCompletionLine)
    fuzz::property_broken("a complete run printed something else");
  if (outcome.changed.empty()) return;  // the bulletin went to the null device
  if (outcome.changed.size() != 1)
    fuzz::property_broken("a complete run changed more than one file");
  const std::string& content = outcome.changed.begin()->second;
  if (content.size() != reference.size() + 2 ||
      content.compare(content.size() - 2, 2, "\r\n") != 0) {
    fuzz::property_broken("the bulletin file holds " + std::to_string(content.size()) +
                          " bytes, not the bulletin's " + std::to_string(reference.size()) +
                          " and CR LF");
  }
  std::string bulletin = content.substr(0, reference.size());
  std::vector<fuzz::ModelLine> lines = fuzz::model_lines(winners);
  std::string current_rank;
  std::string masked = bulletin;
  for (std::size_t r = 0; r < kRows; ++r) {
    std::string fields = expected_fields(winners, r + 1, current_rank, lines);
    if (bulletin.compare(field_offset[r], kFieldsWidth, fields) != 0) {
      fuzz::property_broken("winner " + std::to_string(r + 1) +
                            "'s fields are not what the rules give");
    }
    masked.replace(field_offset[r], kFieldsWidth, kFieldsWidth, ' ');
  }
  if (masked != reference)
    fuzz::property_broken("the bulletin differs from the constant screen outside the fields");
  check_screen(bulletin);
}

void check_failed(const Outcome& outcome) {
  auto number = static_cast<ErrorNumber>(outcome.status);
  if (outcome.status < 1 || outcome.status > 255 || !has_message(number)) {
    fuzz::property_broken("the run ended with status " + std::to_string(outcome.status) +
                          ", which is no known error number");
  }
  std::string start = "\r\n" + std::string(message_text(number)) + " in Modul PLONIX   an Adresse ";
  const std::string& console = outcome.console;
  if (console.size() != start.size() + 9 + 2 || console.compare(0, start.size(), start) != 0 ||
      console[start.size() + 4] != ':' || console.compare(console.size() - 2, 2, "\r\n") != 0) {
    fuzz::property_broken("the report for error " + std::to_string(outcome.status) +
                          " is not one report line");
  }
  for (const auto& [path, content] : outcome.changed) {
    if (!content.empty()) fuzz::property_broken("a failed run left " + path + " with content");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  isolated = fuzz::enter_scratch_root(argc, argv);
  reference = bulletin_of(run("\r\n\r\nREF.ANS\r\n\r\n", ""));
  // The fields' places: names of seventeen 0x01 bytes mark them.
  std::string marked;
  for (std::size_t r = 0; r < kRows; ++r) marked += "x\r\n" + std::string(17, '\x01') + "\r\n";
  std::string bulletin = bulletin_of(run("\r\n\r\nREF.ANS\r\n\r\n", marked));
  std::size_t from = 0;
  for (std::size_t r = 0; r < kRows; ++r) {
    field_offset[r] = bulletin.find(std::string(17, '\x01'), from);
    if (field_offset[r] == std::string::npos)
      fuzz::property_broken("the winners' fields cannot be found");
    from = field_offset[r] + kFieldsWidth;
  }
  check_screen(reference);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::size_t split = (data[0] | (data[1] << 8)) % (rest.size() + 1);
  std::string configuration(rest.substr(0, split));
  std::string_view winners = rest.substr(split);
  if (!isolated) {
    // Without a scratch root no fuzzed path may leave the directory.
    for (char& byte : configuration) {
      if (byte == '/' || byte == '\\' || byte == ':') byte = '_';
    }
  }
  Outcome outcome = run(configuration, winners);
  if (outcome.status == 0) {
    check_complete(outcome, winners);
  } else {
    check_failed(outcome);
  }
  return 0;
}
