// A temporary stand-in for the system's dev/ and sys/class/tty/, for the scan of the serial
// devices present.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace serialtest {

class DeviceTree {
public:
    DeviceTree();
    ~DeviceTree();
    DeviceTree(const DeviceTree&) = delete;
    DeviceTree& operator=(const DeviceTree&) = delete;

    // A device node stand-in; `portType` is what the driver reports through sysfs, if anything.
    void add(const std::string& name, std::optional<int> portType = std::nullopt);
    // A node that is a symbolic link to `target`, such as a pseudo-terminal the tool can open.
    void link(const std::string& name, const std::string& target);

    std::string root() const { return root_.string(); }
    std::string dev(const std::string& name) const { return (root_ / "dev" / name).string(); }

private:
    std::filesystem::path root_;
};

} // namespace serialtest
