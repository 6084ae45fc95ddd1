/*
 * Hands each request to the Win32 function behind it and returns that function's own result, so a
 * caller tests for failure as Win32 defines it and reads GetLastError before its next call. Only
 * the truncation joins two calls into one result. Security attributes, template files and
 * overlapped structures are fixed to null, so reads and writes on ordinary handles finish before
 * they return. No state is kept between calls.
 */
#include "platform/win32_host_calls.h"

namespace host {

HANDLE create_file(const wchar_t* name, DWORD access, DWORD share, DWORD disposition,
                   DWORD attributes) {
  // Failure is INVALID_HANDLE_VALUE, not null.
  return ::CreateFileW(name, access, share, nullptr, disposition, attributes, nullptr);
}

BOOL read_file(HANDLE file, void* buffer, DWORD count, DWORD* got) {
  // Success with `*got` at 0 means the end of a disk file.
  return ::ReadFile(file, buffer, count, got, nullptr);
}

BOOL write_file(HANDLE file, const void* bytes, DWORD count, DWORD* stored) {
  return ::WriteFile(file, bytes, count, stored, nullptr);
}

BOOL close_handle(HANDLE handle) { return ::CloseHandle(handle); }

BOOL truncate_at_start(HANDLE file) {
  LARGE_INTEGER start{};
  // SetEndOfFile cuts at the file pointer, so the move comes first, and a failed move skips the
  // cut. The pointer stays at 0 for the next write.
  return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

DWORD get_file_type(HANDLE handle) { return ::GetFileType(handle); }
BOOL get_file_information(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
  return ::GetFileInformationByHandle(file, info);
}

DWORD get_logical_drives() { return ::GetLogicalDrives(); }
DWORD get_current_directory(DWORD size, wchar_t* buffer) {
  // For "C:\BBS" a size of 7 gives 6, the length without the closing zero; a size of 6 is too
  // small and gives 7, the size needed.
  return ::GetCurrentDirectoryW(size, buffer);
}
DWORD get_full_path_name(const wchar_t* name, DWORD size, wchar_t* buffer) {
  return ::GetFullPathNameW(name, size, buffer, nullptr);
}

HANDLE get_std_handle(DWORD which) { return ::GetStdHandle(which); }
BOOL get_console_mode(HANDLE console, DWORD* mode) { return ::GetConsoleMode(console, mode); }
BOOL set_console_mode(HANDLE console, DWORD mode) { return ::SetConsoleMode(console, mode); }
BOOL get_console_screen_buffer_info(HANDLE console, CONSOLE_SCREEN_BUFFER_INFO* info) {
  return ::GetConsoleScreenBufferInfo(console, info);
}
BOOL fill_console_output_character(HANDLE console, char character, DWORD count, COORD at,
                                   DWORD* written) {
  return ::FillConsoleOutputCharacterA(console, character, count, at, written);
}
BOOL fill_console_output_attribute(HANDLE console, WORD attribute, DWORD count, COORD at,
                                   DWORD* written) {
  return ::FillConsoleOutputAttribute(console, attribute, count, at, written);
}
BOOL set_console_text_attribute(HANDLE console, WORD attribute) {
  return ::SetConsoleTextAttribute(console, attribute);
}
BOOL set_console_cursor_position(HANDLE console, COORD at) {
  return ::SetConsoleCursorPosition(console, at);
}
BOOL flush_console_input_buffer(HANDLE console) { return ::FlushConsoleInputBuffer(console); }
BOOL read_console_input(HANDLE console, INPUT_RECORD* records, DWORD count, DWORD* got) {
  // Blocks until at least one input record is there.
  return ::ReadConsoleInputA(console, records, count, got);
}
UINT get_console_output_cp() { return ::GetConsoleOutputCP(); }
BOOL set_console_output_cp(UINT code_page) { return ::SetConsoleOutputCP(code_page); }
BOOL set_console_ctrl_handler(PHANDLER_ROUTINE handler, BOOL add) {
  return ::SetConsoleCtrlHandler(handler, add);
}
UINT set_error_mode(UINT mode) { return ::SetErrorMode(mode); }
void sleep(DWORD milliseconds) { ::Sleep(milliseconds); }

// ExitProcess does not unwind the stack, so destructors of the callers' locals do not run.
void exit(int status) { ::ExitProcess(static_cast<UINT>(status)); }

}  // namespace host
