// A pipe whose two ends close as they go, for tests that talk to processes they start.
#pragma once

#include "detail/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace testsupport {

struct Pipe {
    win32_detail::UniqueFd readEnd;
    win32_detail::UniqueFd writeEnd;
};

// A new pipe, both ends closed on exec, with `flags` (such as O_NONBLOCK) besides; throws when
// the system has no room for one.
inline Pipe MakePipe(int flags = 0) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | flags) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    return {win32_detail::UniqueFd(ends[0]), win32_detail::UniqueFd(ends[1])};
}

} // namespace testsupport
