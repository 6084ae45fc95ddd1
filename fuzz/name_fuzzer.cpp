// Name resolution fed arbitrary names.  For every input:
//   - resolve_file_name refuses exactly the names the name rules refuse, with
//     their error: 52 for the empty name, 64 for a name that is too long or
//     holds a forbidden byte, 68 for a drive the host does not have;
//   - a name it accepts keeps the rest of the name as written behind the
//     drive prefix, NUL-terminated, on a drive that exists, from the root
//     exactly when the rest begins with a separator;
//   - the host spelling of an accepted name holds no backslash and starts
//     at "/" exactly for a name from the root;
//   - opening an accepted name for reading (inside the scratch root) either
//     succeeds and leaves nothing behind once closed, or ends in a report
//     with an error number of the message table.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "files/file_name.h"
#include "files/file_numbers.h"
#include "input/text_reader.h"
#include "platform/dos_devices.h"
#include "platform/posix_files.h"
#include "run/message_table.h"
#include "scratch_root.h"
#include "support/fault_host_calls.h"
#include "text/ascii.h"
#include "text/text_store.h"

namespace {

bool isolated = false;

bool is_separator(char byte) { return byte == '\\' || byte == '/'; }

char capital(char byte) {
  return static_cast<char>(ascii_capital(static_cast<std::uint8_t>(byte)));
}

// The error the name rules give `name`, or 0 when they accept it.
int expected_error(std::string_view name) {
  if (name.empty()) return 52;
  if (name.size() > platform::kMaxNameLength) return 64;
  std::size_t last_separator = name.find_last_of("\\/");
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto byte = static_cast<unsigned char>(name[i]);
    if (byte < 0x20 || std::strchr("\"+,;<=>[]|", byte) != nullptr) return 64;
    if (byte == ':' && i != 1) return 64;
    bool in_last_part = last_separator == std::string_view::npos || i > last_separator;
    if (in_last_part && (byte == '*' || byte == '?')) return 64;
  }
  // Only a drive that the name names is tested.
  bool has_drive = name.size() >= 2 && name[1] == ':';
  return !has_drive || platform::drive_exists(capital(name[0])) ? 0 : 68;
}

void check_accepted(std::string_view name, const platform::DosName& resolved) {
  bool has_drive = name.size() >= 2 && name[1] == ':';
  std::string_view rest = name.substr(has_drive ? 2 : 0);
  char drive = has_drive ? capital(name[0]) : 0;  // 0: no drive named
  if (resolved.drive != drive) fuzz::property_broken("the drive is not the one the name gives");
  if (has_drive && !platform::drive_exists(resolved.drive))
    fuzz::property_broken("a drive that does not exist");
  if (resolved.view() != rest) fuzz::property_broken("the rest of the name is not kept as written");
  if (resolved.path[resolved.length] != '\0')
    fuzz::property_broken("the path is not NUL-terminated");
  if (resolved.from_root != (!rest.empty() && is_separator(rest[0]))) {
    fuzz::property_broken("from_root does not match the name's first separator");
  }

  platform::posix::HostPath host;
  platform::posix::literal_host_path(resolved, &host);
  std::string_view spelled(host.path, host.length);
  if (host.length >= sizeof host.path || host.path[host.length] != '\0') {
    fuzz::property_broken("the host spelling overruns its buffer or is not NUL-terminated");
  }
  if (spelled.find('\\') != std::string_view::npos)
    fuzz::property_broken("a backslash in the host spelling");
  if (resolved.from_root != (!spelled.empty() && spelled[0] == '/')) {
    fuzz::property_broken("the host spelling starts at / exactly for a name from the root");
  }
  platform::dos_device_named(resolved.view());
}

// Opening for reading goes through the whole host layer: the case-insensitive
// lookup, the device names, the errno table.
void check_open(std::string_view name) {
  int status = 0;
  try {
    Text text = text_of(name);
    open_for_reading(text, 1);
    close_read_file(1);
  } catch (const fault::Exit& exit) {
    status = exit.status;
  }
  if (status != 0 && !has_message(static_cast<ErrorNumber>(status))) {
    fuzz::property_broken("opening ended with error " + std::to_string(status) +
                          ", which has no text");
  }
  if (file_mode(1) != FileMode::free) fuzz::property_broken("the file number is still open");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  isolated = fuzz::enter_scratch_root(argc, argv);
  // Something to find, in the wrong case too.
  ::mkdir("scratch/Sub", 0755);
  fuzz::write_file("scratch/Sub/Winners.Zrv", "1\r\nA\r\n", 6);
  fuzz::write_file("scratch/VARNOK10.CFG", "x\r\n\r\nB.ANS\r\nx\r\n", 15);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > Text::kMaxLength) return -1;
  std::string_view name(reinterpret_cast<const char*>(data), size);
  fault::reset();

  int expected = expected_error(name);
  int status = 0;
  try {
    Text text = text_of(name);
    platform::DosName resolved = resolve_file_name(text);
    check_accepted(name, resolved);
  } catch (const fault::Exit& exit) {
    status = exit.status;
  }
  if (status != expected) {
    fuzz::property_broken("resolution gave " + std::to_string(status) + ", the name rules give " +
                          std::to_string(expected));
  }
  // Outside a scratch root a fuzzed path could name anything on the host
  // (a FIFO would hang the open): only names inside the directory are opened.
  bool stays_inside = name.find("..") == std::string_view::npos && !name.empty() &&
                      !is_separator(name[0]) && name.find(':') == std::string_view::npos;
  if (expected == 0 && (isolated || stays_inside)) {
    fuzz::enter_scratch();
    check_open(name);
    fuzz::leave_scratch();
  }
  if (text_store::live_total() != 0) {
    fuzz::property_broken(std::to_string(text_store::live_total()) +
                          " bytes left in the text store");
  }
  return 0;
}
