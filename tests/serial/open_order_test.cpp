// The open of a port, step by step: a device that another program holds is never opened, the
// line is quiet from the tool's first moment with it, and a program that opens the device
// while the open is under way is found and left with its line as it was.
#include "detail/device_users.h"
#include "device_holder.h"
#include "serial_fixture.h"
#include "simulated_unit.h"
#include "terminal_line.h"
#include "thread_com.h"
#include "win32_testing.h"

#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace serialtest {
namespace {

using win32_testing::OpenStep;

const char* stepName(OpenStep step) {
    switch (step) {
    case OpenStep::LookForHolders:
        return "LookForHolders";
    case OpenStep::LookIntoListedProcesses:
        return "LookIntoListedProcesses";
    case OpenStep::OpenDevice:
        return "OpenDevice";
    case OpenStep::ReadWatchAtTheOpen:
        return "ReadWatchAtTheOpen";
    case OpenStep::TakeExclusiveMode:
        return "TakeExclusiveMode";
    case OpenStep::CheckForNewHolders:
        return "CheckForNewHolders";
    case OpenStep::StartEvents:
        return "StartEvents";
    }
    return "?";
}

bool openPort(_base_com& com, int number) {
    setPlainLine(com, number, 115200);
    return com.open();
}

// Opens COM<kPort> through the probe or through the port object `com`; whether it opened. A
// probe's handle is closed again at once.
bool opensBy(bool byProbe, _thread_com& com) {
    return byProbe ? probeOpens("COM7") : openPort(com, SerialTest::kPort);
}

// --- The line is quiet from the first moment -----------------------------------------------

// A unit that sends status frames every few milliseconds on a line that starts cooked, and an
// open whose every step waits until some of them have been sent: whatever reaches the line
// while the device is open and the line still cooked is echoed back to the unit. The frames
// flow only while a step waits. The few system calls from the device's open to its quiet line
// are the one moment when a cooked line can still echo, which no opener can take away; the
// steps between them do not wait.
class QuietOpen : public SerialTest {
protected:
    static constexpr auto kPeriod = 3ms;
    static constexpr std::size_t kFramesEachStep = 3;

    void SetUp() override {
        SerialTest::SetUp();
        unit_.emplace(pty);
    }
    void TearDown() override {
        unit_.reset();
        SerialTest::TearDown();
    }

    StepHook slowSteps() {
        return StepHook([this](OpenStep step) {
            if (step == OpenStep::ReadWatchAtTheOpen || step == OpenStep::TakeExclusiveMode) {
                return;
            }
            const std::size_t sent = unit_->framesSent();
            unit_->startStatus({.period = kPeriod});
            EXPECT_TRUE(unit_->waitForFramesSent(sent + kFramesEachStep, 5s))
                << "before " << stepName(step);
            unit_->stopStatus();
        });
    }

    std::optional<testsupport::SimulatedUnit> unit_;
};

TEST_F(QuietOpen, NothingReachesTheUnitWhileThePortObjectOrTheProbeOpens) {
    const auto hook = slowSteps();
    for (int round = 0; round < 4; ++round) {
        _thread_com com;
        ASSERT_TRUE(openPort(com, kPort)) << "round " << round;
        com.close();

        const HANDLE probed = probePort("COM7");
        ASSERT_NE(probed, INVALID_HANDLE_VALUE) << "round " << round;
        CloseHandle(probed);
    }
    EXPECT_EQ(testsupport::hexBytes(unit_->bytesReceived()), "");
    EXPECT_GE(unit_->statusFramesSent(), 8 * 4 * kFramesEachStep) << "frames sent meanwhile";
}

// --- A device held before the open ---------------------------------------------------------

// Counts the opens of one device node, by any process, from the moment it is made. Closes are
// watched too, so that an open after a close is not merged into an open before it; opens in a
// row with no count() between them still show as one.
class NodeOpens {
public:
    explicit NodeOpens(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE), 0);
    }
    ~NodeOpens() { ::close(fd_); }
    NodeOpens(const NodeOpens&) = delete;
    NodeOpens& operator=(const NodeOpens&) = delete;

    // The opens reported so far.
    unsigned count() {
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                opens_ += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens_;
    }

