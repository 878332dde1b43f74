// The line a port was found in, kept from its open so that a handle closed before the line
// was set up can put it back: opening a port to look at it changes nothing of it.
#pragma once

#include <memory>

namespace win32_detail {

class FoundLine {
public:
    FoundLine();
    ~FoundLine();
    FoundLine(const FoundLine&) = delete;
    FoundLine& operator=(const FoundLine&) = delete;

    // Keeps the line of terminal `fd` as found, then makes it quiet at the rate it has: a byte
    // that arrives from then on is neither echoed nor acted on nor changed. Nothing is kept
    // when the line could not be read or set.
    void keepAndQuiet(int fd);

    // Puts the kept line back on `fd`, unless it is no longer the quiet line this set: then
    // another holder has set it since, and it is left as theirs. Nothing when none was kept.
    void putBack(int fd) const;

private:
    struct Lines;
    std::unique_ptr<Lines> lines_;
};

} // namespace win32_detail
