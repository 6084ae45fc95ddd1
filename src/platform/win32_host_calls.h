#pragma once
// Every Win32 call of the Windows layer goes through these functions.  The
// program links win32_host_calls.cpp, which passes each call straight on; the
// tests link a stand-in (tests/support/fault_host_calls_win32.cpp) that counts
// the calls, can make the Nth one fail with a chosen error code or store only
// part of a write, and captures what goes to standard output.  A failing call
// leaves its reason in GetLastError, as the real call does.
#include <windows.h>

namespace host {

// File names are UTF-16: the W functions of Win32.
HANDLE create_file(const wchar_t* name, DWORD access, DWORD share, DWORD disposition,
                   DWORD attributes);
BOOL read_file(HANDLE file, void* buffer, DWORD count, DWORD* got);
BOOL write_file(HANDLE file, const void* bytes, DWORD count, DWORD* stored);
BOOL close_handle(HANDLE handle);
// Cut the file at its start: move to offset 0 and set the end of file there.
BOOL truncate_at_start(HANDLE file);
DWORD get_file_type(HANDLE handle);
// The volume serial number and the file index that tell one file from
// another, whatever name reached it.
BOOL get_file_information(HANDLE file, BY_HANDLE_FILE_INFORMATION* info);

DWORD get_logical_drives();
DWORD get_current_directory(DWORD size, wchar_t* buffer);
DWORD get_full_path_name(const wchar_t* name, DWORD size, wchar_t* buffer);

HANDLE get_std_handle(DWORD which);
BOOL get_console_mode(HANDLE console, DWORD* mode);
BOOL set_console_mode(HANDLE console, DWORD mode);
BOOL get_console_screen_buffer_info(HANDLE console, CONSOLE_SCREEN_BUFFER_INFO* info);
BOOL fill_console_output_character(HANDLE console, char character, DWORD count, COORD at,
                                   DWORD* written);
BOOL fill_console_output_attribute(HANDLE console, WORD attribute, DWORD count, COORD at,
                                   DWORD* written);
BOOL set_console_text_attribute(HANDLE console, WORD attribute);
BOOL set_console_cursor_position(HANDLE console, COORD at);
BOOL flush_console_input_buffer(HANDLE console);
BOOL read_console_input(HANDLE console, INPUT_RECORD* records, DWORD count, DWORD* got);
UINT get_console_output_cp();
BOOL set_console_output_cp(UINT code_page);
BOOL set_console_ctrl_handler(PHANDLER_ROUTINE handler, BOOL add);
UINT set_error_mode(UINT mode);
void sleep(DWORD milliseconds);

[[noreturn]] void exit(int status);

}  // namespace host
