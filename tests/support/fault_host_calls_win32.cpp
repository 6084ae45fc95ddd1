// The test build of the Win32 host calls: the fault plan (fault_plan.h)
// applied to the Windows layer, as fault_host_calls_posix.cpp applies it to
// the POSIX layer.  Standard input and output are fake handles that never
// reach a real console.
#include <windows.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/win32_host_calls.h"
#include "run/fatal_error.h"
#include "support/fault_host_calls.h"
#include "support/fault_plan.h"
#include "support/fault_win32.h"

namespace fault {
namespace {

// Zero means that no console is pretended; set_console_output_cp relies on this to refuse the
// call.
UINT code_page = 0;
UINT last_error_mode = 0;
// The drives the host is said to have, as for the POSIX host: C: alone.
constexpr DWORD kDriveC = 1u << ('C' - 'A');
// One bit per drive letter, A: being bit 0, so C: alone is 1 << 2 = 4.
DWORD drives = kDriveC;
// The current directory the host is said to have; empty: the real one.
std::wstring current_directory;
std::wstring last_name;

// These values are recognised by comparison in is_fake and pretended_console; no kernel object is
// opened for them, so they must not be handed to a real Win32 call.
HANDLE const kFakeStdin = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x7ff1));
HANDLE const kFakeStdout = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x7ff2));

// One row of the table from errno to Win32 codes. Several errno values may share a code, so the
// table cannot be read backwards: EACCES, EPERM and EISDIR all become ERROR_ACCESS_DENIED.
struct Translation {
  int errno_value;
  DWORD win32_error;
};

// errno values as the tests give them, and Win32 codes that the Windows layer
// takes for the same reason as the POSIX layer takes the errno value.
constexpr Translation kTranslations[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EAGAIN, ERROR_LOCK_VIOLATION},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {EROFS, ERROR_WRITE_PROTECT},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENOSPC, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},
    {ENXIO, ERROR_BAD_UNIT},
    {ENODEV, ERROR_BAD_UNIT},
    {EIO, ERROR_GEN_FAILURE},
    {EBADF, ERROR_INVALID_PARAMETER},  // any other failure
    {EPIPE, ERROR_NO_DATA},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
#ifdef ENOMEDIUM
    {ENOMEDIUM, ERROR_NOT_READY},
#endif
#ifdef EMEDIUMTYPE
    {EMEDIUMTYPE, ERROR_UNRECOGNIZED_MEDIA},
#endif
};

// Searches from the top and takes the first match. An errno value without a row gives
// ERROR_GEN_FAILURE, the same code as EIO.
DWORD win32_error_for(int errno_value) {
  for (const Translation& t : kTranslations) {
    if (t.errno_value == errno_value) return t.win32_error;
  }
  return ERROR_GEN_FAILURE;
}

// Counts the call; true when it is to fail (the error is then set).
bool fails(Op op) {
  std::optional<plan::Error> error = plan::failure(op);
  if (!error) return false;
  SetLastError(static_cast<DWORD>(*error));
  return true;
}

bool is_fake(HANDLE handle) { return handle == kFakeStdin || handle == kFakeStdout; }

bool pretended_console(HANDLE handle) {
  return (handle == kFakeStdin && plan::stdin_terminal) ||
         (handle == kFakeStdout && plan::stdout_terminal);
}

// A call on a fake standard handle that is not a pretended console fails as
// it does on a pipe or a file.
BOOL not_a_console() {
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

}  // namespace

// Besides the plan, this puts back the pretended drives, directory, code page and error mode, so
// that nothing a test said about the host reaches the next one.
void reset() {
  plan::clear();
  code_page = 0;
  last_error_mode = 0;
  drives = kDriveC;
  current_directory.clear();
  last_name.clear();
  clear_last_error_number();
  platform::forget_run_files();
}

// The translation happens when the fault is armed, so the plan holds a Win32 code and fails() can
// pass it to SetLastError as it is.
void fail(Op op, int nth, int error, bool persistent) {
  fail_with_win32_error(op, nth, win32_error_for(error), persistent);
}

void fail_with_win32_error(Op op, int nth, DWORD error, bool persistent) {
  plan::arm(op, nth, error, persistent);
}

void pretend_terminals(bool stdin_is_terminal, bool stdout_is_terminal) {
  plan::stdin_terminal = stdin_is_terminal;
  plan::stdout_terminal = stdout_is_terminal;
  // A console on either side is enough for a code page; with neither, the value goes back to 0 and
  // the code page calls act as if there were no console.
  code_page = stdin_is_terminal || stdout_is_terminal ? 850 : 0;
}

void pretend_drives(DWORD mask) { drives = mask; }
void pretend_current_directory(const std::wstring& directory) { current_directory = directory; }
const std::wstring& last_file_name() { return last_name; }

