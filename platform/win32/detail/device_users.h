// Whether another process has a device open, found through the descriptors under /proc.
#pragma once

#include <sys/types.h>

namespace win32_detail {

// True when a process other than this one has a descriptor open on the character device
// numbered `device`, among the processes whose /proc/<pid>/fd this user may read: the user's
// own processes (every process for a privileged user), save those that made themselves
// unreadable. Processes that may not be looked into count as not holding it.
bool OpenInAnotherProcess(dev_t device);

} // namespace win32_detail
