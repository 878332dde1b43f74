// Pseudo-terminals and a COMDLG_PORTS directory, so tests can hand the tool a "serial port"
// whose other end they drive.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

// A pseudo-terminal pair. The tool opens the device path; the test reads and writes the
// master side. The test keeps its own descriptor of the device open (the line set raw) so the
// master never sees a hang-up while the tool closes and reopens the port.
class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int master() const { return master_; }
    const std::string& devicePath() const { return devicePath_; }

    // Writes every byte to the master side; false on error.
    bool write(std::span<const std::uint8_t> bytes);
    // Reads from the master side until `count` bytes came or `timeout` passed.
    std::vector<std::uint8_t> read(std::size_t count, std::chrono::milliseconds timeout);
    // Everything the master side can read right now.
    std::vector<std::uint8_t> drain();

    // Lets go of the test's own descriptor of the device.
    void releaseDevice();
    // Closes the master side: the device's other end is gone, as when an adapter is pulled.
    void closeMaster();

private:
    int master_ = -1;
    int device_ = -1;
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
