// The Windows count of open handles: every kernel handle of the process.
#include <windows.h>

#include "support/open_handles.h"

namespace scratch {

int open_handles() {
  DWORD count = 0;
  ::GetProcessHandleCount(::GetCurrentProcess(), &count);
  return static_cast<int>(count);
}

}  // namespace scratch
