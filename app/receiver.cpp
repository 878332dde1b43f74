#include "receiver.h"

std::uint8_t g_rxBuffer[kRxBufferSize] = {};
std::size_t g_rxWritePos = 0;
std::int32_t g_rxState = 0;
std::int32_t g_rxRemaining = 0;

void RxResetWritePosition() {
    g_rxWritePos = 0;
}

int RxChecksumFails() {
    const std::size_t length = g_rxBuffer[protocol::kOffsetLength];
    // For L of 2 or less nothing is summed and 0 meets the byte at offset L.
    const std::uint8_t sum = length > 2 ? protocol::Checksum(g_rxBuffer, length) : 0;
    return sum != g_rxBuffer[length] ? 1 : 0;
}
