// Opening and closing ports: which names open which devices, what may not be opened, and
// that reopening and closing leave nothing behind.
#include "device_holder.h"
#include "device_tree.h"
#include "serial_fixture.h"
#include "thread_com.h"
#include "win32_testing.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace serialtest {
namespace {

// --- Names -------------------------------------------------------------------------------

struct NameCase {
    // The name is passed to probePort exactly as written.
    const char* name;
    // Whether probePort must return a valid handle.
    bool opens;
};

// The name is printed quoted, so empty names and ones holding "\r\n" or spaces stay visible in
// failure output.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.name));
}

// Only COM7 is linked to the pseudo-terminal, so it is the only name that may open.
class PortName : public SerialTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PortName, OnlyComAndTheLinkedNumberOpen) {
    const HANDLE port = probePort(GetParam().name);
    EXPECT_EQ(port != INVALID_HANDLE_VALUE, GetParam().opens);
    if (port != INVALID_HANDLE_VALUE) {
        EXPECT_TRUE(CloseHandle(port));
    } else {
        // A refused name must leave a last error set.
        EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    }
}

// Cases are named by index because several of the names hold characters a test name cannot.
INSTANTIATE_TEST_SUITE_P(Forms, PortName,
                         ::testing::Values(NameCase{"COM7", true}, NameCase{"COM8", false},
                                           NameCase{"com7", false}, NameCase{"COM07", false},
                                           NameCase{"COM 7", false}, NameCase{"COM7\r\n", false},
                                           NameCase{"COM7x", false}, NameCase{"COM-7", false},
                                           NameCase{"COM0", false}, NameCase{"COM", false},
                                           NameCase{"\\\\.\\COM7", false}, NameCase{"", false},
                                           NameCase{"COM1234567890", false}),
                         [](const auto& info) { return "Name" + std::to_string(info.index); });

// A null name must fail instead of opening anything.
TEST_F(SerialTest, ANullNameOpensNothing) {
    EXPECT_EQ(probePort(nullptr), INVALID_HANDLE_VALUE);
}

// Number 200 links to a path that does not exist, and the full probe must skip it and report only
// kPort.
TEST_F(SerialTest, TheProbeOfEveryNumberFindsExactlyTheLinkedPort) {
    ports.link(200, pty.devicePath() + ".missing");
    EXPECT_EQ(probeAll(), std::vector<int>{kPort});
}

// --- Ports that do not open --------------------------------------------------------------

// Makes COM<kFailing> unopenable in one way; what it returns is held until the open was tried.
using Obstacle = std::function<std::shared_ptr<void>(SerialTest& test)>;

// The port number each open-failure case makes unopenable.
constexpr int kFailing = 9;

struct OpenFailureCase {
    const char* name;
    Obstacle obstacle;
};

