// The POSIX count of open handles: the process's file descriptors.
#include "support/open_handles.h"

#include <dirent.h>

namespace scratch {

int open_handles() {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/fd");
  while (dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.';
  ::closedir(dir);
  return count;
}

}  // namespace scratch
