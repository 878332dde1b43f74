// A child forked from a process that uses ports: what the layer made is the parent's, and the
// child's own files on the same numbers stay the child's, through its opens of ports and
// through exit(), as do the parent's ports, their lines and their exclusive mode. The child's
// own opens find their holders as any process's do.
#include "device_holder.h"
#include "pipe.h"
#include "serial_fixture.h"
#include "terminal_line.h"
#include "thread_com.h"
#include "win32_testing.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define COMDLG_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define COMDLG_THREAD_SANITIZER 1
#endif
#endif

namespace serialtest {
namespace {

using win32_testing::OpenStep;

// This process's descriptors whose link under /proc/self/fd reads `target`.
std::set<int> descriptorsNaming(const std::string& target) {
    std::set<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        if (std::filesystem::read_symlink(entry.path(), gone).string() == target) {
            found.insert(std::stoi(entry.path().filename().string()));
        }
    }
    return found;
}

// The one descriptor that `after` has and `before` had not.
int addedDescriptor(const std::set<int>& before, const std::set<int>& after) {
    std::vector<int> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(added));
    EXPECT_EQ(added.size(), 1u);
    return added.empty() ? -1 : added.front();
}

enum class ChildKind {
    Forked,      // fork(): the handlers registered for a fork run in the child
    RawlyCloned, // a clone system call as fork makes it, without those handlers
};

std::vector<ChildKind> childKinds() {
#ifdef COMDLG_THREAD_SANITIZER
    // The thread sanitizer's runtime keeps its own state across fork() and can't follow a
    // child made behind its back.
    return {ChildKind::Forked};
#else
    return {ChildKind::Forked, ChildKind::RawlyCloned};
#endif
}

const char* kindName(ChildKind kind) {
    return kind == ChildKind::Forked ? "forked" : "cloned without the fork handlers";
}

// A new child of this process, 0 in the child. Output waiting in this process's streams is
// written first, or the child's exit() would write it again.
pid_t makeChild(ChildKind kind) {
    std::fflush(nullptr);
    if (kind == ChildKind::Forked) {
        return ::fork();
    }
    return static_cast<pid_t>(::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0));
}

