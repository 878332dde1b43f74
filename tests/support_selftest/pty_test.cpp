/*
 * GoogleTest checks of the pseudo-terminal and port-directory helpers the simulated unit runs on.
 * The Pty tests look at the line's starting modes and check that a raw line passes every byte both
 * ways unchanged. They also check that the helper itself keeps no descriptor of the device path
 * and that deviceHeld follows opens and closes. Further Pty tests show that a closed master's path
 * is not handed to a new pair and that read waits for a late writer. The PortDirectory test covers
 * the environment variable, the comN links and their removal.
 */
#include "pty_pair.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::PortDirectory;
using testsupport::Pty;

// A real adapter's line starts cooked; so does the pseudo-terminal's, unless asked.
TEST(Pty, StartsAsAFreshTerminalDoesOrRawWhenAsked) {
    // Reads the attributes through the master descriptor; the Pty passed in may be a temporary,
    // destroyed after the call.
    const auto lineOf = [](const Pty& pty) {
        termios line{};
        EXPECT_EQ(::tcgetattr(pty.master(), &line), 0); // the device side's line
        return line;
    };
    const termios fresh = lineOf(Pty{});
    EXPECT_EQ(fresh.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));
    EXPECT_EQ(fresh.c_iflag & (ICRNL | IXON), static_cast<tcflag_t>(ICRNL | IXON));
    EXPECT_EQ(fresh.c_oflag & (OPOST | ONLCR), static_cast<tcflag_t>(OPOST | ONLCR));

    const termios raw = lineOf(Pty{testsupport::LineStart::Raw});
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON | ISTRIP | INLCR), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
}

TEST(Pty, ARawLineCarriesBytesInBothDirectionsUnchanged) {
    Pty pty{testsupport::LineStart::Raw};
    const int device = ::open(pty.devicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(device, 0);
    // Bytes a canonical line would act on: CR, LF, ^C, ^D, DEL and 8-bit values.
    const std::vector<std::uint8_t> bytes = {0xA5, 0x5A, 0x0D, 0x0A, 0x03, 0x04, 0x7F, 0xFF};
    ASSERT_EQ(::write(device, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Waits up to two seconds for all eight bytes on the helper's side.
    EXPECT_EQ(pty.read(bytes.size(), 2s), bytes);

    ASSERT_TRUE(pty.write(bytes));
    std::vector<std::uint8_t> got(bytes.size());
    std::size_t n = 0;
    // The bytes may arrive over several reads; the count of tries bounds the loop.
    for (int tries = 0; n < got.size() && tries < 100; ++tries) {
        const ssize_t r = ::read(device, got.data() + n, got.size() - n);
        if (r > 0) {
            n += static_cast<std::size_t>(r);
        }
    }
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(pty.drain().empty()); // nothing echoed back
    ::close(device);
}

// The tool's open must be the only one of the device, as with a real unit.
TEST(Pty, HoldsNoDescriptorOfTheDevice) {
    Pty pty;
    // Each descriptor of this process is checked; with the error_code overload, a descriptor that
    // vanished during the scan gives an empty path instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        EXPECT_NE(std::filesystem::read_symlink(entry.path(), error).string(), pty.devicePath());
    }
}

TEST(Pty, TellsWhetherTheDeviceIsHeld) {
    Pty pty;
    EXPECT_FALSE(pty.deviceHeld());
    const int device = ::open(pty.devicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(device, 0);
    EXPECT_TRUE(pty.deviceHeld());
    ::close(device);
    EXPECT_FALSE(pty.deviceHeld());
    pty.closeMaster();
    EXPECT_FALSE(pty.deviceHeld()) << "no line at all";
}

// Tests run side by side: a pulled adapter's path must not become another test's live line.
TEST(Pty, AClosedMastersPathNamesNoOtherPairWhileTheObjectLives) {
    Pty pty;
    EXPECT_TRUE(pty.closeMaster());
    EXPECT_FALSE(std::filesystem::exists(pty.devicePath()));
    const Pty next;
    EXPECT_NE(next.devicePath(), pty.devicePath());
    EXPECT_EQ(::open(pty.devicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(pty.closeMaster()) << "a second close keeps the number all the same";
}

TEST(Pty, ReadWaitsThroughATimeWhenNobodyHoldsTheDevice) {
    Pty pty;
    const std::vector<std::uint8_t> bytes = {0xA5, 0x5A, 0x04};
    std::thread opener([&] {
        // The delay lets read start while no one holds the device.
        std::this_thread::sleep_for(50ms);
        const int device = ::open(pty.devicePath().c_str(), O_RDWR | O_NOCTTY);
        // An ASSERT inside the thread only returns from the lambda; it does not end the test.
        ASSERT_GE(device, 0);
        EXPECT_EQ(::write(device, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(device);
    });
    EXPECT_EQ(pty.read(bytes.size(), 5s), bytes);
    opener.join();
}

// COMDLG_PORTS is set to a prior value first, so the end of the test can check that the destructor
// restores it.
TEST(PortDirectory, NamesLinksAndRestoresTheEnvironment) {
    ::setenv("COMDLG_PORTS", "/previous", 1);
    std::string path;
    {
        PortDirectory ports;
        path = ports.path();
        EXPECT_EQ(std::string(std::getenv("COMDLG_PORTS")), path);
        ports.link(3, "/dev/null");
        EXPECT_EQ(std::filesystem::read_symlink(path + "/com3"), "/dev/null");
        ports.link(3, "/dev/zero");
        EXPECT_EQ(std::filesystem::read_symlink(path + "/com3"), "/dev/zero");
        ports.unlink(3);
        // symlink_status looks at the link itself, so this checks that the entry is gone rather
        // than its target.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + "/com3")));
        // This link is left for the destructor, which must remove the directory with the link
        // still inside.
        ports.link(300, "/dev/null");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(std::string(std::getenv("COMDLG_PORTS")), "/previous");
    ::unsetenv("COMDLG_PORTS");
}

} // namespace
