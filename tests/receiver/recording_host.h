// A stand-in for the dialog that records each frame the receiver hands on.
#pragma once

#include "receiver.h"

#include <cstdint>
#include <vector>

struct RecordingHost {
    std::vector<std::vector<std::uint8_t>> frames;

    void ResetReceiveBuffer() { RxResetWritePosition(); }
    int ChecksumFails() { return RxChecksumFails(); }
    void OnFrame() {
        const std::size_t size = g_rxBuffer[protocol::kOffsetLength] + 2u;
        frames.emplace_back(g_rxBuffer, g_rxBuffer + size);
    }
    void feed(const std::vector<std::uint8_t>& bytes) {
        for (std::uint8_t b : bytes) {
            RxByteStep(*this, b);
        }
    }
};

// Puts the receiver back to its state at program start.
inline void ResetReceiverState() {
    std::fill(std::begin(g_rxBuffer), std::end(g_rxBuffer), std::uint8_t{0});
    g_rxWritePos = 0;
    g_rxState = 0;
    g_rxRemaining = 0;
}
