// Hooks for tests only: conditions that a pseudo-terminal or a healthy system can't bring about
// on demand, and views of what the layer did. The tool's own code never includes this.
#pragma once

#include "comm.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace win32_testing {

// Makes the line errors `errors` (CE_ flags) pending on the port, as a faulty line would, and
// wakes its event wait with EV_ERR. False when the handle is not a port.
bool MarkLineError(HANDLE port, DWORD errors);

// Wakes the port's event wait with EV_RXCHAR, as an arrival whose bytes another reader took
// before the waiter looked would. False when the handle is not a port.
bool MarkArrival(HANDLE port);

// Waits until `count` WaitCommEvent calls have started on the port since it was opened; false
// when the time-out came first.
bool WaitForCommWaits(HANDLE port, unsigned count, std::chrono::milliseconds timeout);

// The steps of a port's open (CreateFileA of a port name), in their order.
enum class OpenStep {
    LookForHolders,          // a look through the other processes' descriptors
    LookIntoListedProcesses, // the processes listed, before the look goes into each: a hook
                             // here acts between the look's list and its looks
    OpenDevice,              // a last word from the node's watch, then the device's open
    ReadWatchAtTheOpen,      // the watch's events read right after the open: a hook here acts
                             // inside the tool's own open, with the line still cooked
    TakeExclusiveMode,       // the lock checked, the exclusive mode and the quiet line: a hook that
                             // waits here holds a cooked line open
    CheckForNewHolders,      // whether a program opened the device meanwhile
    StartEvents,             // the set-up of the port's event wait
};

// Runs `hook` on the opening thread before each step of every later open, for a test that
// widens the time between steps or acts in it; an empty hook ends that.
void SetOpenStepHook(std::function<void(OpenStep)> hook);

// Makes the next open go without a watch on its device node, as when the system has no room
// for another one.
void FailNextDeviceWatch();

// How many descriptors the layer keeps open for the rest of the process's life once it has
// needed them (the instance that watches device nodes during opens).
std::size_t KeptDescriptors();

// Adds `offset` to every later GetTickCount, so a test can bring the count up to its wrap.
void SetTickCountOffset(DWORD offset);

// Makes the next CreateThread fail as if the system had no room for another thread.
void FailNextThreadCreation();

// How many times TerminateThread has had to stop a thread that had not ended by itself.
unsigned ForcedThreadStops();

// The CPU time that the running thread has used so far; zero once it is gone.
std::chrono::nanoseconds ThreadCpuTime(HANDLE thread);

// How many handles are open in the process.
std::size_t OpenHandleCount();

// The serial devices present under `root` (holding dev/ and sys/class/tty/), in the order of
// their port numbers, as the mapping of names without COMDLG_PORTS numbers them.
std::vector<std::string> ScanSerialDevices(const std::string& root);

// Makes the mapping of names without COMDLG_PORTS number the devices under `root` in place of
// the system's, so a test sees whether it was reached; "/" brings the system's back.
void SetSerialDeviceRoot(const std::string& root);

} // namespace win32_testing
