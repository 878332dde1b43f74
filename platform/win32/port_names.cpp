#include "detail/port_names.h"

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

// The scan of the live system, done again whenever /dev changes. The probe looks up 256 names
// in a row, and a scan reads a file for every ttyS node.
std::vector<std::string> liveSerialDevices() {
    static std::mutex mutex;
    static timespec scannedAt{-1, 0};
    static std::vector<std::string> devices;

    struct stat dev {};
    if (::stat("/dev", &dev) != 0) {
        return {};
    }
    std::lock_guard lock(mutex);
    if (dev.st_mtim.tv_sec != scannedAt.tv_sec || dev.st_mtim.tv_nsec != scannedAt.tv_nsec) {
        devices = ScanSerialDevices("/");
        scannedAt = dev.st_mtim;
    }
    return devices;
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

std::string DevicePathForPort(int number) {
    if (number <= 0) {
        return {};
    }
    const char* links = std::getenv("COMDLG_PORTS");
    if (links != nullptr && isDirectory(links)) {
        return withoutTrailingSlash(links) + "/com" + std::to_string(number);
    }
    const auto devices = liveSerialDevices();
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

std::vector<std::string> win32_testing::ScanSerialDevices(const std::string& root) {
    return win32_detail::ScanSerialDevices(root);
}
