// The tool's end of the line in these tests: the pty's device side opened as the tool would
// open a serial port, raw, with no tool code involved.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace simunit_test {

using Bytes = std::vector<std::uint8_t>;

// A frame built here by hand, apart from the unit's builder: A5 5A L code payload sum AA.
Bytes frame(std::uint8_t code, const Bytes& payload = {});

class DeviceLine {
public:
    explicit DeviceLine(const std::string& path);
    ~DeviceLine();
    DeviceLine(const DeviceLine&) = delete;
    DeviceLine& operator=(const DeviceLine&) = delete;

    // Writes all of `bytes`.
    void write(const Bytes& bytes);
    // Reads until `count` bytes came or `timeout` passed; returns what came.
    Bytes read(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    int fd_;
};

} // namespace simunit_test
