#include "detail/device_users.h"

#include "detail/open_steps.h"
#include "detail/unique_fd.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace win32_detail {

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};
using Directory = std::unique_ptr<DIR, DirectoryCloser>;

bool isProcessId(const char* name) {
    return name[0] != '\0' && std::strspn(name, "0123456789") == std::strlen(name);
}

// The directory `path` under the directory open at `parentFd`; null when it can't be read.
Directory openDirectoryAt(int parentFd, const char* path) {
    UniqueFd fd(::openat(parentFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Directory directory(fd ? ::fdopendir(fd.get()) : nullptr);
    if (directory) {
        fd.release(); // the directory's now
    }
    return directory;
}

enum class Descriptors {
    NameTheDevice,
    NameOthers,
    Empty,
    Unreadable, // gone meanwhile, or not this user's to look into
};

// Reads the start of the small file `path` under the directory open at `directoryFd` into
// `text`, ended with a nul; false when it can't be read.
bool readStart(int directoryFd, const char* path, char* text, std::size_t size) {
    const UniqueFd file(::openat(directoryFd, path, O_RDONLY | O_CLOEXEC));
    if (!file) {
        return false;
    }
    const ssize_t length = ::read(file.get(), text, size - 1);
    text[length > 0 ? length : 0] = '\0';
    return length > 0;
}

// Whether the descriptor `number` of `process` (a directory under the one open at `parentFd`)
// was opened by path alone (O_PATH), as its flags in fdinfo tell: such a descriptor reaches the
// node but opens no terminal. One whose flags can't be read counts as a full open.
bool openedByPathOnly(int parentFd, const char* process, const char* number) {
    char path[64];
    std::snprintf(path, sizeof path, "%.20s/fdinfo/%.20s", process, number);
    char info[512];
    const char* flags =
        readStart(parentFd, path, info, sizeof info) ? std::strstr(info, "flags:") : nullptr;
    return flags != nullptr && (std::strtoul(flags + 6, nullptr, 8) & O_PATH) != 0;
}

// The controlling terminal of `process`, from the seventh field of its stat file; 0 when it
// has none or the file can't be read.
dev_t controllingTerminal(int parentFd, const char* process) {
    char path[48];
    std::snprintf(path, sizeof path, "%s/stat", process);
    char stat[512];
    long number = 0;
    const char* nameEnd =
        readStart(parentFd, path, stat, sizeof stat) ? std::strrchr(stat, ')') : nullptr;
    if (nameEnd == nullptr || std::sscanf(nameEnd + 1, " %*c %*d %*d %*d %ld", &number) != 1) {
        return 0;
    }
    return DeviceOfStatNumber(static_cast<std::uint32_t>(number));
}

// /dev/tty: a descriptor of it reaches the controlling terminal that its process had when it
// opened it, whichever node that terminal has.
const dev_t kControllingTerminalNode = makedev(5, 0);

// Whether a descriptor of `process` that reaches the character device `reached` holds
// `device`: it opened the device, or /dev/tty while the device was the process's controlling
// terminal, and not by path alone.
bool holdsTheDevice(int parentFd, const char* process, const char* number, dev_t reached,
                    dev_t device) {
    if (reached != device &&
        (reached != kControllingTerminalNode || controllingTerminal(parentFd, process) != device)) {
        return false;
    }
    return !openedByPathOnly(parentFd, process, number);
}

// Whether one of the descriptors of `process` (a directory under the one open at `parentFd`:
// <pid> under /proc, or <tid> under /proc/<pid>/task) holds the device. statx without syncing:
// a descriptor on a network file whose server hangs must not hold up an open.
Descriptors descriptorsIn(int parentFd, const char* process, dev_t device) {
    char path[48];
    std::snprintf(path, sizeof path, "%s/fd", process);
    const Directory descriptors = openDirectoryAt(parentFd, path);
    if (!descriptors) {
        return Descriptors::Unreadable;
    }
    const int directoryFd = ::dirfd(descriptors.get());
    Descriptors found = Descriptors::Empty;
    while (const dirent* entry = ::readdir(descriptors.get())) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        found = Descriptors::NameOthers;
        struct statx target {};
        if (::statx(directoryFd, entry->d_name, AT_STATX_DONT_SYNC | AT_NO_AUTOMOUNT, STATX_TYPE,
                    &target) == 0 &&
            S_ISCHR(target.stx_mode) &&
            holdsTheDevice(parentFd, process, entry->d_name,
                           makedev(target.stx_rdev_major, target.stx_rdev_minor), device)) {
            return Descriptors::NameTheDevice;
        }
    }
    return found;
}

// Whether a thread of process `pid` other than its main one holds the device. Once the main
// thread has ended, the process's own list of descriptors shows nothing (empty, or unreadable
// for an opener without privileges) and they show only under its other threads. A process
// with one thread (its task list's link count is 3) has no other to look into.
bool otherThreadHolds(int procFd, const char* pid, dev_t device) {
    char path[64];
    std::snprintf(path, sizeof path, "%s/task", pid);
    struct stat tasks {};
    if (::fstatat(procFd, path, &tasks, 0) != 0 || tasks.st_nlink <= 3) {
        return false;
    }
    const Directory threads = openDirectoryAt(procFd, path);
    if (!threads) {
        return false;
    }
    while (const dirent* entry = ::readdir(threads.get())) {
        if (!isProcessId(entry->d_name) || std::strcmp(entry->d_name, pid) == 0) {
            continue;
        }
        if (descriptorsIn(::dirfd(threads.get()), entry->d_name, device) ==
            Descriptors::NameTheDevice) {
            return true;
        }
    }
    return false;
}

// Whether process `pid` is `user`'s: /proc/<pid> belongs to the process's effective user.
bool ownedBy(int procFd, const char* pid, uid_t user) {
    struct stat process {};
    return ::fstatat(procFd, pid, &process, 0) == 0 && process.st_uid == user;
}

// Whether process `id` holds the device, as far as `user` may look into its descriptors.
// Without privileges only the user's own processes may be: another user's is passed over after
// one look at its owner, which costs no more than a refused look at its descriptors.
bool processHolds(int procFd, pid_t id, dev_t device, uid_t user) {
    char pid[16];
    std::snprintf(pid, sizeof pid, "%d", static_cast<int>(id));
    if (user != 0 && !ownedBy(procFd, pid, user)) {
        return false;
    }
    switch (descriptorsIn(procFd, pid, device)) {
    case Descriptors::NameTheDevice:
        return true;
    case Descriptors::NameOthers:
        return false;
    case Descriptors::Empty:
    case Descriptors::Unreadable:
        break;
    }
    return otherThreadHolds(procFd, pid, device);
}

// A look follows the processes that start while it looks through this many lists of them at
// most, so that a system that starts processes without pause does not keep it looking.
constexpr int kMostLists = 8;

} // namespace

