/*
 * Builds frames by hand and works a pty's device side as a raw, non-blocking line. A frame is A5
 * 5A, a length byte L of 4 plus the payload size, the code, the payload, the low byte of the sum
 * of L, code and payload, and AA: L + 2 bytes in all. write loops until every byte is out; read
 * loops until the count or the deadline.
 */
#include "device_line.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace simunit_test {

Bytes frame(std::uint8_t code, const Bytes& payload) {
    const std::size_t length = 4 + payload.size();
    Bytes bytes(length + 2);
    bytes[0] = 0xA5;
    bytes[1] = 0x5A;
    bytes[2] = static_cast<std::uint8_t>(length);
    bytes[3] = code;
    std::copy(payload.begin(), payload.end(), bytes.begin() + 4);
    unsigned sum = 0;
    for (std::size_t i = 2; i < length; ++i) {
        sum += bytes[i];
    }
    // Example: code 0x86 with no payload gives L = 4 and sum 04 + 86 = 8A, so A5 5A 04 86 8A AA.
    bytes[length] = static_cast<std::uint8_t>(sum % 256);
    bytes[length + 1] = 0xAA;
    return bytes;
}

DeviceLine::DeviceLine(const std::string& path)
    : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
    if (fd_ < 0) {
        throw std::runtime_error("cannot open " + path);
    }
    termios tio{};
    ::tcgetattr(fd_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd_, TCSANOW, &tio);
}

DeviceLine::~DeviceLine() {
    ::close(fd_);
}

void DeviceLine::write(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd pfd{fd_, POLLOUT, 0};
            ::poll(&pfd, 1, 1000);
        } else if (n < 0 && errno != EINTR) {
            throw std::runtime_error("write to the device failed");
        }
    }
}

Bytes DeviceLine::read(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Bytes bytes;
    while (bytes.size() < count) {
        // Rounded up, so a fraction of a millisecond left still polls for 1 ms instead of ending
        // the read.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd pfd{fd_, POLLIN, 0};
        // A timeout or a poll error ends the loop, and fewer than `count` bytes are returned.
        if (left.count() <= 0 || ::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        std::uint8_t chunk[4096];
        const ssize_t n = ::read(fd_, chunk, std::min(sizeof chunk, count - bytes.size()));
        if (n > 0) {
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    return bytes;
}

} // namespace simunit_test
