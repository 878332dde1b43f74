// A watch on one device node that tells of every open and close of it from the moment it is
// set, by any process, with no search through other processes.
#pragma once

#include <optional>
#include <string>

namespace win32_detail {

class DeviceWatch {
public:
    // Watches the node that `path` names (a link is followed). Without room for a watch, or
    // when a test asked for none, the watch is unavailable and tells nothing.
    explicit DeviceWatch(const std::string& path);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // Takes in the events that have come. The kernel merges an event into the one before it
    // when the two are alike and the first has not been taken in yet: two opens in a row show
    // as one. Taking them in around an open of this process's own keeps the others apart.
    void catchUp();

    // How many descriptors opened on the node since the watch was set are still open, this
    // process's included, as far as the events tell them apart; closes of descriptors opened
    // before the watch do not count. Nothing when the watch cannot tell: unavailable, its
    // events lost, or the node gone.
    std::optional<unsigned> stillOpenSince();

private:
    int fd_ = -1;
    bool lost_ = false;
    unsigned stillOpen_ = 0;
};

} // namespace win32_detail
