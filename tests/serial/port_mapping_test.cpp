// What COMDLG_PORTS makes of the port names: a directory maps its links and nothing else;
// not set or empty, the devices present are numbered; set to anything that is no directory,
// no name maps to a device at all, the devices present are not looked at, and the start-up
// warning says so.
#include "detail/port_names.h"
#include "device_tree.h"
#include "port_mapping.h"
#include "serial_fixture.h"
#include "win32_testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace serialtest {
namespace {

// Sets COMDLG_PORTS to `value`, or unsets it for nothing, while the object lives.
class VariableSetting {
public:
    explicit VariableSetting(const std::optional<std::string>& value) {
        if (const char* old = std::getenv("COMDLG_PORTS")) {
            previous_ = old;
        }
        if (value) {
            ::setenv("COMDLG_PORTS", value->c_str(), 1);
        } else {
            ::unsetenv("COMDLG_PORTS");
        }
    }
    ~VariableSetting() {
        if (previous_) {
            ::setenv("COMDLG_PORTS", previous_->c_str(), 1);
        } else {
            ::unsetenv("COMDLG_PORTS");
        }
    }
    VariableSetting(const VariableSetting&) = delete;
    VariableSetting& operator=(const VariableSetting&) = delete;

private:
    std::optional<std::string> previous_;
};

// Makes the mapping without COMDLG_PORTS number the devices under `root` while the object lives.
class ScanRoot {
public:
    explicit ScanRoot(const std::string& root) { win32_testing::SetSerialDeviceRoot(root); }
    ~ScanRoot() { win32_testing::SetSerialDeviceRoot("/"); }
    ScanRoot(const ScanRoot&) = delete;
    ScanRoot& operator=(const ScanRoot&) = delete;
};

// What COMDLG_PORTS is set to.
enum class Value {
    Unset,
    Empty,
    LinkDirectory, // the directory of links that maps COM<kPort>
    LinkToLinkDirectory,
    MissingPath,
    RegularFile,
    DanglingLink,
    PathThroughAFile, // not reachable: a file stands where a directory should
};

// COM<kPort> is the pseudo-terminal through the directory of links, and the stand-in for the
// system's devices has the same pseudo-terminal as its first device: a name that the scan
// maps opens, so a name that does not open was not mapped through the scan.
class PortsVariableTest : public SerialTest {
protected:
    PortsVariableTest() { tree.link("ttyUSB0", pty.devicePath()); }

    // The value, with what it names made in the tree.
    std::optional<std::string> valueOf(Value value) const {
        const std::filesystem::path root = tree.root();
        switch (value) {
        case Value::Unset:
            return std::nullopt;
        case Value::Empty:
            return "";
        case Value::LinkDirectory:
            return ports.path();
        case Value::LinkToLinkDirectory:
            std::filesystem::create_directory_symlink(ports.path(), root / "ports");
            return (root / "ports").string();
        case Value::MissingPath:
            return (root / "absent").string();
        case Value::RegularFile:
            std::ofstream(root / "plain") << "not a directory";
            return (root / "plain").string();
        case Value::DanglingLink:
            std::filesystem::create_directory_symlink(root / "absent", root / "dangling");
            return (root / "dangling").string();
        case Value::PathThroughAFile:
            std::ofstream(root / "plain") << "not a directory";
            return (root / "plain" / "ports").string();
        }
        return std::nullopt;
    }

    DeviceTree tree;
    ScanRoot scanRoot{tree.root()};
};

// --- Values that map names ----------------------------------------------------------------

struct MappingCase {
    const char* name;
    Value value;
    int opens; // the one number of the probe that opens: the pseudo-terminal
};

void PrintTo(const MappingCase& c, std::ostream* out) {
    *out << c.name;
}

// Where `path` leads, links followed; "" when it leads nowhere.
std::string resolved(const std::string& path) {
    std::error_code error;
    const auto target = std::filesystem::canonical(path, error);
    return error ? std::string() : target.string();
}

class MappingValue : public PortsVariableTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(MappingValue, OpensThePseudoTerminalAtItsNumberAndNothingElseWithNoWarning) {
    const VariableSetting setting(valueOf(GetParam().value));
    // The device is checked before anything is opened: a mapping gone wrong could lead to a
    // real device of this machine.
    ASSERT_EQ(resolved(win32_detail::DevicePathForPort(GetParam().opens)),
              resolved(pty.devicePath()));
    EXPECT_EQ(probeAll(), std::vector<int>{GetParam().opens});
    EXPECT_EQ(PortMappingWarning(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, MappingValue,
    ::testing::Values(MappingCase{"Unset", Value::Unset, 1},
                      MappingCase{"EmptyAsUnset", Value::Empty, 1},
                      MappingCase{"LinkDirectory", Value::LinkDirectory, SerialTest::kPort},
                      MappingCase{"LinkToLinkDirectory", Value::LinkToLinkDirectory,
                                  SerialTest::kPort}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Values that name no directory --------------------------------------------------------

struct NoDirectoryCase {
    const char* name;
    Value value;
};

void PrintTo(const NoDirectoryCase& c, std::ostream* out) {
    *out << c.name;
}

class NoDirectory : public PortsVariableTest,
                    public ::testing::WithParamInterface<NoDirectoryCase> {};

TEST_P(NoDirectory, MapsNoNameNotEvenToTheDevicesPresent) {
    const VariableSetting setting(valueOf(GetParam().value));
    for (int number : {1, kPort, 256}) {
        EXPECT_EQ(win32_detail::DevicePathForPort(number), "") << number;
    }
    EXPECT_EQ(probeAll(), std::vector<int>{});
}

TEST_P(NoDirectory, ATypedNameFailsAsAMissingPort) {
    const VariableSetting setting(valueOf(GetParam().value));
    for (int number : {1, kPort}) {
        const std::string name = "COM" + std::to_string(number);
        EXPECT_EQ(probePort(name.c_str()), INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << name;
    }
}

TEST_P(NoDirectory, TheWarningNamesTheVariableAndItsValue) {
    const std::optional<std::string> value = valueOf(GetParam().value);
    const VariableSetting setting(value);
    EXPECT_EQ(PortMappingWarning(),
              "COMDLG_PORTS=" + *value + " names no directory: no serial ports are mapped");
}

INSTANTIATE_TEST_SUITE_P(Values, NoDirectory,
                         ::testing::Values(NoDirectoryCase{"MissingPath", Value::MissingPath},
                                           NoDirectoryCase{"RegularFile", Value::RegularFile},
                                           NoDirectoryCase{"DanglingLink", Value::DanglingLink},
                                           NoDirectoryCase{"PathThroughAFile",
                                                           Value::PathThroughAFile}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace serialtest