private:
    int fd_;
    unsigned opens_ = 0;
};

// Neither the probe nor the port object opens COM<kPort>, refused as a held port is, and the
// device node saw no open of theirs.
void expectRefusedUnopened(NodeOpens& opens) {
    _thread_com com;
    EXPECT_FALSE(opensBy(true, com));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(opensBy(false, com));
    EXPECT_EQ(opens.count(), 0u) << "the tool opened a device that another program holds";
}

TEST_F(SerialTest, ADeviceHeldBeforeTheOpenIsNeverOpenedByTheTool) {
    const struct {
        const char* name;
        testsupport::HoldMode mode;
    } holds[] = {
        {"plain open", testsupport::HoldMode::Plain},
        {"exclusive mode", testsupport::HoldMode::Exclusive},
        {"kept by a thread after the main thread ended", testsupport::HoldMode::MainThreadEnded},
        {"a plain open beside a descriptor by path", testsupport::HoldMode::PathBesidePlain},
        {"through /dev/tty, as its controlling terminal",
         testsupport::HoldMode::ControllingTerminal},
    };
    const termios2 line = lineOf(pty);
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        testsupport::DeviceHolder holder(pty.devicePath(), hold.mode);
        NodeOpens opens(pty.devicePath());
        expectRefusedUnopened(opens);
        EXPECT_EQ(describeLine(lineOf(pty)), describeLine(line));
    }
}

// Descriptors that reach the device's node or a terminal but hold no line of the device: the
// node reached by path alone (O_PATH), and /dev/tty in a process whose controlling terminal is
// another one. The port opens.
TEST_F(SerialTest, DescriptorsThatHoldNoLineOfTheDeviceLeaveThePortFree) {
    testsupport::Pty other;
    const struct {
        const char* name;
        std::string path;
        testsupport::HoldMode mode;
    } holds[] = {
        {"the node by path alone", pty.devicePath(), testsupport::HoldMode::PathOnly},
        {"/dev/tty of another terminal", other.devicePath(),
         testsupport::HoldMode::ControllingTerminal},
    };
    for (const auto& hold : holds) {
        for (const bool byProbe : {false, true}) {
            SCOPED_TRACE(std::string(hold.name) + (byProbe ? ", the probe" : ", the port object"));
            testsupport::DeviceHolder holder(hold.path, hold.mode);
            _thread_com com;
            EXPECT_TRUE(opensBy(byProbe, com));
        }
    }
}

// A process's controlling terminal as its stat file gives it, for a minor past 255 too, as a
// pseudo-terminal's is on a machine with many of them open.
TEST(ControllingTerminalNumber, NamesTheDeviceForEveryMajorAndMinor) {
    const struct {
        std::uint32_t encoded;
        unsigned major;
        unsigned minor;
    } numbers[] = {
        {0, 0, 0},                     // no controlling terminal
        {0x8800, 136, 0},              // /dev/pts/0
        {0x880c, 136, 12},             // /dev/pts/12
        {0x10882c, 136, 300},          // /dev/pts/300
        {0xfff088ffu, 136, 0xfffff},   // the highest minor
        {0x0401, 4, 1},                // /dev/tty1
        {0x000fff00, 0xfff, 0},        // the highest major
        {0x12345678u, 0x456, 0x12378}, // every field at once
    };
    for (const auto& number : numbers) {
        SCOPED_TRACE(number.encoded);
        const dev_t device = win32_detail::DeviceOfStatNumber(number.encoded);
        EXPECT_EQ(major(device), number.major);
        EXPECT_EQ(minor(device), number.minor);
    }
}

// A tool run as root looks into every user's processes: a program of another user's keeps the
// port from it as the tool's own user's programs do.
TEST_F(SerialTest, ARootToolRefusesADeviceThatAnotherUsersProgramHolds) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only a tool run as root looks into other users' processes";
    }
    testsupport::DeviceHolder holder(pty.devicePath(), testsupport::HoldMode::AnotherUser);
    struct stat process {};
    ASSERT_EQ(::stat(("/proc/" + std::to_string(holder.pid())).c_str(), &process), 0);
    ASSERT_NE(process.st_uid, 0u) << "the holder should show as another user's";
    NodeOpens opens(pty.devicePath());
    expectRefusedUnopened(opens);
}

