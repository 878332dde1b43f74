/*
 * Drives the byte-at-a-time receiver through a RecordingHost and compares the frames it hands on
 * with the frames expected. Frames are built with protocol::BuildFrame, then joined or corrupted.
 * They are fed in one call, in three pieces cut at many places, or split as a port that is closed
 * and reopened would split them. The receiver keeps its state in globals, so every test or loop
 * pass resets it first. One test checks the checksum test alone on a buffer filled by hand.
 */
#include "recording_host.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fills a buffer of the largest frame size, then trims it to the count BuildFrame returns, so the
// frame carries no trailing zeros.
Bytes Frame(std::uint8_t code, const Bytes& payload = {}) {
    Bytes out(protocol::kMaxFrameSize);
    out.resize(protocol::BuildFrame(out, code, payload));
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// The hex beside kAck fits a checksum that is the low byte of the length, code and payload bytes
// added together: 05 + FA + 9C = 19B, giving 9B.
const Bytes kStatus = Frame(protocol::kStatus1);          // A5 5A 04 F1 F5 AA
const Bytes kStatus2 = Frame(protocol::kStatus2);         // A5 5A 04 F2 F6 AA
const Bytes kAck = Frame(protocol::kAcknowledge, {0x9C}); // A5 5A 05 FA 9C 9B AA
const Bytes kLargest = Frame(0x42, Bytes(251, 0x7E));     // L = 255, 257 bytes
const Bytes kParams = Frame(protocol::kReplyCopterParameter, Bytes(17, 0xA5));

struct ReceiveCase {
    std::string name;
    Bytes input;
    std::vector<Bytes> dispatched;
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const ReceiveCase& c, std::ostream* os) {
    *os << c.name;
}

class Receiver : public testing::TestWithParam<ReceiveCase> {
protected:
    void SetUp() override { ResetReceiverState(); }
};

// Besides the frames, the machine must end waiting for a header, so no case may leave a frame half
// read.
TEST_P(Receiver, DispatchesExactlyTheGoodFrames) {
    RecordingHost host;
    host.feed(GetParam().input);
    EXPECT_EQ(host.frames, GetParam().dispatched);
    EXPECT_EQ(g_rxState, 0);
}

Bytes WithBadChecksum(Bytes frame) {
    // The checksum is the byte before the trailer, and the cast wraps FF to 00, so the byte always
    // changes.
    frame[frame.size() - 2] = static_cast<std::uint8_t>(frame[frame.size() - 2] + 1);
    return frame;
}

Bytes WithBadTrailer(Bytes frame) {
    frame.back() = 0xAB;
    return frame;
}

// In SecondA5DoesNotStartAFrame the bytes after the second A5 form a good frame, yet only the
// trailing kStatus is expected. In PayloadFullOfHeaderBytes the 17 A5 bytes are read as payload,
// because the length byte already counts them.
INSTANTIATE_TEST_SUITE_P(
    ByteSequences, Receiver,
    testing::Values(
        ReceiveCase{"OneFrame", kAck, {kAck}},
        ReceiveCase{"TwoFramesInOneRead", Join({kStatus, kAck}), {kStatus, kAck}},
        ReceiveCase{"NoiseBeforeTheHeader", Join({{0x00, 0x5A, 0xAA, 0x13}, kAck}), {kAck}},
        ReceiveCase{"SecondA5DoesNotStartAFrame",
                    Join({{0xA5, 0xA5, 0x5A, 0x04, 0xF1, 0xF5, 0xAA}, kStatus}),
                    {kStatus}},
        ReceiveCase{"LengthTwoAlwaysFails", Join({{0xA5, 0x5A, 0x02, 0xAA}, kStatus}), {kStatus}},
        ReceiveCase{"LengthThreeWithChecksumThree",
                    {0xA5, 0x5A, 0x03, 0x03, 0xAA},
                    {{0xA5, 0x5A, 0x03, 0x03, 0xAA}}},
        ReceiveCase{"ChecksumOffByOne", Join({WithBadChecksum(kAck), kStatus}), {kStatus}},
        ReceiveCase{"TrailerNotAA", Join({WithBadTrailer(kAck), kStatus}), {kStatus}},
        ReceiveCase{"LargestLength", Join({kLargest, kStatus}), {kLargest, kStatus}},
        ReceiveCase{"PayloadFullOfHeaderBytes", kParams, {kParams}},
        ReceiveCase{"LengthZeroThenAGoodFrame", Join({{0xA5, 0x5A, 0x00}, kStatus}), {kStatus}},
        ReceiveCase{"LengthOneThenAGoodFrame", Join({{0xA5, 0x5A, 0x01}, kStatus}), {kStatus}},
        ReceiveCase{"LengthZeroRightBeforeTheHeader",
                    Join({{0xA5, 0x5A, 0x00, 0xA5, 0x5A, 0x01}, kAck}),
                    {kAck}}),
    [](const testing::TestParamInfo<ReceiveCase>& info) { return info.param.name; });

class ReceiverSplits : public testing::Test {
protected:
    void SetUp() override { ResetReceiverState(); }
};

TEST_F(ReceiverSplits, FrameSplitAnywhereIsDispatchedOnce) {
    const Bytes input = Join({kAck, kParams});
    for (std::size_t cut1 = 0; cut1 <= input.size(); ++cut1) {
        for (std::size_t cut2 = cut1; cut2 <= input.size(); cut2 += 3) {
            // Each pass resets the globals, or the receiver's state would carry over from the last
            // pass's bytes.
            ResetReceiverState();
            RecordingHost host;
            host.feed(Bytes(input.begin(), input.begin() + cut1));
            host.feed(Bytes(input.begin() + cut1, input.begin() + cut2));
            host.feed(Bytes(input.begin() + cut2, input.end()));
            ASSERT_EQ(host.frames, (std::vector<Bytes>{kAck, kParams})) << cut1 << "/" << cut2;
        }
    }
}

TEST_F(ReceiverSplits, FrameCutByCloseAndOpenIsLostAndLaterFramesArrive) {
    RecordingHost host;
    host.feed({0xA5, 0x5A, 0x08, 0x70}); // the port closes here
    // After the next open the first bytes are taken as the rest of the old frame.
    // The six bytes of the status frame end the old one, whose checksum then fails.
    host.feed(Join({kStatus, kStatus2, kAck}));
    EXPECT_EQ(host.frames, (std::vector<Bytes>{kStatus2, kAck}));
}

// Writes straight into g_rxBuffer, so RxChecksumFails is checked without the state machine; byte 5
// is kAck's checksum, and flipping its low bit turns 9B into 9A.
TEST_F(ReceiverSplits, ChecksumTestReadsTheLengthFromTheBuffer) {
    const Bytes frame = kAck;
    std::copy(frame.begin(), frame.end(), g_rxBuffer);
    EXPECT_EQ(RxChecksumFails(), 0);
    g_rxBuffer[5] ^= 0x01;
    EXPECT_EQ(RxChecksumFails(), 1);
    // Only the first four bytes are replaced, leaving kAck's tail behind them, yet a length of 2
    // is still a failure.
    const Bytes lengthTwo = {0xA5, 0x5A, 0x02, 0xAA};
    std::copy(lengthTwo.begin(), lengthTwo.end(), g_rxBuffer);
    EXPECT_EQ(RxChecksumFails(), 1);
}

} // namespace
