// Any byte sequence: no access outside the receive buffer, every frame handed on is whole and
// good, and once the machine is flushed a good frame always gets through.
#include "recording_host.h"

#include <cstdlib>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckFrame(const std::vector<std::uint8_t>& frame) {
    const std::size_t length = frame[protocol::kOffsetLength];
    Require(frame.size() == length + 2 && length >= 3);
    Require(frame[0] == protocol::kHeader0 && frame[1] == protocol::kHeader1);
    Require(frame[length + 1] == protocol::kTrailer);
    Require(protocol::Checksum(frame.data(), length) == frame[length]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetReceiverState();
    RecordingHost host;
    host.feed(std::vector<std::uint8_t>(data, data + size));
    for (const auto& frame : host.frames) {
        CheckFrame(frame);
    }

    // A trailer byte at a time completes whatever frame the noise began; no frame is longer
    // than 257 bytes, so the machine must be waiting for a header again by then.
    for (int i = 0; i < 257 && g_rxState != 0; ++i) {
        RxByteStep(host, protocol::kTrailer);
    }
    Require(g_rxState == 0);

    const std::size_t before = host.frames.size();
    host.feed({0xA5, 0x5A, 0x05, 0xFA, 0x86, 0x85, 0xAA});
    Require(host.frames.size() == before + 1);
    Require(host.frames.back() ==
            std::vector<std::uint8_t>({0xA5, 0x5A, 0x05, 0xFA, 0x86, 0x85, 0xAA}));
    return 0;
}
