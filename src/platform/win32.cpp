// The Windows host: start-up, console and exit.  Every Win32 call goes
// through win32_host_calls.h.
#include <cstddef>

#include "platform/platform.h"
#include "platform/win32_files.h"
#include "platform/win32_host_calls.h"

namespace platform {
namespace {

constexpr UINT kCodePage437 = 437;
// Light grey on black.
constexpr WORD kPlainAttribute = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
// How long the key wait pauses before it discards what was typed.
constexpr DWORD kKeyPauseMilliseconds = 250;

bool stdin_console = false;
bool stdout_console = false;
UINT previous_error_mode = 0;
UINT previous_code_page = 0;  // 0: the code page was not changed
volatile LONG code_page_restored = 0;
// The console input whose mode the key wait changed, and the mode it had.
HANDLE key_console = nullptr;
DWORD key_console_mode = 0;

// A standard handle is the console when the console takes it as one of its
// own.
bool is_console(DWORD which) {
  DWORD mode;
  HANDLE handle = host::get_std_handle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         host::get_console_mode(handle, &mode);
}

void restore_code_page() {
  if (previous_code_page != 0 && InterlockedExchange(&code_page_restored, 1) == 0) {
    host::set_console_output_cp(previous_code_page);
  }
}

void restore_key_console() {
  HANDLE console = key_console;
  key_console = nullptr;
  if (console != nullptr) host::set_console_mode(console, key_console_mode);
}

// A break key or a closed console window ends the process as it always does;
// the console gets back first what the program changed: the key wait's
// input mode, the output mode of a console written as the bulletin, the
// code page.
BOOL WINAPI restore_before_ending(DWORD) {
  restore_key_console();
  win32::give_back_raw_console();
  restore_code_page();
  return FALSE;
}

void write_all(HANDLE handle, const char* bytes, std::size_t count) {
  while (count > 0) {
    DWORD chunk = count > 0x10000 ? 0x10000 : static_cast<DWORD>(count);
    DWORD written = 0;
    if (!host::write_file(handle, bytes, chunk, &written) || written == 0) {
      return;  // a failed write to the console is ignored
    }
    bytes += written;
    count -= written;
  }
}

// The screen buffer of the console, whatever standard output is: standard
// output itself when it is the console, else the console's own output.
// nullptr without a console.
HANDLE console_output(bool* opened) {
  *opened = false;
  if (stdout_console) return host::get_std_handle(STD_OUTPUT_HANDLE);
  HANDLE screen = host::create_file(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0);
  if (screen == INVALID_HANDLE_VALUE) return nullptr;
  *opened = true;
  return screen;
}

// A key that is pressed down and is not a shift, control or lock key alone.
bool is_key_press(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN: return false;
    default: return true;
  }
}

}  // namespace

void start_up() {
  stdin_console = is_console(STD_INPUT_HANDLE);
  stdout_console = is_console(STD_OUTPUT_HANDLE);
  // Device failures come back to the failing call; the system shows no box.
  previous_error_mode = host::set_error_mode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The console shows the system's bytes as code page 437, whatever it used
  // before; the code page it had comes back at the end.
  UINT code_page = host::get_console_output_cp();
  if (code_page != 0 && code_page != kCodePage437 && host::set_console_output_cp(kCodePage437)) {
    previous_code_page = code_page;
  }
  host::set_console_ctrl_handler(restore_before_ending, TRUE);
}

bool stdin_is_console() { return stdin_console; }
bool stdout_is_console() { return stdout_console; }

void restore() {
  restore_key_console();
  if (previous_code_page != 0) {
    restore_code_page();
    previous_code_page = 0;
    code_page_restored = 0;
  }
  host::set_console_ctrl_handler(restore_before_ending, FALSE);
  host::set_error_mode(previous_error_mode);
}

void exit_process(int status) { host::exit(status); }

void clear_screen() {
  bool opened;
  HANDLE screen = console_output(&opened);
  if (screen == nullptr) return;  // no console at all: nothing to clear
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (host::get_console_screen_buffer_info(screen, &info)) {
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    COORD home{0, 0};
    DWORD done;
    host::fill_console_output_character(screen, ' ', cells, home, &done);
    host::fill_console_output_attribute(screen, kPlainAttribute, cells, home, &done);
    host::set_console_text_attribute(screen, kPlainAttribute);
    host::set_console_cursor_position(screen, home);
  }
  if (opened) host::close_handle(screen);
}

void write_stdout(const void* bytes, std::size_t count) {
  HANDLE out = host::get_std_handle(STD_OUTPUT_HANDLE);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  write_all(out, static_cast<const char*>(bytes), count);
}

void wait_for_key() {
  HANDLE in = host::get_std_handle(STD_INPUT_HANDLE);
  DWORD saved_mode;
  if (!host::get_console_mode(in, &saved_mode)) return;
  // Keys such as Ctrl-C are keys like any other while the prompt waits.
  key_console_mode = saved_mode;
  key_console = in;
  host::set_console_mode(in, saved_mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT));
  host::sleep(kKeyPauseMilliseconds);
  host::flush_console_input_buffer(in);
  for (;;) {
    INPUT_RECORD record;
    DWORD got = 0;
    // A console that cannot be read any more ends the wait as well.
    if (!host::read_console_input(in, &record, 1, &got) || got == 0) break;
    if (is_key_press(record)) break;
  }
  // What the key sent besides (its release, a second code) goes too.
  host::flush_console_input_buffer(in);
  restore_key_console();
}

}  // namespace platform