// A program that held the device before the open goes to the background while the tool looks:
// it forks, and its first process ends before the look reaches it. The device is then held by
// a process that the look's list of processes did not have, and its node saw no open or close.
TEST_F(SerialTest, AHolderThatForksAndEndsDuringTheLookIsFound) {
    for (const bool byProbe : {false, true}) {
        SCOPED_TRACE(byProbe ? "the probe" : "the port object");
        testsupport::DeviceHolder holder(pty.devicePath());
        NodeOpens opens(pty.devicePath());
        bool forked = false;
        const StepHook hook([&](OpenStep step) {
            if (step == OpenStep::LookIntoListedProcesses && !forked) {
                forked = true;
                holder.forkAndEnd();
            }
        });
        _thread_com com;
        EXPECT_FALSE(opensBy(byProbe, com));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_TRUE(forked);
        EXPECT_EQ(opens.count(), 0u) << "the tool opened a device that another program holds";
    }
}

// A program that held the device lets go while the tool looks for holders, as a modem manager
// does once it has probed a new adapter: its close is no newcomer's, and the port opens.
TEST_F(SerialTest, AHolderThatLetsGoDuringTheLookLeavesThePortFree) {
    for (const bool byProbe : {false, true}) {
        SCOPED_TRACE(byProbe ? "the probe" : "the port object");
        std::optional<testsupport::DeviceHolder> holder(std::in_place, pty.devicePath());
        const StepHook hook([&holder](OpenStep step) {
            if (step == OpenStep::LookForHolders) {
                holder.reset();
            }
        });
        _thread_com com;
        EXPECT_TRUE(opensBy(byProbe, com));
    }
}

