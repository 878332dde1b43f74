/*
 * Builds a throwaway root holding dev/ and sys/class/tty/ in a fresh temporary directory. It adds
 * device files to it, each with an optional sysfs type file, and deletes the whole tree when the
 * object is destroyed.
 */
#include "device_tree.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace serialtest {

DeviceTree::DeviceTree() {
    std::string pattern = std::filesystem::temp_directory_path() / "comdlg-root-XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer itself, so root_ is taken from it only after the
    // call succeeds.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    root_ = pattern;
    std::filesystem::create_directories(root_ / "dev");
    std::filesystem::create_directories(root_ / "sys/class/tty");
}

DeviceTree::~DeviceTree() {
    std::filesystem::remove_all(root_);
}

void DeviceTree::add(const std::string& name, std::optional<int> portType) {
    std::ofstream(root_ / "dev" / name).put('\0');
    if (portType) {
        std::filesystem::create_directories(root_ / "sys/class/tty" / name);
        std::ofstream(root_ / "sys/class/tty" / name / "type") << *portType << "\n";
    }
}

void DeviceTree::link(const std::string& name, const std::string& target) {
    std::filesystem::create_symlink(target, root_ / "dev" / name);
}

} // namespace serialtest
