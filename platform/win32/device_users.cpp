#include "detail/device_users.h"

#include "detail/open_steps.h"

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace win32_detail {

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};
using Directory = std::unique_ptr<DIR, DirectoryCloser>;

bool isProcessId(const char* name) {
    return name[0] != '\0' && std::strspn(name, "0123456789") == std::strlen(name);
}

// Whether one of the descriptors in `descriptors` (a /proc/<pid>/fd, open at `directoryFd`)
// names the device. statx without syncing: a descriptor on a network file whose server hangs
// must not hold up an open.
bool namesDevice(DIR* descriptors, int directoryFd, dev_t device) {
    while (const dirent* entry = ::readdir(descriptors)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        struct statx target {};
        if (::statx(directoryFd, entry->d_name, AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_TYPE,
                    &target) == 0 &&
            S_ISCHR(target.stx_mode) &&
            makedev(target.stx_rdev_major, target.stx_rdev_minor) == device) {
            return true;
        }
    }
    return false;
}

// Whether process `pid` holds the device; false when its descriptors may not be read.
bool processHolds(int procFd, const char* pid, dev_t device) {
    char path[32];
    std::snprintf(path, sizeof path, "%s/fd", pid);
    const int directoryFd = ::openat(procFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd < 0) {
        return false; // gone meanwhile, or not this user's to look into
    }
    const Directory descriptors(::fdopendir(directoryFd));
    if (!descriptors) {
        ::close(directoryFd);
        return false;
    }
    return namesDevice(descriptors.get(), directoryFd, device);
}

} // namespace

bool OpenInAnotherProcess(dev_t device) {
    RunOpenStep(win32_testing::OpenStep::LookForHolders);
    const Directory proc(::opendir("/proc"));
    if (!proc) {
        return false;
    }
    char self[16];
    std::snprintf(self, sizeof self, "%d", static_cast<int>(::getpid()));
    while (const dirent* entry = ::readdir(proc.get())) {
        if (isProcessId(entry->d_name) && std::strcmp(entry->d_name, self) != 0 &&
            processHolds(::dirfd(proc.get()), entry->d_name, device)) {
            return true;
        }
    }
    return false;
}

} // namespace win32_detail
