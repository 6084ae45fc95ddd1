// The Windows host's drives, and the full UTF-16 path that a DOS name becomes
// for the W functions of Win32.  Every Win32 call goes through
// win32_host_calls.h.
#include <cstring>

#include "platform/dos_devices.h"
#include "platform/platform.h"
#include "platform/win32_files.h"
#include "platform/win32_host_calls.h"
#include "text/ascii.h"
#include "text/cp437.h"

namespace platform {
namespace win32 {

namespace {

// The longest part of a path that Windows' file systems take.
constexpr std::size_t kLongestPart = 255;

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool starts_with(const Win32Name& path, const wchar_t* prefix) {
  std::size_t length = std::wcslen(prefix);
  return path.length >= length && std::wmemcmp(path.path, prefix, length) == 0;
}

// Appends `count` characters; false when the path would be too long.
bool append(Win32Name* path, const wchar_t* text, std::size_t count) {
  if (path->length + count >= kMaxPath) return false;
  std::wmemcpy(path->path + path->length, text, count);
  path->length += count;
  path->path[path->length] = L'\0';
  return true;
}

// Appends the code page 437 bytes of a name as UTF-16, '/' as '\'.
bool append_name(Win32Name* path, const char* bytes, std::size_t count) {
  if (path->length + count >= kMaxPath) return false;
  for (std::size_t i = 0; i < count; ++i) {
    wchar_t c = cp437_code_point(static_cast<std::uint8_t>(bytes[i]));
    path->path[path->length++] = c == L'/' ? L'\\' : c;
  }
  path->path[path->length] = L'\0';
  return true;
}

// Whether a part of the name is longer than Windows takes (each code page 437
// character is one UTF-16 unit).
bool has_overlong_part(const DosName& name) {
  std::size_t part = 0;
  for (std::size_t i = 0; i < name.length; ++i) {
    part = is_separator(static_cast<unsigned char>(name.path[i])) ? 0 : part + 1;
    if (part > kLongestPart) return true;
  }
  return false;
}

// The last part is empty, "." or "..": the name is that of a directory.
bool names_directory(const DosName& name) {
  std::size_t start = name.length;
  while (start > 0 && !is_separator(static_cast<unsigned char>(name.path[start - 1]))) --start;
  std::size_t length = name.length - start;
  const char* part = name.path + start;
  return length == 0 || (length == 1 && part[0] == '.') ||
         (length == 2 && part[0] == '.' && part[1] == '.');
}

// The result of a Win32 call that writes a path into `out`: its length, the
// size it would need, or 0 on failure.
Failure took_path(DWORD length, Win32Name* out) {
  if (length == 0) return last_failure();
  if (length >= kMaxPath) return Failure::name_too_long;
  out->length = length;
  return Failure::none;
}

// The process's current directory: a drive path ("C:\BBS") or a network
// path ("\\server\share\BBS").
Failure current_directory(Win32Name* out) {
  return took_path(host::get_current_directory(kMaxPath, out->path), out);
}

// Windows' own normalisation of a path ("." and "..", runs of separators,
// the trailing dots and spaces of the last part, device names).
Failure full_path(const wchar_t* path, Win32Name* out) {
  return took_path(host::get_full_path_name(path, kMaxPath, out->path), out);
}

// The current directory of drive `letter`: the process's current directory
// when it is on that drive, otherwise the one Windows keeps for the drive.
Failure drive_directory(char letter, Win32Name* out) {
  Failure failure = current_directory(out);
  if (failure != Failure::none) return failure;
  if (out->length >= 2 && out->path[1] == L':' && out->path[0] < 0x80 &&
      ascii_capital(static_cast<std::uint8_t>(out->path[0])) == letter) {
    return Failure::none;
  }
  const wchar_t drive[] = {static_cast<wchar_t>(letter), L':', L'\0'};
  return full_path(drive, out);
}

// The length of the root of a full path: "C:" of "C:\BBS", "\\server\share"
// of "\\server\share\BBS", "\\?\C:" and "\\?\UNC\server\share" likewise.
std::size_t root_length(const Win32Name& path) {
  if (path.length >= 2 && path.path[1] == L':') return 2;
  std::size_t at = 2;
  int parts = 2;  // server and share
  if (starts_with(path, L"\\\\?\\UNC\\")) {
    at = 8;
  } else if (starts_with(path, L"\\\\?\\") || starts_with(path, L"\\\\.\\")) {
    if (path.length >= 6 && path.path[5] == L':') return 6;
    at = 4;
    parts = 1;
  }
  for (; parts > 0; --parts) {
    while (at < path.length && !is_separator(path.path[at])) ++at;
    if (parts > 1 && at < path.length) ++at;
  }
  return at;
}

// The name joined to the directory it is relative to; not yet normalised.
Failure joined_path(const DosName& name, Win32Name* out) {
  bool network = name.drive == 0 && name.length >= 2 &&
                 is_separator(static_cast<unsigned char>(name.path[0])) &&
                 is_separator(static_cast<unsigned char>(name.path[1]));
  if (network) {
    // "\\server\share\...", "\\?\...": complete as it stands.
  } else if (name.drive != 0 && name.from_root) {
    const wchar_t drive[] = {static_cast<wchar_t>(name.drive), L':'};
    append(out, drive, 2);
  } else {
    Failure failure = name.drive != 0 ? drive_directory(name.drive, out) : current_directory(out);
    if (failure != Failure::none) return failure;
    if (name.from_root) {
      out->length = root_length(*out);
      out->path[out->length] = L'\0';
    } else if (name.length > 0 && out->length > 0 && !is_separator(out->path[out->length - 1]) &&
               !append(out, L"\\", 1)) {
      return Failure::name_too_long;
    }
  }
  return append_name(out, name.path, name.length) ? Failure::none : Failure::name_too_long;
}

// A full path of MAX_PATH characters or more in the form that has no such
// limit: "\\?\C:\..." or "\\?\UNC\server\share\...".
Failure long_form(Win32Name* path) {
  if (path->length < MAX_PATH || starts_with(*path, L"\\\\?\\") ||
      starts_with(*path, L"\\\\.\\")) {
    return Failure::none;
  }
  bool network = !(path->path[1] == L':');
  const wchar_t* prefix = network ? L"\\\\?\\UNC" : L"\\\\?\\";
  std::size_t kept_from = network ? 1 : 0;  // "\\server" keeps one backslash
  std::size_t prefix_length = std::wcslen(prefix);
  std::size_t kept = path->length - kept_from;
  if (prefix_length + kept >= kMaxPath) return Failure::name_too_long;
  std::wmemmove(path->path + prefix_length, path->path + kept_from, kept + 1);
  std::wmemcpy(path->path, prefix, prefix_length);
  path->length = prefix_length + kept;
  return Failure::none;
}

// A device name with its colon: SCRN: and CONS: the console (CON), a port
// the Win32 device of that name ("\\.\COM1"); KYBD: and PIPE: have no Win32
// device.  NUL and CON without a colon go to Win32 as they are written:
// Win32 knows them in any directory.
Failure colon_device_path(const DosDevice& device, Win32Name* out) {
  out->length = 0;
  out->path[0] = L'\0';
  switch (device.kind) {
    case DeviceKind::console: append(out, L"CON", 3); break;
    case DeviceKind::port:
      append(out, L"\\\\.\\", 4);
      append_name(out, device.name.data(), device.name.size());
      break;
    default: return Failure::no_such_unit;
  }
  out->device = true;
  return Failure::none;
}

}  // namespace

Failure win32_name(const DosName& name, Win32Name* out) {
  if (const DosDevice& device = dos_device_named(name.view()); device.form == DeviceForm::colon) {
    return colon_device_path(device, out);
  }
  if (has_overlong_part(name)) return Failure::name_too_long;
  Win32Name joined;
  Failure failure = joined_path(name, &joined);
  if (failure == Failure::none) failure = full_path(joined.path, out);
  if (failure != Failure::none) return failure;
  out->directory = names_directory(name);
  return long_form(out);
}

Failure open_failure(const Win32Name& name) {
  Failure failure = last_failure();
  // A port that is not there is a unit that does not exist, not a file.
  if (name.device && (failure == Failure::file_not_found || failure == Failure::path_not_found)) {
    return Failure::no_such_unit;
  }
  // The directory that the name names is one of the path's directories.
  if (name.directory && failure == Failure::file_not_found) return Failure::path_not_found;
  return failure;
}

}  // namespace win32

bool drive_exists(char letter) {
  if (letter < 'A' || letter > 'Z') return false;
  return (host::get_logical_drives() >> (letter - 'A')) & 1;
}

}  // namespace platform