// The exit status of each child, -1 for one that did not exit by itself within ten seconds
// of the call (it is killed then).
std::vector<int> exitStatuses(const std::vector<pid_t>& children) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::vector<int> statuses;
    for (const pid_t child : children) {
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        statuses.push_back(ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

int exitStatus(pid_t child) {
    return exitStatuses({child}).front();
}

// A file under the temporary directory, removed when the object goes.
class ScratchFile {
public:
    ScratchFile()
        : path_(std::filesystem::temp_directory_path() /
                ("comdlg-fork-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {}
    ~ScratchFile() { std::filesystem::remove(path_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }
    std::string contents() const {
        std::ifstream file(path_);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    static inline int next_ = 0;
    std::string path_;
};

// In a child: makes `number` a new file of the child's own, as a program that closed what it
// inherited and opened a log would have it; false when it could not.
bool putFileOn(int number, const std::string& path) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0 || ::dup2(file, number) != number) {
        return false;
    }
    if (file != number) {
        ::close(file);
    }
    return true;
}

constexpr char kLine[] = "the child's line\n";

// In a child: the file on `number` takes a line through a buffered stream, and the child ends
// with exit(), whose handlers run before the stream is written out.
[[noreturn]] void exitWithBufferedLine(int number) {
    FILE* log = ::fdopen(number, "w");
    if (log == nullptr || std::fputs(kLine, log) < 0) {
        ::_exit(3);
    }
    std::exit(0);
}

// --- The layer's kept watch instance ---------------------------------------------------------

// The parent's kept instance is on a number that a child may use for a file of its own: the
// child's opens of ports and its exit() must leave that file alone.
TEST_F(SerialTest, AChildsFileOnTheNumberOfTheParentsWatchStaysTheChilds) {
    ASSERT_TRUE(probeOpens("COM7")); // the layer keeps its watch instance from the first open on
    const std::set<int> instances = descriptorsNaming("anon_inode:inotify");
    ASSERT_EQ(instances.size(), 1u) << "the layer's kept instance, and nothing else of the kind";
    const int kept = *instances.begin();

    enum Life { OpensAPort, ExitsWithABufferedLine };
    for (const ChildKind kind : childKinds()) {
        for (const Life life : {OpensAPort, ExitsWithABufferedLine}) {
            SCOPED_TRACE(std::string(kindName(kind)) +
                         (life == OpensAPort ? ", opens a port" : ", exits"));
            const ScratchFile log;
            const pid_t child = makeChild(kind);
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (!putFileOn(kept, log.path())) {
                    ::_exit(4);
                }
                if (life == ExitsWithABufferedLine) {
                    exitWithBufferedLine(kept);
                }
                if (!probeOpens("COM7")) {
                    ::_exit(1);
                }
                const auto length = static_cast<ssize_t>(sizeof kLine - 1);
                ::_exit(::write(kept, kLine, sizeof kLine - 1) == length ? 0 : 2);
            }
            EXPECT_EQ(exitStatus(child), 0)
                << "1: the port did not open; 2: the file was no longer the child's; 3: the "
                   "stream did not take the line; 4: the file could not be made";
            EXPECT_EQ(log.contents(), kLine);
        }
    }
}

// A child forked while another thread of the parent is inside an open, holding the kept
// instance, starts without the parent's and keeps one of its own for its opens, as any
// process does.
TEST_F(SerialTest, AChildForkedWhileAnotherThreadOpensKeepsOneWatchOfItsOwn) {
    testsupport::Pty childsDevice;
    ports.link(8, childsDevice.devicePath());
    const pid_t parent = ::getpid();
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;
    const StepHook hook([&](OpenStep step) {
        if (::getpid() != parent || step != OpenStep::LookIntoListedProcesses) {
            return;
        }
        std::unique_lock lock(mutex);
        inside = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    std::thread opener([] { EXPECT_TRUE(probeOpens("COM7")); });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return inside; }));
    }
    const pid_t child = makeChild(ChildKind::Forked);
    if (child == 0) {
        if (!descriptorsNaming("anon_inode:inotify").empty()) {
            ::_exit(3);
        }
        for (int open = 0; open < 2; ++open) {
            if (!probeOpens("COM8")) {
                ::_exit(1);
            }
        }
        ::_exit(win32_testing::KeptDescriptors() == 1 ? 0 : 2);
    }
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    opener.join();
    ASSERT_GT(child, 0);
    EXPECT_EQ(exitStatus(child), 0) << "1: the child's port did not open; 2: the child kept no "
                                       "watch instance for its opens; 3: the child still had the "
                                       "parent's";
}

// --- A forked child's open ------------------------------------------------------------------

// A pipe each way between two processes, to take turns.
class Turns {
public:
    void tellParent() { tell(toParent_); }
    void tellChild() { tell(toChild_); }
    // Whether the other side told within ten seconds.
    bool parentWasTold() { return waitFor(toParent_); }
    bool childWasTold() { return waitFor(toChild_); }

private:
    static void tell(const testsupport::Pipe& pipe) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(pipe.writeEnd.get(), &byte, 1);
    }
    static bool waitFor(const testsupport::Pipe& pipe) {
        pollfd ready{pipe.readEnd.get(), POLLIN, 0};
        char byte;
        return ::poll(&ready, 1, 10000) == 1 && ::read(pipe.readEnd.get(), &byte, 1) == 1;
    }

    testsupport::Pipe toParent_ = testsupport::MakePipe();
    testsupport::Pipe toChild_ = testsupport::MakePipe();
};

// What the child's open of a device gave, as its exit status.
enum ChildOpen { kRefused = 0, kOpened = 1, kFailedOtherwise = 2, kNotInTurn = 3 };

// The child's whole test: a program takes its device after its look, and the child waits there
// for the parent to read its own watch. Runs in the forked child, which ends with the result.
[[noreturn]] void openInChild(const char* name, const std::string& device, Turns& turns) {
    std::optional<testsupport::DeviceHolder> program;
    bool inTurn = true;
    win32_testing::SetOpenStepHook([&](OpenStep step) {
        if (step == OpenStep::OpenDevice && !program) {
            program.emplace(device);
            turns.tellParent();
            inTurn = turns.childWasTold();
        }
    });
    const bool opened = probeOpens(name);
    const DWORD error = GetLastError();
    program.reset();
    if (!inTurn) {
        ::_exit(kNotInTurn);
    }
    if (opened) {
        ::_exit(kOpened);
    }
    ::_exit(error == ERROR_ACCESS_DENIED ? kRefused : kFailedOtherwise);
}

