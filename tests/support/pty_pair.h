// Pseudo-terminals and a COMDLG_PORTS directory, so tests can hand the tool a "serial port"
// whose other end they drive.
#pragma once

#include "detail/unique_fd.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

// How the device end's line is set before the tool first opens it.
enum class LineStart {
    // A fresh terminal's defaults, as a real adapter gives its line: canonical input with echo,
    // signal keys, XON/XOFF and CR/LF mapping, output post-processing.
    Fresh,
    // Raw 8-bit, as the tool leaves it. Only for a test that must not see what a cooked line
    // does before the tool's open has made it raw, and says why.
    Raw,
};

// A pseudo-terminal pair. The tool opens the device path; the test reads and writes the
// master side. Nothing on the test's side holds the device open, as nothing on the computer
// does for a real unit, so another process's open is not mistaken for the tool's: while nobody
// has the device open, the master reads nothing and what is written to it waits for the next
// opener (and is echoed back while the line is still cooked, which a real UART does not do).
class Pty {
public:
    explicit Pty(LineStart start = LineStart::Fresh);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int master() const { return master_; }
    const std::string& devicePath() const { return devicePath_; }

    // Writes every byte to the master side; false on error.
    bool write(std::span<const std::uint8_t> bytes);
    // Reads from the master side until `count` bytes came or `timeout` passed, also across
    // times when nobody has the device open.
    std::vector<std::uint8_t> read(std::size_t count, std::chrono::milliseconds timeout);
    // Everything the master side can read right now.
    std::vector<std::uint8_t> drain();

    // Closes the master side: the device's other end and its node are gone, as when an adapter
    // is pulled. While this object lives no other pair gets the path; true when that took a
    // descriptor of the device.
    bool closeMaster();
    // Whether some process has the device side open.
    bool deviceHeld() const;

private:
    int master_ = -1;
    win32_detail::UniqueFd reserved_; // keeps the number once the master is closed
    std::string devicePath_;
};

// A temporary directory of comN links, named by COMDLG_PORTS while the object lives.
class PortDirectory {
public:
    PortDirectory();
    ~PortDirectory();
    PortDirectory(const PortDirectory&) = delete;
    PortDirectory& operator=(const PortDirectory&) = delete;

    const std::string& path() const { return path_; }
    // Makes COM<number> name `target`.
    void link(int number, const std::string& target);
    void unlink(int number);

private:
    std::string path_;
    std::vector<int> numbers_;
    bool hadPrevious_ = false;
    std::string previous_;
};

} // namespace testsupport
