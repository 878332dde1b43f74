// The frame receiver: the frame being assembled from the unit's bytes and the four-state
// machine that feeds it. The state is global to the program, as every notification continues
// where the last one stopped.
#pragma once

#include "protocol.h"

#include <cstddef>
#include <cstdint>

// The write position can reach index 512 before it wraps, so the buffer holds 513 bytes.
inline constexpr std::size_t kRxBufferSize = 513;

extern std::uint8_t g_rxBuffer[kRxBufferSize]; // the frame being assembled, from index 0
extern std::size_t g_rxWritePos;               // index where the next byte is stored
extern std::int32_t g_rxState;     // 0 first header, 1 second header, 2 length, 3 the rest
extern std::int32_t g_rxRemaining; // bytes of the current frame still to come, in state 3

// Sets the write position back to index 0; the state and the bytes stay.
void RxResetWritePosition();

// 1 when the frame at the start of g_rxBuffer fails its checksum, 0 when it passes.
int RxChecksumFails();

// Feeds one byte to the machine. `host` provides ResetReceiveBuffer(), ChecksumFails() and
// OnFrame(); OnFrame runs for each complete frame whose trailer and checksum pass, with the
// frame at g_rxBuffer[0 .. L + 1].
template <class Host> void RxByteStep(Host& host, std::uint8_t b) {
    if (g_rxState == 0) {
        host.ResetReceiveBuffer(); // a frame's 0xA5 always lands at index 0
    }
    g_rxBuffer[g_rxWritePos] = b;
    g_rxWritePos = g_rxWritePos + 1 < kRxBufferSize ? g_rxWritePos + 1 : 0;

    switch (g_rxState) {
    case 0:
        if (b == protocol::kHeader0) {
            g_rxState = 1;
        }
        break;
    case 1:
        if (b == protocol::kHeader1) {
            g_rxState = 2;
        } else {
            g_rxState = 0;
            host.ResetReceiveBuffer();
        }
        break;
    case 2:
        // A length of 0 or 1 describes no frame; counting down from it would swallow the
        // next four billion bytes, so wait for a header again at once.
        if (b < 2) {
            g_rxState = 0;
            host.ResetReceiveBuffer();
        } else {
            g_rxRemaining = b - 1;
            g_rxState = 3;
        }
        break;
    default:
        if (--g_rxRemaining != 0) {
            break;
        }
        g_rxState = 0;
        if (b == protocol::kTrailer && host.ChecksumFails() == 0) {
            host.OnFrame();
        }
        host.ResetReceiveBuffer();
        break;
    }
}
