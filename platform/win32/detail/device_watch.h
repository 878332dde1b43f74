// A watch on one device node that tells whether anything opened or closed it since the watch
// last looked, by any process, with no search through other processes.
#pragma once

#include <mutex>
#include <string>

namespace win32_detail {

// What the node saw since the watch last looked. The kernel merges an event into the one
// before it when the two are alike and the first has not been taken in yet, so one open may
// stand for several in a row.
enum class NodeEvents {
    None,    // nothing
    OneOpen, // opens alone, shown as one event
    Other,   // anything else: a close, an open and a close, events the watch lost
};

class DeviceWatch {
public:
    // Watches the node that `path` names (a link is followed). Without room for a watch, or
    // when a test asked for none, the watch is unavailable and tells nothing.
    explicit DeviceWatch(const std::string& path);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // Whether the watch still tells of opens: it was set, and the node is not gone.
    bool available() const { return watch_ >= 0 && !lost_; }

    // Takes in the events that have come since the last call; None when unavailable.
    NodeEvents read();

private:
    std::unique_lock<std::mutex> keptInstance_; // held while the process's kept one is used
    int instance_ = -1;
    int watch_ = -1;
    bool lost_ = false;
};

} // namespace win32_detail
