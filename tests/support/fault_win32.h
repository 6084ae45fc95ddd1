#pragma once
// What the Windows build of the fault-injecting host calls offers beyond
// fault_host_calls.h.  There, fault::fail takes an errno value, which the
// Windows stand-in turns into the matching Win32 error code (ENOENT into
// ERROR_FILE_NOT_FOUND, EACCES into ERROR_ACCESS_DENIED, ...), so that
// host-neutral tests run unchanged on both hosts; and the host has drive C:
// alone, as the POSIX host does, unless a test says otherwise.
#include <windows.h>

#include <string>

#include "support/fault_host_calls.h"

namespace fault {

// As fail, with a Win32 error code as it is.
void fail_with_win32_error(Op op, int nth, DWORD error, bool persistent = false);

// The drives the layer is told about (GetLogicalDrives).  After reset, as on
// the POSIX host: C: alone.
void pretend_drives(DWORD mask);
// The current directory the layer is told about (GetCurrentDirectory), a
// drive path or a network path; the real one does not change.  After reset,
// and when empty, the real one.
void pretend_current_directory(const std::wstring& directory);
// The name of the last CreateFile the layer made, as it handed it over.
const std::wstring& last_file_name();

// The console output code page as the layer left it (850 while the console is
// pretended, before the layer changes it), and the last error mode set.
UINT console_code_page();
UINT error_mode();

// The standard handles the stand-in hands out: never real handles.
HANDLE fake_stdin();
HANDLE fake_stdout();

}  // namespace fault