std::vector<pid_t> ProcessesListed(DIR* proc, const std::vector<pid_t>& known) {
    ::rewinddir(proc);
    const pid_t self = ::getpid();
    std::vector<pid_t> listed;
    while (const dirent* entry = ::readdir(proc)) {
        if (!isProcessId(entry->d_name)) {
            continue;
        }
        const auto id = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        if (id != self && !std::binary_search(known.begin(), known.end(), id)) {
            listed.push_back(id);
        }
    }
    std::sort(listed.begin(), listed.end());
    return listed;
}

dev_t DeviceOfStatNumber(std::uint32_t encoded) {
    return makedev((encoded >> 8) & 0xfff, (encoded & 0xff) | ((encoded >> 12) & 0xfff00));
}

bool OpenInAnotherProcess(dev_t device) {
    RunOpenStep(win32_testing::OpenStep::LookForHolders);
    const Directory proc(::opendir("/proc"));
    if (!proc) {
        return false;
    }
    const uid_t user = ::geteuid();
    std::vector<pid_t> lookedInto;
    std::vector<pid_t> listed = ProcessesListed(proc.get(), lookedInto);
    RunOpenStep(win32_testing::OpenStep::LookIntoListedProcesses);
    for (int lists = 1; !listed.empty(); ++lists) {
        for (const pid_t id : listed) {
            if (processHolds(::dirfd(proc.get()), id, device, user)) {
                return true;
            }
        }
        if (lists == kMostLists) {
            break;
        }
        // A holder that forks and ends before the look reaches it leaves the device to a child
        // that the list did not have, and no open or close tells of it: the processes that
        // started meanwhile are looked into too.
        std::vector<pid_t> merged;
        std::merge(lookedInto.begin(), lookedInto.end(), listed.begin(), listed.end(),
                   std::back_inserter(merged));
        lookedInto = std::move(merged);
        listed = ProcessesListed(proc.get(), lookedInto);
    }
    return false;
}

} // namespace win32_detail