UINT console_code_page() { return code_page; }
UINT error_mode() { return last_error_mode; }
HANDLE fake_stdin() { return kFakeStdin; }
HANDLE fake_stdout() { return kFakeStdout; }

}  // namespace fault

namespace host {

using fault::fails;
using fault::Op;
namespace plan = fault::plan;

HANDLE create_file(const wchar_t* name, DWORD access, DWORD share, DWORD disposition,
                   DWORD attributes) {
  // Recorded before the plan is asked, so last_file_name also shows a name whose opening was made
  // to fail.
  fault::last_name = name;
  // Only OPEN_EXISTING counts as open; the other dispositions count as create.
  if (fails(disposition == OPEN_EXISTING ? Op::open : Op::create)) return INVALID_HANDLE_VALUE;
  // The tests have no console of their own to clear.
  if (lstrcmpiW(name, L"CONOUT$") == 0 || lstrcmpiW(name, L"CONIN$") == 0) {
    // The comparison ignores case, so conout$ is refused as well. The attempt has already been
    // counted as an open or create.
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  return ::CreateFileW(name, access, share, nullptr, disposition, attributes, nullptr);
}

BOOL read_file(HANDLE file, void* buffer, DWORD count, DWORD* got) {
  if (fails(Op::read)) {
    *got = 0;
    return FALSE;
  }
  if (fault::is_fake(file)) {
    *got = 0;
    // Success with zero bytes is how ReadFile reports the end of a file.
    return TRUE;  // standard input is empty
  }
  return ::ReadFile(file, buffer, count, got, nullptr);
}

BOOL write_file(HANDLE file, const void* bytes, DWORD count, DWORD* stored) {
  if (file == fault::kFakeStdout) {
    if (fails(Op::console_write)) {
      *stored = 0;
      return FALSE;
    }
    plan::captured.append(static_cast<const char*>(bytes), count);
    *stored = count;
    return TRUE;
  }
  if (fails(Op::write)) {
    *stored = 0;
    return FALSE;
  }
  // Relies on fails(Op::write) having just counted this write. A short write still returns TRUE,
  // even when nothing is stored, so the caller learns of it only from *stored.
  if (std::optional<std::size_t> stores = plan::short_write_stores(count)) {
    if (*stores == 0) {
      *stored = 0;
      return TRUE;
    }
    count = static_cast<DWORD>(*stores);
  }
  return ::WriteFile(file, bytes, count, stored, nullptr);
}

BOOL close_handle(HANDLE handle) {
  if (fails(Op::close)) {
    // CloseHandle may change the last error, so the armed code is kept and set again afterwards
    // for the caller to see.
    DWORD error = GetLastError();
    if (!fault::is_fake(handle)) ::CloseHandle(handle);  // gone either way
    SetLastError(error);
    return FALSE;
  }
  if (fault::is_fake(handle)) return TRUE;
  return ::CloseHandle(handle);
}

BOOL truncate_at_start(HANDLE file) {
  if (fails(Op::truncate)) return FALSE;
  LARGE_INTEGER start{};
  // SetEndOfFile cuts at the file pointer, which therefore has to move to the start first. If the
  // move fails, the && leaves the length alone; on success the file is empty and the pointer is at
  // 0.
  return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

DWORD get_file_type(HANDLE handle) {
  if (fails(Op::stat)) return FILE_TYPE_UNKNOWN;
  if (fault::is_fake(handle))
    return fault::pretended_console(handle) ? FILE_TYPE_CHAR : FILE_TYPE_PIPE;
  return ::GetFileType(handle);
}

BOOL get_file_information(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
  if (fails(Op::stat)) return FALSE;
  return ::GetFileInformationByHandle(file, info);
}

DWORD get_logical_drives() { return fault::drives; }

DWORD get_current_directory(DWORD size, wchar_t* buffer) {
  const std::wstring& pretended = fault::current_directory;
  if (pretended.empty()) return ::GetCurrentDirectoryW(size, buffer);
  // Follows GetCurrentDirectoryW: a buffer without room for the terminator gets nothing, and the
  // result is the size needed, terminator included. For a directory of 7 characters, size 7
  // returns 8, while size 8 copies the text and returns 7.
  if (size <= pretended.size()) return static_cast<DWORD>(pretended.size() + 1);
  pretended.copy(buffer, pretended.size());
  buffer[pretended.size()] = L'\0';
  return static_cast<DWORD>(pretended.size());
}

DWORD get_full_path_name(const wchar_t* name, DWORD size, wchar_t* buffer) {
  return ::GetFullPathNameW(name, size, buffer, nullptr);
}

HANDLE get_std_handle(DWORD which) {
  // The layer gets the fake handles whatever the test process was started with, so the answers do
  // not depend on where the tests run.
  if (which == STD_INPUT_HANDLE) return fault::kFakeStdin;
  if (which == STD_OUTPUT_HANDLE) return fault::kFakeStdout;
  return ::GetStdHandle(which);
}

BOOL get_console_mode(HANDLE console, DWORD* mode) {
  if (fails(Op::terminal)) return FALSE;
  if (fault::is_fake(console)) {
    if (!fault::pretended_console(console)) return fault::not_a_console();
    *mode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
    return TRUE;
  }
  return ::GetConsoleMode(console, mode);
}

BOOL set_console_mode(HANDLE console, DWORD mode) {
  if (fails(Op::terminal)) return FALSE;
  if (fault::is_fake(console))
    return fault::pretended_console(console) ? TRUE : fault::not_a_console();
  return ::SetConsoleMode(console, mode);
}

BOOL get_console_screen_buffer_info(HANDLE console, CONSOLE_SCREEN_BUFFER_INFO* info) {
  if (fails(Op::terminal)) return FALSE;
  // Unlike get_console_mode, this has no path to the real call: a handle that is not a pretended
  // console is refused, even a real one.
  if (!fault::pretended_console(console)) return fault::not_a_console();
  *info = CONSOLE_SCREEN_BUFFER_INFO{};
  info->dwSize = COORD{80, 25};
  // The corners of a window are inclusive, so 0 to 79 and 0 to 24 cover the whole 80 by 25 buffer.
  info->srWindow = SMALL_RECT{0, 0, 79, 24};
  info->dwMaximumWindowSize = COORD{80, 25};
  info->wAttributes = 0x1e;
  return TRUE;
}

// Nothing is drawn or recorded; the full count is reported as written so that the caller sees a
// complete fill.
BOOL fill_console_output_character(HANDLE console, char, DWORD count, COORD, DWORD* written) {
  if (fails(Op::terminal)) return FALSE;
  if (!fault::pretended_console(console)) return fault::not_a_console();
  *written = count;
  return TRUE;
}

BOOL fill_console_output_attribute(HANDLE console, WORD, DWORD count, COORD, DWORD* written) {
  if (fails(Op::terminal)) return FALSE;
  if (!fault::pretended_console(console)) return fault::not_a_console();
  *written = count;
  return TRUE;
}

BOOL set_console_text_attribute(HANDLE console, WORD) {
  if (fails(Op::terminal)) return FALSE;
  return fault::pretended_console(console) ? TRUE : fault::not_a_console();
}

BOOL set_console_cursor_position(HANDLE console, COORD) {
  if (fails(Op::terminal)) return FALSE;
  return fault::pretended_console(console) ? TRUE : fault::not_a_console();
}

BOOL flush_console_input_buffer(HANDLE console) {
  if (fails(Op::terminal)) return FALSE;
  return fault::pretended_console(console) ? TRUE : fault::not_a_console();
}

BOOL read_console_input(HANDLE console, INPUT_RECORD* records, DWORD count, DWORD* got) {
  // Counted as Op::read together with read_file, so waiting for a key moves the count that an
  // armed read fault goes by.
  if (fails(Op::read)) return FALSE;
  if (!fault::pretended_console(console) || count == 0) return fault::not_a_console();
  // The key the wait reads.
  records[0] = INPUT_RECORD{};
  // A single key press is delivered however many records were asked for, and each further call
  // delivers it again, so a wait for a key ends at once.
  records[0].EventType = KEY_EVENT;
  records[0].Event.KeyEvent.bKeyDown = TRUE;
  records[0].Event.KeyEvent.wRepeatCount = 1;
  records[0].Event.KeyEvent.wVirtualKeyCode = 'X';
  records[0].Event.KeyEvent.uChar.AsciiChar = 'x';
  *got = 1;
  return TRUE;
}

UINT get_console_output_cp() { return fault::code_page; }

BOOL set_console_output_cp(UINT code_page) {
  if (fails(Op::terminal)) return FALSE;
  if (fault::code_page == 0) return fault::not_a_console();
  // Kept only in the pretended state, where get_console_output_cp and console_code_page find it; a
  // test can thus check whether the layer restored the page it met.
  fault::code_page = code_page;
  return TRUE;
}

BOOL set_console_ctrl_handler(PHANDLER_ROUTINE, BOOL) {
  // Asked for the count and the last error only; the result is TRUE whatever the plan says, and no
  // handler is registered.
  fails(Op::signal);
  return TRUE;  // the test process keeps its own handling
}

UINT set_error_mode(UINT mode) {
  // Hands back the previous mode as SetErrorMode does, so a caller can restore it. The mode of the
  // test process itself does not change.
  UINT previous = fault::last_error_mode;
  fault::last_error_mode = mode;
  return previous;
}

void sleep(DWORD) {
  fails(Op::sleep);  // the tests do not wait
}

// Leaves by exception, as on the POSIX side, so a catch-all handler on the way up would swallow
// the end of the run.
void exit(int status) { throw fault::Exit{status}; }

}  // namespace host