// A child forked after the parent has opened a port opens a port of its own while the parent
// opens another, and a program takes the child's device after the child's look: the parent's
// reads of its own watch must not take the child's news of that program.
TEST_F(SerialTest, AForkedChildFindsAHolderThatArrivesWhileTheParentOpensAnotherPort) {
    constexpr int kChildsPort = 8;
    testsupport::Pty childsDevice;
    ports.link(kChildsPort, childsDevice.devicePath());
    ASSERT_TRUE(probeOpens("COM7"));

    Turns turns;
    const pid_t child = makeChild(ChildKind::Forked);
    ASSERT_GE(child, 0);
    if (child == 0) {
        openInChild("COM8", childsDevice.devicePath(), turns);
    }
    {
        // The parent reads its watch right after the program's open, before the child reads.
        const StepHook hook([&turns](OpenStep step) {
            if (step == OpenStep::OpenDevice) {
                EXPECT_TRUE(turns.parentWasTold());
            }
            if (step == OpenStep::ReadWatchAtTheOpen) {
                turns.tellChild();
            }
        });
        EXPECT_TRUE(probeOpens("COM7"));
    }
    EXPECT_EQ(exitStatus(child), kRefused)
        << "1: the child opened a device that a program held; 2: it failed otherwise; 3: the "
           "turns were not kept; -1: it did not exit";
}

// --- The parent's ports and handles ----------------------------------------------------------

// A parent with a port object open (its line set up) and a probe's handle open (the line to be
// put back as found): a child that ends with exit() leaves both ports' lines and exclusive mode
// as they are, and a file of its own on the number of the parent's port gets its line.
TEST_F(SerialTest, AForkedChildLeavesTheParentsOpenPortsAlone) {
    testsupport::Pty probed;
    ports.link(8, probed.devicePath());
    const ExclusiveModeWatch objectsMode(pty.devicePath());
    const ExclusiveModeWatch probesMode(probed.devicePath());
    const std::set<int> before = descriptorsNaming(probed.devicePath());
    _thread_com com;
    setPlainLine(com, kPort, 115200);
    ASSERT_TRUE(com.open());
    const HANDLE probe = probePort("COM8");
    ASSERT_NE(probe, INVALID_HANDLE_VALUE);
    const int probesNumber = addedDescriptor(before, descriptorsNaming(probed.devicePath()));
    const std::string objectsLine = describeLine(lineOf(pty));
    const std::string probesLine = describeLine(lineOf(probed));
    ASSERT_TRUE(objectsMode.set());
    ASSERT_TRUE(probesMode.set());

    for (const ChildKind kind : childKinds()) {
        for (const bool fileOnThePort : {false, true}) {
            SCOPED_TRACE(std::string(kindName(kind)) +
                         (fileOnThePort ? ", a file on the port's number" : ", exits"));
            const ScratchFile log;
            const pid_t child = makeChild(kind);
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (!fileOnThePort) {
                    std::exit(0);
                }
                if (!putFileOn(probesNumber, log.path())) {
                    ::_exit(4);
                }
                exitWithBufferedLine(probesNumber);
            }
            EXPECT_EQ(exitStatus(child), 0);
            EXPECT_EQ(log.contents(), fileOnThePort ? kLine : "");
            EXPECT_TRUE(objectsMode.set()) << "the child cleared the port object's exclusive mode";
            EXPECT_TRUE(probesMode.set()) << "the child cleared the probe's exclusive mode";
            EXPECT_EQ(describeLine(lineOf(pty)), objectsLine);
            EXPECT_EQ(describeLine(lineOf(probed)), probesLine) << "the child put the line back";
        }
    }
    CloseHandle(probe);
    com.close();
}

// Threads that keep using the handle table while the process forks hold its lock at one
// moment or another: each child must still be able to make and close handles of its own.
TEST_F(SerialTest, ChildrenForkedWhileThreadsUseHandlesCanUseHandles) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> users;
    for (int thread = 0; thread < 2; ++thread) {
        users.emplace_back([&stop] {
            while (!stop) {
                CloseHandle(nullptr); // looks the handle up in the table, and finds nothing
            }
        });
    }
    std::vector<pid_t> children;
    for (int fork = 0; fork < 20; ++fork) {
        const pid_t child = makeChild(ChildKind::Forked);
        if (child == 0) {
            const HANDLE childs = CreateEventA(nullptr, TRUE, FALSE, nullptr);
            ::_exit(childs != nullptr && CloseHandle(childs) ? 0 : 1);
        }
        if (child > 0) {
            children.push_back(child);
        }
    }
    const std::vector<int> statuses = exitStatuses(children);
    stop = true;
    for (std::thread& user : users) {
        user.join();
    }
    EXPECT_EQ(statuses, std::vector<int>(children.size(), 0)) << "-1: the child hung";
}

} // namespace
} // namespace serialtest