// A node that keeps seeing opens and closes while the tool looks is refused after a few looks,
// not looked at for ever, and never opened.
TEST_F(SerialTest, ANodeThatKeepsSeeingOpensIsRefusedAfterAFewLooks) {
    NodeOpens opens(pty.devicePath());
    unsigned looks = 0;
    const StepHook hook([&](OpenStep step) {
        if (step == OpenStep::LookForHolders) {
            opens.count(); // the tool's open, if any, apart from this one
            ++looks;
            OwnDescriptor passing(pty.devicePath());
        }
    });
    EXPECT_EQ(probePort("COM7"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_GE(looks, 2u) << "the events after the first look were looked into";
    EXPECT_LE(looks, 10u);
    EXPECT_EQ(opens.count(), looks) << "the tool opened the device";
}

// A link repointed between the look and the open leads to a device that nobody looked into:
// the open is refused, and that device's line is left alone.
TEST_F(SerialTest, ALinkRepointedAfterTheLookIsRefused) {
    testsupport::Pty other;
    const termios2 othersLine = lineOf(other);
    for (const bool byProbe : {false, true}) {
        SCOPED_TRACE(byProbe ? "the probe" : "the port object");
        ports.link(kPort, pty.devicePath());
        const StepHook hook([&](OpenStep step) {
            if (step == OpenStep::OpenDevice) {
                ports.link(kPort, other.devicePath());
            }
        });
        _thread_com com;
        EXPECT_FALSE(opensBy(byProbe, com));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(describeLine(lineOf(other)), describeLine(othersLine));
}

// --- A program that opens the device while the open is under way ---------------------------

// What else happens at the device node right after the program's open, before the tool reads
// its watch: events that the kernel merges or that cancel out in a count of opens and closes.
enum class Alongside {
    Nothing,
    AnotherOpensAndCloses,     // a second program opens and closes the node again
    AnEarlierDescriptorCloses, // a descriptor opened before the tool's open is closed
};

struct ArrivalCase {
    const char* name;
    OpenStep arrival;           // the program opens the device before this step of the tool's
    testsupport::HoldMode mode; // and takes the exclusive mode or not
    bool watchAvailable;        // false: the system had no room for a watch on the node
    bool setsItsLine;           // the program sets its own line while the tool's open goes on
    bool letsGoBeforeTheCheck;  // the program has closed the device again before the check
    Alongside alongside = Alongside::Nothing;
};

void PrintTo(const ArrivalCase& c, std::ostream* out) {
    *out << c.name;
}

// The program's line: another rate and raw input, as a terminal program could set it.
termios2 programsLine(termios2 line) {
    line.c_lflag &= ~(ICANON | ECHO);
    line.c_cflag = (line.c_cflag & ~CBAUD) | BOTHER;
    line.c_ospeed = 2400;
    line.c_ispeed = 2400;
    return line;
}

class ProgramArriving : public SerialTest, public ::testing::WithParamInterface<ArrivalCase> {
protected:
    void SetUp() override {
        SerialTest::SetUp();
        watch_.emplace(pty.devicePath());
    }
    void TearDown() override {
        holder_.reset();
        earlier_.reset();
        watch_.reset();
        SerialTest::TearDown();
    }

    bool exclusive() const { return watch_->set(); }

    // The program opens the device during the tool's open. `opens` sees every open of the
    // device node from then on.
    StepHook programArrives(NodeOpens& opens) {
        return StepHook([this, &opens](OpenStep step) {
            const ArrivalCase& arrival = GetParam();
            if (step == arrival.arrival) {
                holder_.emplace(pty.devicePath(), arrival.mode);
                opens.count(); // read apart from the opens that follow, or they merge here too
                if (arrival.alongside == Alongside::AnotherOpensAndCloses) {
                    testsupport::DeviceHolder passing(pty.devicePath());
                }
                if (arrival.alongside == Alongside::AnEarlierDescriptorCloses) {
                    earlier_->close();
                }
                opens.count();
            }
            if (step == OpenStep::CheckForNewHolders && arrival.setsItsLine) {
                leaveLine(pty, programsLine(found_));
            }
            if (step == OpenStep::CheckForNewHolders && arrival.letsGoBeforeTheCheck) {
                holder_->release();
            }
        });
    }

    termios2 found_{};
    std::optional<testsupport::DeviceHolder> holder_;
    std::optional<OwnDescriptor> earlier_;

private:
    std::optional<ExclusiveModeWatch> watch_;
};

TEST_P(ProgramArriving, IsFoundAndLeftWithItsLineAndModeAsTheyWere) {
    const ArrivalCase& arrival = GetParam();
    found_ = lineOf(pty);
    const termios2 expected = arrival.setsItsLine ? programsLine(found_) : found_;
    // Once the look is over only the watch tells of a newcomer, before the device is opened.
    const bool openedBeforeTheArrival = arrival.arrival != OpenStep::OpenDevice;
    const bool mayOpenTheDevice = openedBeforeTheArrival || !arrival.watchAvailable;

    for (const bool byProbe : {false, true}) {
        SCOPED_TRACE(byProbe ? "the probe" : "the port object");
        leaveLine(pty, found_);
        earlier_.emplace(pty.devicePath());
        NodeOpens opens(pty.devicePath());
        _thread_com com;
        {
            const auto hook = programArrives(opens);
            if (!arrival.watchAvailable) {
                win32_testing::FailNextDeviceWatch();
            }
            const HANDLE probed = byProbe ? probePort("COM7") : INVALID_HANDLE_VALUE;
            const bool opened = byProbe ? probed != INVALID_HANDLE_VALUE : openPort(com, kPort);
            if (arrival.letsGoBeforeTheCheck) {
                EXPECT_TRUE(opened) << "a program that has let go again holds nothing";
                EXPECT_TRUE(exclusive());
                CloseHandle(probed);
                com.close();
                EXPECT_FALSE(exclusive());
                continue;
            }
            EXPECT_FALSE(opened) << "a program opened the device while the tool's open went on";
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
            if (probed != INVALID_HANDLE_VALUE) {
                CloseHandle(probed);
            }
        }
        if (!mayOpenTheDevice) {
            const unsigned programsOpen =
                arrival.alongside == Alongside::AnotherOpensAndCloses ? 2 : 1;
            EXPECT_EQ(opens.count(), programsOpen) << "the tool opened the program's device";
        }
        EXPECT_EQ(describeLine(lineOf(pty)), describeLine(expected)) << "the program's line";
        EXPECT_EQ(exclusive(), arrival.mode == testsupport::HoldMode::Exclusive)
            << "the program's exclusive mode";
        holder_.reset();
        earlier_.reset();
    }
}

constexpr auto kPlain = testsupport::HoldMode::Plain;
constexpr auto kExclusive = testsupport::HoldMode::Exclusive;

const ArrivalCase kArrivals[] = {
    {"PlainOpenAfterTheLook", OpenStep::OpenDevice, kPlain, true, false, false},
    {"ExclusiveOpenAfterTheLook", OpenStep::OpenDevice, kExclusive, true, false, false},
    {"PlainOpenAfterTheLookWithNoWatch", OpenStep::OpenDevice, kPlain, false, false, false},
    {"PlainOpenAfterTheToolsOpen", OpenStep::TakeExclusiveMode, kPlain, true, false, false},
    {"ThatSetsItsLine", OpenStep::TakeExclusiveMode, kPlain, true, true, false},
    {"ExclusiveOpenAfterTheToolsOpen", OpenStep::TakeExclusiveMode, kExclusive, true, false, false},
    {"PlainOpenAfterTheToolsOpenWithNoWatch", OpenStep::TakeExclusiveMode, kPlain, false, false,
     false},
    {"ExclusiveOpenAfterTheToolsOpenWithNoWatch", OpenStep::TakeExclusiveMode, kExclusive, false,
     false, false},
    {"OpenAndCloseAgain", OpenStep::TakeExclusiveMode, kPlain, true, false, true},
    {"AfterTheLookWithAnotherOpenAndClose", OpenStep::OpenDevice, kPlain, true, false, false,
     Alongside::AnotherOpensAndCloses},
    {"AfterTheToolsOpenWithAnotherOpenAndClose", OpenStep::TakeExclusiveMode, kPlain, true, false,
     false, Alongside::AnotherOpensAndCloses},
    {"AfterTheLookAsAnEarlierDescriptorCloses", OpenStep::OpenDevice, kPlain, true, false, false,
     Alongside::AnEarlierDescriptorCloses},
    {"AfterTheToolsOpenAsAnEarlierDescriptorCloses", OpenStep::TakeExclusiveMode, kPlain, true,
     false, false, Alongside::AnEarlierDescriptorCloses},
    // Inside the tool's own open a lone open merges into the tool's and can't be told; with
    // anything beside it, the watch tells.
    {"InsideTheToolsOpenWithAnotherOpenAndClose", OpenStep::ReadWatchAtTheOpen, kPlain, true, false,
     false, Alongside::AnotherOpensAndCloses},
    {"InsideTheToolsOpenAsAnEarlierDescriptorCloses", OpenStep::ReadWatchAtTheOpen, kPlain, true,
     false, false, Alongside::AnEarlierDescriptorCloses},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgramArriving, ::testing::ValuesIn(kArrivals),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A step that fails -----------------------------------------------------------------------

// Whichever step of the open throws, the open leaves nothing behind: no descriptor and so no
// lock, no exclusive mode, no watch, the line as it was; and the port opens again at once.
TEST_F(SerialTest, AStepThatThrowsLeavesNothingBehindAndThePortOpensAgain) {
    const ExclusiveModeWatch mode(pty.devicePath());
    const termios2 line = lineOf(pty);
    for (const OpenStep failing :
         {OpenStep::LookForHolders, OpenStep::LookIntoListedProcesses, OpenStep::OpenDevice,
          OpenStep::ReadWatchAtTheOpen, OpenStep::TakeExclusiveMode, OpenStep::CheckForNewHolders,
          OpenStep::StartEvents}) {
        SCOPED_TRACE(stepName(failing));
        const Resources before = Resources::now();
        {
            const StepHook hook([failing](OpenStep step) {
                if (step == failing) {
                    throw std::runtime_error("the step failed");
                }
            });
            EXPECT_THROW(probePort("COM7"), std::runtime_error);
        }
        const Resources after = Resources::now();
        EXPECT_EQ(after.descriptors, before.descriptors) << "descriptors left open";
        EXPECT_EQ(after.watches, before.watches) << "watches left set";
        EXPECT_EQ(after.handles, before.handles) << "handles left open";
        EXPECT_FALSE(mode.set()) << "the exclusive mode left set";
        EXPECT_EQ(describeLine(lineOf(pty)), describeLine(line));

        EXPECT_TRUE(probeOpens("COM7")) << "the port no longer opens";
    }
}

} // namespace
} // namespace serialtest
