// The text line reader fed arbitrary file contents.  For every input:
//   - the file is read as the winners file is (end test before every read)
//     and never ends the run;
//   - the lines re-joined with the line ends that ended them give back the
//     input up to its first 0x1A, NUL removed;
//   - the lines are exactly those of the line rules (line_model.h);
//   - the file is read in 512-byte blocks: one host read per block and one
//     that finds nothing, unless 0x1A ends the data first;
//   - afterwards the file number is free and the text store is empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/file_numbers.h"
#include "input/text_reader.h"
#include "line_model.h"
#include "scratch_root.h"
#include "support/fault_host_calls.h"
#include "text/text_store.h"

namespace {

constexpr char kFileName[] = "LINES.TXT";
constexpr int kNumber = 1;

// Whether `lines`, each followed by CR LF or CR (the last one also by
// nothing), can give back exactly `expected`.  Lines may be empty, so more
// than one split can fit; every position reachable so far is followed.
bool rejoins_to(const std::vector<std::string>& lines, const std::string& expected) {
  std::vector<std::size_t> positions{0};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::size_t> next;
    for (std::size_t at : positions) {
      if (expected.compare(at, lines[i].size(), lines[i]) != 0) continue;
      std::size_t end = at + lines[i].size();
      if (end == expected.size() && i + 1 == lines.size()) return true;
      if (end < expected.size() && expected[end] == '\r') {
        next.push_back(end + 1);
        if (end + 1 < expected.size() && expected[end + 1] == '\n') next.push_back(end + 2);
      }
    }
    positions.clear();
    for (std::size_t at : next) {
      bool seen = false;
      for (std::size_t p : positions) seen = seen || p == at;
      if (!seen) positions.push_back(at);
    }
  }
  for (std::size_t at : positions) {
    if (at == expected.size()) return true;
  }
  return false;
}

std::string show(const std::string& bytes) {
  std::string shown;
  for (unsigned char byte : bytes) {
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      shown += hex;
    }
  }
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enter_scratch_root(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A line longer than 32766 bytes ends the run with error 14, by design.
  if (size > 32000) return -1;
  std::string input(reinterpret_cast<const char*>(data), size);
  fuzz::enter_scratch();
  fuzz::write_file(kFileName, data, size);
  fault::reset();

  std::vector<std::string> lines;
  try {
    Text name = text_of(kFileName);
    open_for_reading(name, kNumber);
    while (!at_end(kNumber)) {
      Text line = read_line(kNumber);
      lines.emplace_back(line.view());
    }
    close_read_file(kNumber);
  } catch (const fault::Exit& exit) {
    fuzz::property_broken("reading ended the run with status " + std::to_string(exit.status));
  }
  fuzz::leave_scratch();

  std::string expected = fuzz::readable_bytes(input);
  if (!rejoins_to(lines, expected)) {
    fuzz::property_broken("the lines re-joined do not give back the input (" +
                          std::to_string(lines.size()) + " lines)");
  }
  std::vector<fuzz::ModelLine> model = fuzz::model_lines(input);
  if (model.size() != lines.size()) {
    fuzz::property_broken("read " + std::to_string(lines.size()) + " lines, the line rules give " +
                          std::to_string(model.size()));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != model[i].bytes) {
      fuzz::property_broken("line " + std::to_string(i + 1) + " is \"" + show(lines[i]) +
                            "\", the line rules give \"" + show(model[i].bytes) + "\"");
    }
  }

  std::size_t end_of_data = input.find('\x1a');
  std::size_t reads = end_of_data != std::string::npos
                          ? end_of_data / kFileBufferSize + 1
                          : (size + kFileBufferSize - 1) / kFileBufferSize + 1;
  if (fault::calls(fault::Op::read) != static_cast<int>(reads)) {
    fuzz::property_broken(std::to_string(fault::calls(fault::Op::read)) + " host reads for " +
                          std::to_string(size) + " bytes, expected " + std::to_string(reads));
  }
  if (file_mode(kNumber) != FileMode::free) fuzz::property_broken("the file number is still open");
  if (text_store::live_total() != 0) {
    fuzz::property_broken(std::to_string(text_store::live_total()) +
                          " bytes left in the text store");
  }
  return 0;
}
