#include "detail/port_names.h"

#include "port_mapping.h"
#include "win32_testing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <tuple>

namespace win32_detail {

namespace {

struct Family {
    std::string_view prefix;
    bool reportsHardware; // the driver says through sysfs whether a UART is there
};

constexpr Family kFamilies[] = {
    {"ttyS", true}, {"ttyUSB", false}, {"ttyACM", false}, {"ttyAMA", false}, {"rfcomm", false},
};

struct Device {
    std::size_t family;
    unsigned long index;
    std::string name;

    bool operator<(const Device& other) const {
        return std::tie(family, index) < std::tie(other.family, other.index);
    }
};

// The family and index of a node name such as "ttyUSB3"; nothing for other names.
std::optional<Device> classify(const std::string& name) {
    for (std::size_t family = 0; family < std::size(kFamilies); ++family) {
        const std::string_view prefix = kFamilies[family].prefix;
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 6 ||
            name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::string digits = name.substr(prefix.size());
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            return Device{family, std::stoul(digits), name};
        }
    }
    return std::nullopt;
}

// False when the driver reports that no UART stands behind the node (port type 0); a node
// whose driver says nothing counts as present.
bool hasHardware(const std::string& root, const std::string& name) {
    std::ifstream type(root + "/sys/class/tty/" + name + "/type");
    int portType = -1;
    return !(type >> portType) || portType != 0;
}

std::string withoutTrailingSlash(std::string path) {
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The scan of the live system, done again whenever its dev/ changes. The probe looks up 256
// names in a row, and a scan reads a file for every ttyS node.
class LiveScan {
public:
    // The devices present under the scan's root, scanned again if its dev/ has changed.
    std::vector<std::string> devices() {
        std::lock_guard lock(mutex_);
        struct stat dev {};
        if (::stat((withoutTrailingSlash(root_) + "/dev").c_str(), &dev) != 0) {
            return {};
        }
        if (dev.st_mtim.tv_sec != scannedAt_.tv_sec || dev.st_mtim.tv_nsec != scannedAt_.tv_nsec) {
            devices_ = ScanSerialDevices(root_);
            scannedAt_ = dev.st_mtim;
        }
        return devices_;
    }

    // Scans under `root` from now on, forgetting the last scan.
    void setRoot(const std::string& root) {
        std::lock_guard lock(mutex_);
        root_ = root;
        scannedAt_ = {-1, 0};
        devices_.clear();
    }

private:
    std::mutex mutex_;
    std::string root_ = "/";
    timespec scannedAt_{-1, 0};
    std::vector<std::string> devices_;
};

// The one scan of the process, which every look-up of a name shares.
LiveScan& liveScan() {
    static LiveScan scan;
    return scan;
}

bool isDirectory(const char* path) {
    struct stat node {};
    return ::stat(path, &node) == 0 && S_ISDIR(node.st_mode);
}

} // namespace

int PortNumberFromName(const char* name) {
    if (name == nullptr || std::strncmp(name, "COM", 3) != 0) {
        return 0;
    }
    const char* digits = name + 3;
    const std::size_t length = std::strlen(digits);
    if (length == 0 || length > 9 || digits[0] == '0' ||
        std::strspn(digits, "0123456789") != length) {
        return 0;
    }
    return std::atoi(digits);
}

PortsVariable ReadPortsVariable() {
    const char* value = std::getenv("COMDLG_PORTS");
    if (value == nullptr || *value == '\0') {
        return {PortsVariable::Meaning::NotSet, {}};
    }
    const auto meaning = isDirectory(value) ? PortsVariable::Meaning::Directory
                                            : PortsVariable::Meaning::NoDirectory;
    return {meaning, value};
}

std::string DevicePathForPort(int number) {
    if (number <= 0) {
        return {};
    }
    const PortsVariable ports = ReadPortsVariable();
    switch (ports.meaning) {
    case PortsVariable::Meaning::Directory:
        return withoutTrailingSlash(ports.value) + "/com" + std::to_string(number);
    case PortsVariable::Meaning::NoDirectory:
        // A mistyped or vanished directory must not hand the real devices (such as the
        // kernel's console) to a tool that meant to talk to test or simulated ports.
        return {};
    case PortsVariable::Meaning::NotSet:
        break;
    }
    const auto devices = liveScan().devices();
    return static_cast<std::size_t>(number) <= devices.size() ? devices[number - 1] : std::string();
}

std::vector<std::string> ScanSerialDevices(const std::string& root) {
    const std::string base = withoutTrailingSlash(root);
    std::vector<Device> found;
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(base + "/dev", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        auto device = classify(entry->path().filename().string());
        if (device &&
            (!kFamilies[device->family].reportsHardware || hasHardware(base, device->name))) {
            found.push_back(std::move(*device));
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (const Device& device : found) {
        paths.push_back(base + "/dev/" + device.name);
    }
    return paths;
}

} // namespace win32_detail

std::string PortMappingWarning() {
    const auto ports = win32_detail::ReadPortsVariable();
    if (ports.meaning != win32_detail::PortsVariable::Meaning::NoDirectory) {
        return {};
    }
    return "COMDLG_PORTS=" + ports.value + " names no directory: no serial ports are mapped";
}

std::vector<std::string> win32_testing::ScanSerialDevices(const std::string& root) {
    return win32_detail::ScanSerialDevices(root);
}

void win32_testing::SetSerialDeviceRoot(const std::string& root) {
    win32_detail::liveScan().setRoot(root);
}