void PrintTo(const OpenFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class PortOpenFailure : public SerialTest, public ::testing::WithParamInterface<OpenFailureCase> {};

// held keeps the obstacle alive until the test ends, so it still applies while open runs.
TEST_P(PortOpenFailure, LeavesTheObjectClosedWithNoThread) {
    const auto held = GetParam().obstacle(*this);
    _thread_com com;
    setPlainLine(com, kFailing);
    EXPECT_FALSE(com.open());
    EXPECT_EQ(com.port_handle, INVALID_HANDLE_VALUE);
    // A failed open must not start the watcher thread.
    EXPECT_EQ(com.watch_thread_handle, nullptr);
    // Closing after a failed open must be harmless.
    com.close();
}

// A regular file in the link directory that the plain-file case links to.
std::string makeFile(const testsupport::PortDirectory& ports, const char* name) {
    const std::string path = ports.path() + "/" + name;
    std::ofstream(path) << "not a port";
    return path;
}

const OpenFailureCase kOpenFailures[] = {
    {"NoDeviceForTheNumber", [](SerialTest&) { return std::shared_ptr<void>(); }},
    {"HeldByAnotherPortObject",
     [](SerialTest& test) {
         test.ports.link(kFailing, test.pty.devicePath());
         // A second port object holds the device open; the returned pointer keeps it open and
         // destroys it by its real type.
         auto holder = std::make_shared<_asyn_com>();
         setPlainLine(*holder, kFailing);
         EXPECT_TRUE(holder->open());
         return std::shared_ptr<void>(holder);
     }},
    {"HeldByAnotherProcessWithAPlainOpen",
     [](SerialTest& test) {
         test.ports.link(kFailing, test.pty.devicePath());
         // The holder lives until the test's held pointer goes.
         return std::shared_ptr<void>(
             std::make_shared<testsupport::DeviceHolder>(test.pty.devicePath()));
     }},
    {"LockedByAnotherOpenerOfThisProcess",
     [](SerialTest& test) {
         test.ports.link(kFailing, test.pty.devicePath());
         // The same process opens the device and takes an exclusive non-blocking flock on it.
         // Unlike the plain descriptor of ADescriptorOfThisProcessDoesNotHoldTheDevice, this must
         // block the open.
         const int fd = ::open(test.pty.devicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
         EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
         // A shared_ptr built from nullptr with a deleter still runs the deleter, which closes fd
         // when held is released.
         return std::shared_ptr<void>(nullptr, [fd](void*) { ::close(fd); });
     }},
    {"LinkToACharacterDeviceThatIsNoTerminal",
     [](SerialTest& test) {
         // /dev/null is a character device but no terminal.
         test.ports.link(kFailing, "/dev/null");
         return std::shared_ptr<void>();
     }},
    {"LinkToAPlainFile",
     [](SerialTest& test) {
         const std::string path = makeFile(test.ports, "plain");
         test.ports.link(kFailing, path);
         // The deleter removes the file once the open has been tried.
         return std::shared_ptr<void>(nullptr, [path](void*) { std::filesystem::remove(path); });
     }},
    {"LinkToADirectory",
     [](SerialTest& test) {
         test.ports.link(kFailing, test.ports.path());
         return std::shared_ptr<void>();
     }},
    {"DanglingLink",
     [](SerialTest& test) {
         test.ports.link(kFailing, test.ports.path() + "/nothing");
         return std::shared_ptr<void>();
     }},
    {"UnpluggedAdapter",
     [](SerialTest& test) {
         // The link stays, but the device behind it is unplugged.
         test.ports.link(kFailing, test.pty.devicePath());
         test.unplug();
         return std::shared_ptr<void>();
     }},
};

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Cases, PortOpenFailure, ::testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Open, close, reopen -----------------------------------------------------------------

TEST_F(SerialTest, OpenGivesAPortThatAnotherOpenCannotHaveUntilClosed) {
    // An open port is held exclusively, so the probe of COM7 fails with ERROR_ACCESS_DENIED until
    // close, then opens again.
    _asyn_com com;
    setPlainLine(com, kPort);
    ASSERT_TRUE(com.open());
    EXPECT_NE(com.port_handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(probePort("COM7"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    com.close();
    EXPECT_EQ(com.port_handle, INVALID_HANDLE_VALUE);
    const HANDLE again = probePort("COM7");
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

// --- Ports another process holds ---------------------------------------------------------

TEST_F(SerialTest, AProcessHoldingTheDeviceKeepsItFromTheProbeAndTheOpenUntilItLetsGo) {
    // A second pseudo-terminal is linked at kFailing, while another holder takes the one behind
    // kPort.
    testsupport::Pty other;
    ports.link(kFailing, other.devicePath());
    testsupport::DeviceHolder holder(pty.devicePath());

    // The held device drops out of the probe, and only the free kFailing is listed.
    EXPECT_EQ(probeAll(), std::vector<int>{kFailing});
    _thread_com com;
    setPlainLine(com, kPort);
    EXPECT_FALSE(com.open());
    EXPECT_EQ(probePort("COM7"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "as for a port another opener locked";

    // After release, both ports are listed in numeric order, and the same object's open now
    // succeeds.
    holder.release();
    EXPECT_EQ(probeAll(), (std::vector<int>{kPort, kFailing}));
    EXPECT_TRUE(com.open());
}

// A plain descriptor of this process, without a lock, must not count as a holder.
TEST_F(SerialTest, ADescriptorOfThisProcessDoesNotHoldTheDevice) {
    const int own = ::open(pty.devicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(own, 0);
    _asyn_com com;
    setPlainLine(com, kPort);
    EXPECT_TRUE(com.open());
    com.close();
    ::close(own);
}

// --- The terminal's exclusive mode --------------------------------------------------------

class ExclusiveMode : public SerialTest {
protected:
    // The watch is made after the base SetUp, because the pty it watches must already exist.
    void SetUp() override {
        SerialTest::SetUp();
        watch_.emplace(pty.devicePath());
    }
    // The watch is dropped before the base TearDown, which may remove the pty.
    void TearDown() override {
        watch_.reset();
        SerialTest::TearDown();
    }

    bool exclusive() const { return watch_->set(); }

private:
    // This is optional so that it can be built in SetUp and destroyed in TearDown.
    std::optional<ExclusiveModeWatch> watch_;
};

// The terminal's exclusive mode is set while the port is open or probed, and cleared by close or
// CloseHandle.
TEST_F(ExclusiveMode, IsSetWhileTheToolHoldsThePortAndClearedWhenItLetsGo) {
    EXPECT_FALSE(exclusive());
    _thread_com com;
    setPlainLine(com, kPort);
    ASSERT_TRUE(com.open());
    EXPECT_TRUE(exclusive());
    com.close();
    EXPECT_FALSE(exclusive()) << "a later opener without privileges would be refused";

    // The dialog's probe opens and closes every port in the same way.
    const HANDLE probed = probePort("COM7");
    ASSERT_NE(probed, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(exclusive());
    CloseHandle(probed);
    EXPECT_FALSE(exclusive());
}

TEST_F(ExclusiveMode, AnotherHoldersModeIsLeftSetWhenTheOpenIsRefused) {
    // The holder has set exclusive mode itself.
    testsupport::DeviceHolder holder(pty.devicePath(), testsupport::HoldMode::Exclusive);
    ASSERT_TRUE(exclusive());
    _thread_com com;
    setPlainLine(com, kPort);
    EXPECT_FALSE(com.open());
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(probePort("COM7"), INVALID_HANDLE_VALUE);
    // A refused open must not clear the mode of the other holder.
    EXPECT_TRUE(exclusive()) << "the other program's mode is its own";
}

// A second open on an open object must replace the handle. The old one is already closed, so
// CloseHandle on it fails, and the new handle reads normally.
TEST_F(SerialTest, ReopenClosesTheOldHandleFirst) {
    _asyn_com com;
    setPlainLine(com, kPort);
    ASSERT_TRUE(com.open());
    const HANDLE first = com.port_handle;
    ASSERT_TRUE(com.open());
    EXPECT_NE(com.port_handle, first);
    EXPECT_FALSE(CloseHandle(first)) << "the first handle should be closed already";

    ASSERT_TRUE(pty.write(byteRun(3)));
    ASSERT_TRUE(waitForInput(com.port_handle, 3));
    char buffer[16];
    EXPECT_EQ(com.read(buffer, sizeof buffer), 3);
}

// Close on an object never opened, and a second close, must leave it closed without a watcher
// thread.
TEST_F(SerialTest, CloseTwiceAndCloseOfANeverOpenedObjectDoNothing) {
    _thread_com never;
    never.close();
    EXPECT_EQ(never.port_handle, INVALID_HANDLE_VALUE);

    _thread_com com;
    setPlainLine(com, kPort);
    ASSERT_TRUE(com.open());
    com.close();
    com.close();
    EXPECT_EQ(com.port_handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(com.watch_thread_handle, nullptr);
}

// One object must open and close three times running.
TEST_F(SerialTest, TheSameObjectOpensAgainAfterClose) {
    _thread_com com;
    setPlainLine(com, kPort);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(com.open()) << "round " << round;
        com.close();
    }
}

// --- The device scan used without COMDLG_PORTS -------------------------------------------

TEST(SerialDeviceScan, NumbersThePresentDevicesByFamilyThenIndex) {
    DeviceTree tree;
    // None of these names is counted, whether for a missing or non-numeric index or for a family
    // outside the scan.
    for (const char* other :
         {"console", "tty5", "ttyS", "ttySAC0", "ttyUSBx", "ttyprintk", "ptmx", "rfcomm"}) {
        tree.add(other);
    }
    tree.add("rfcomm3");
    tree.add("ttyAMA1");
    tree.add("ttyACM0");
    tree.add("ttyUSB10");
    tree.add("ttyUSB2");
    // Like ttyS0, this port gets a second argument of 4 and is counted.
    tree.add("ttyS10", 4);
    tree.add("ttyS2");    // the driver says nothing: counted
    tree.add("ttyS1", 0); // no UART behind it: left out
    tree.add("ttyS0", 4);

    // Families come in a fixed order: ttyS, ttyUSB, ttyACM, ttyAMA, then rfcomm. Within a family
    // the index sorts as a number, so ttyS2 comes before ttyS10 and ttyUSB2 before ttyUSB10.
    const std::vector<std::string> expected = {
        tree.dev("ttyS0"),    tree.dev("ttyS2"),   tree.dev("ttyS10"),  tree.dev("ttyUSB2"),
        tree.dev("ttyUSB10"), tree.dev("ttyACM0"), tree.dev("ttyAMA1"), tree.dev("rfcomm3"),
    };
    EXPECT_EQ(win32_testing::ScanSerialDevices(tree.root()), expected);
}

// Both an empty tree and a root that does not exist must give an empty list rather than an error.
TEST(SerialDeviceScan, AnEmptyOrMissingTreeHasNoDevices) {
    DeviceTree tree;
    EXPECT_TRUE(win32_testing::ScanSerialDevices(tree.root()).empty());
    EXPECT_TRUE(win32_testing::ScanSerialDevices(tree.root() + "/absent").empty());
}

} // namespace
} // namespace serialtest
