// Through the kernel's termios2, as the line's set-up: its header clashes with the C
// library's termios, so this file keeps to the kernel's.
#include "detail/found_line.h"

#include "detail/raw_line.h"

#include <algorithm>
#include <iterator>
#include <sys/ioctl.h>

namespace win32_detail {

namespace {

bool sameLine(const termios2& a, const termios2& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_line == b.c_line &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
           a.c_ispeed == b.c_ispeed && a.c_ospeed == b.c_ospeed;
}

} // namespace

struct FoundLine::Lines {
    termios2 found{};
    termios2 quiet{}; // as the driver reported it back once set
};

FoundLine::FoundLine() = default;
FoundLine::~FoundLine() = default;

void FoundLine::keepAndQuiet(int fd) {
    auto lines = std::make_unique<Lines>();
    if (::ioctl(fd, TCGETS2, &lines->found) != 0) {
        return;
    }
    lines->quiet = lines->found;
    MakeQuietLine(lines->quiet);
    if (::ioctl(fd, TCSETS2, &lines->quiet) != 0) {
        return;
    }
    // A driver keeps what it can of a line: the line to recognise later is the one it holds.
    ::ioctl(fd, TCGETS2, &lines->quiet);
    lines_ = std::move(lines);
}

void FoundLine::putBack(int fd) const {
    if (!lines_) {
        return;
    }
    termios2 now{};
    if (::ioctl(fd, TCGETS2, &now) != 0 || !sameLine(now, lines_->quiet)) {
        return;
    }
    // Bytes not yet taken in would be echoed by a cooked line once it is back: they came for
    // this opener, who reads no more.
    ::ioctl(fd, TCFLSH, TCIFLUSH);
    ::ioctl(fd, TCSETS2, &lines_->found);
}

} // namespace win32_detail
