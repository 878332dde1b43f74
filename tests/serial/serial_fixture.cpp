/*
 * Takes snapshots of the process's open descriptors, thread ids, handles and inotify watches, read
 * from /proc, and supplies the polling and probing helpers the serial tests share. SetUp starts
 * and joins one empty thread, then records a snapshot. TearDown waits through settledResources
 * until the threads started since that snapshot have left, then expects every count to match it.
 * unplug lowers the recorded descriptor count when closeMaster returns false, so TearDown then
 * expects one descriptor fewer.
 */
#include "serial_fixture.h"

#include "win32_testing.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace serialtest {

namespace {

// The directory_iterator holds its own descriptor while it reads, so counting /proc/self/fd
// includes it; each snapshot includes it the same way, so comparisons cancel it out.
std::size_t entriesIn(const char* directory) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) {
        ++count;
    }
    return count;
}

std::set<pid_t> threadIds() {
    std::set<pid_t> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        // Each entry of /proc/self/task is named by a thread id; std::stol throws on a name that
        // is not a number.
        ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    return ids;
}

// The inotify watches that the process's descriptors hold: the "inotify wd:" lines of their
// /proc/self/fdinfo entries.
std::size_t inotifyWatches() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fdinfo")) {
        std::ifstream info(entry.path());
        for (std::string line; std::getline(info, line);) {
            // rfind from position 0 matches only when the line starts with the text.
            count += line.rfind("inotify wd:", 0) == 0 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

Resources Resources::now() {
    // The layer's kept descriptors are made once for the process's life, whichever test is first.
    const std::size_t descriptors = entriesIn("/proc/self/fd") - win32_testing::KeptDescriptors();
    return {descriptors, threadIds(), win32_testing::OpenHandleCount(), inotifyWatches()};
}

std::set<pid_t> threadsAdded(const Resources& earlier, const Resources& later) {
    std::set<pid_t> added;
    std::set_difference(later.threads.begin(), later.threads.end(), earlier.threads.begin(),
                        earlier.threads.end(), std::inserter(added, added.end()));
    return added;
}

Resources settledResources(const Resources& earlier, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Resources current = Resources::now();
    // Only new threads are waited for; the other counts are taken from whichever snapshot ends the
    // loop.
    while (!threadsAdded(earlier, current).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        current = Resources::now();
    }
    return current;
}

std::vector<std::uint8_t> byteRun(std::size_t count, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The sum wraps mod 256; for example, count 3 from 255 gives 255, 0, 1.
        bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return bytes;
}

bool waitForInput(HANDLE port, DWORD count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        DWORD errors = 0;
        COMSTAT status{};
        // A failed ClearCommError counts as not ready yet, so polling continues until the
        // deadline.
        if (ClearCommError(port, &errors, &status) && status.cbInQue >= count) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
}

SerialTest::SerialTest() {
    ports.link(kPort, pty.devicePath());
}

void SerialTest::SetUp() {
    // Sanitizer runtimes start a helper thread with the first thread the process makes.
    std::thread([] {}).join();
    before_ = Resources::now();
}

void SerialTest::unplug() {
    if (!pty.closeMaster()) {
        --before_.descriptors;
    }
}

void SerialTest::TearDown() {
    // Waiting lets threads that were joined inside the test leave the task list before the counts
    // are compared.
    const Resources after = settledResources(before_);
    EXPECT_EQ(after.descriptors, before_.descriptors) << "descriptors leaked";
    EXPECT_EQ(threadsAdded(before_, after), std::set<pid_t>{}) << "threads left running";
    EXPECT_EQ(after.handles, before_.handles) << "handles left open";
    EXPECT_EQ(after.watches, before_.watches) << "file watches left set";
}

bool waitForInputAtDevice(const std::string& path, std::size_t count,
                          std::chrono::milliseconds timeout) {
    const OwnDescriptor device(path);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int queued = 0;
    // The loop also stops when the ioctl fails, leaving the last value read; for example, with
    // count 4 and 2 bytes queued at the deadline, the result is false.
    while (::ioctl(device.fd(), FIONREAD, &queued) == 0 &&
           static_cast<std::size_t>(queued) < count &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    return static_cast<std::size_t>(queued) >= count;
}

HANDLE probePort(const char* name) {
    // Share mode 0 asks for sole access to the port.
    return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

bool probeOpens(const char* name) {
    const HANDLE port = probePort(name);
    if (port == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(port);
    return true;
}

std::vector<int> probeAll() {
    std::vector<int> found;
    // Every number is tried, and each handle that opens is closed again by probeOpens.
    for (int number = 1; number <= 256; ++number) {
        if (probeOpens(("COM" + std::to_string(number)).c_str())) {
            found.push_back(number);
        }
    }
    return found;
}

void setPlainLine(_base_com& com, int number, DWORD baudRate) {
    com.line_settings.BaudRate = baudRate;
    com.line_settings.ByteSize = 8;
    com.line_settings.Parity = NOPARITY;
    com.line_settings.StopBits = ONESTOPBIT;
    com.port_number = number;
}

OwnDescriptor::OwnDescriptor(const std::string& devicePath)
    : fd_(::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    EXPECT_GE(fd_.get(), 0) << devicePath;
}

bool ExclusiveModeWatch::set() const {
    int set = 0;
    // TIOCGEXCL writes a nonzero value when the terminal is in exclusive mode.
    EXPECT_EQ(::ioctl(descriptor_.fd(), TIOCGEXCL, &set), 0);
    return set != 0;
}

} // namespace serialtest
