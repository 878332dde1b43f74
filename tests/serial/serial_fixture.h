// What the serial tests share: a pseudo-terminal mapped in as a COM port, a message queue in
// place of the window system, and a check that a test leaves no descriptor, thread or handle
// behind.
#pragma once

#include "base_com.h"
#include "detail/unique_fd.h"
#include "message_queue.h"
#include "pty_pair.h"
#include "win32.h"
#include "win32_testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace serialtest {

using namespace std::chrono_literals;

// Open descriptors, threads, handles and file watches of the process at one moment.
struct Resources {
    std::size_t descriptors;
    std::set<pid_t> threads; // their ids
    std::size_t handles;
    std::size_t watches; // inotify watches set on files through the process's descriptors

    static Resources now();
};

// The threads of `later` that `earlier` did not have: started in between and still there.
// Threads are told apart by id, not counted: one that was ending at the earlier moment (a
// thread leaves the process's task list a moment after it was joined) may be gone later.
std::set<pid_t> threadsAdded(const Resources& earlier, const Resources& later);

// Resources::now() once every thread started since `earlier` has left the task list, or after
// `timeout`.
Resources settledResources(const Resources& earlier, std::chrono::milliseconds timeout = 5s);

// `count` bytes 0, 1, 2 ... (mod 256) from `first` on.
std::vector<std::uint8_t> byteRun(std::size_t count, std::uint8_t first = 0);

// Waits until at least `count` bytes wait in the port's input queue; false after `timeout`.
bool waitForInput(HANDLE port, DWORD count, std::chrono::milliseconds timeout = 5s);

// Waits until at least `count` bytes wait at the device `path` for its next reader, looked at
// through a plain descriptor of the test's own, whose close throws nothing away; false after
// `timeout`.
bool waitForInputAtDevice(const std::string& path, std::size_t count,
                          std::chrono::milliseconds timeout = 5s);

// Opens the port name for this process alone, as the dialog's port list probes each name.
HANDLE probePort(const char* name);

// Probes the port name and closes the handle again; whether it opened. When it did not, the
// last error is the open's.
bool probeOpens(const char* name);

// The numbers 1 to 256 that open, as the dialog's probe tries them.
std::vector<int> probeAll();

// Fills in what the dialog writes before an open: the rate, 8 data bits, no parity, one stop
// bit and the port number.
void setPlainLine(_base_com& com, int number, DWORD baudRate = 19200);

// A window handle for the notifications; only compared, never used.
inline HWND testWindow() {
    return reinterpret_cast<HWND>(std::uintptr_t{0x5150});
}

// A pseudo-terminal that the tool knows as COM<kPort>, and a check at the end of each test
// that everything the test opened inside its body has been closed again.
class SerialTest : public ::testing::Test {
public:
    static constexpr int kPort = 7;

    SerialTest();
    void SetUp() override;
    void TearDown() override;

    // Closes the far end of the pseudo-terminal, as when an adapter is pulled out.
    void unplug();

    testsupport::MessageQueue queue;
    testsupport::PortDirectory ports;
    testsupport::Pty pty;

private:
    Resources before_{};
};

// A descriptor of this process on the device, opened plainly: the tool's look does not count
// its own process as another holder, so it stands for one that the look passed over.
class OwnDescriptor {
public:
    explicit OwnDescriptor(const std::string& devicePath);

    int fd() const { return fd_.get(); }
    // Closes it now; nothing the second time.
    void close() { fd_.reset(); }

private:
    win32_detail::UniqueFd fd_;
};

// The terminal's exclusive mode, read through a descriptor of this process opened before
// anyone sets the mode; the tool's open does not count this process as another holder. The
// mode belongs to the terminal, so every descriptor of it reads the same, privileged or not.
class ExclusiveModeWatch {
public:
    explicit ExclusiveModeWatch(const std::string& devicePath) : descriptor_(devicePath) {}

    // Whether the mode is set now.
    bool set() const;

private:
    OwnDescriptor descriptor_;
};

// Runs `hook` before each step of every open while it lives.
class StepHook {
public:
    explicit StepHook(std::function<void(win32_testing::OpenStep)> hook) {
        win32_testing::SetOpenStepHook(std::move(hook));
    }
    ~StepHook() { win32_testing::SetOpenStepHook({}); }
    StepHook(const StepHook&) = delete;
    StepHook& operator=(const StepHook&) = delete;
};

// A SerialTest with a port object of type Com, made before and destroyed after each test.
template <class Com> class PortObjectTest : public SerialTest {
protected:
    void SetUp() override {
        SerialTest::SetUp();
        com.emplace();
    }
    void TearDown() override {
        com.reset();
        SerialTest::TearDown();
    }

    // Opens COM<kPort> as the dialog does: the rate, 8 data bits, no parity, one stop bit.
    bool openAt(DWORD baudRate) {
        setPlainLine(*com, kPort, baudRate);
        return com->open();
    }

    std::optional<Com> com;
};

} // namespace serialtest
