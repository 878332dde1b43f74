// Whether another process has a device open, found through the descriptors under /proc.
#pragma once

#include <cstdint>
#include <dirent.h>
#include <sys/types.h>
#include <vector>

namespace win32_detail {

// True when a process other than this one has a descriptor open on the character device
// numbered `device`, among the processes whose /proc/<pid>/fd this user may read: the user's
// own processes (every process for a privileged user), save those that made themselves
// unreadable. Processes that may not be looked into count as not holding it.
bool OpenInAnotherProcess(dev_t device);

// The processes that /proc, open as `proc`, lists now, save this one and those in `known`
// (sorted), in the order of their ids. A look lists them again after each pass, to look into
// those that started meanwhile.
std::vector<pid_t> ProcessesListed(DIR* proc, const std::vector<pid_t>& known);

// The device that a process's stat file names by `encoded` (its controlling terminal), in
// which the kernel gives the major number in bits 8 to 19 and the minor in bits 0 to 7 and 20
// to 31.
dev_t DeviceOfStatNumber(std::uint32_t encoded);

} // namespace win32_detail
