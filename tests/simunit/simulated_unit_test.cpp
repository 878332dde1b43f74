// The simulated unit driven through the device side of its pseudo-terminal, as the tool
// would drive it.
#include "device_line.h"
#include "pty_pair.h"
#include "simulated_unit.h"

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using simunit_test::Bytes;
using simunit_test::DeviceLine;
using simunit_test::frame;
using testsupport::Pty;
using testsupport::SimulatedUnit;
using testsupport::UnitOptions;
using testsupport::UnitSettings;
using testsupport::UnitStore;
using Clock = std::chrono::steady_clock;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// repeat(frame(0xF2), 5) gives the 30 bytes of five back-to-back status frames.
Bytes repeat(const Bytes& bytes, std::size_t times) {
    Bytes all;
    for (std::size_t i = 0; i < times; ++i) {
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

// A store in which every value differs from the factory settings and from its neighbours.
UnitSettings distinctSettings() {
    UnitSettings s;
    // 100000 is 0x0186A0, so the max_distance reply carries 00 01 86 A0, four bytes, high byte
    // first.
    s.maxDistance = 100000;
    s.installDirection = 3;
    s.gains = {.aileron = 11, .elevator = 22, .throttle = 33, .rudder = 44};
    // The switch reply gives these three bytes back as they are.
    s.switchModes = {0x01, 0x02, 0xFF};
    auto& c = s.copter;
    // The copter reply lists these in another order: roll, pitch and yaw gain and aux (1 2 5 6 9
    // 10), then pitch P and I (7 8), roll P and I (3 4), yaw P and I, vertical and nav.
    c.rollRcGain = 1, c.rollAux = 2, c.rollP = 3, c.rollI = 4;
    c.pitchRcGain = 5, c.pitchAux = 6, c.pitchP = 7, c.pitchI = 8;
    c.yawRcGain = 9, c.yawAux = 10, c.yawP = 11, c.yawI = 12;
    c.verticalP = 13, c.verticalI = 14, c.verticalAux = 15, c.navP = 16, c.navI = 17;
    s.frameType = 4;
    s.gimbal.rollReverse = 0;
    s.gimbal.pitchReverse = 1;
    // Gains 50 and 60 and neutrals 1500 and 1520 appear in the gimbal reply as 32 3C and 05 DC 05
    // F0.
    s.gimbal.rollGain = 50;
    s.gimbal.pitchGain = 60;
    s.gimbal.rollNeutral = 1500;
    s.gimbal.pitchNeutral = 1520;
    s.linkMode = 1;
    // The radius_speed reply puts the speed byte first, 0A, then the radius in four bytes, 00 00
    // 01 F4.
    s.circlingRadius = 500;
    s.cruisingSpeed = 10;
    // With only the elevator flag set, the reverse reply carries 02.
    s.reverse.elevator = true;
    s.wingMixing = 0x02;
    return s;
}

class UnitOnPty : public testing::Test {
protected:
    // The request goes out whole, then up to answerSize bytes are read within the default five
    // seconds; a missing or short answer comes back shorter, and the comparison shows it.
    Bytes exchange(const Bytes& request, std::size_t answerSize) {
        device.write(request);
        return device.read(answerSize);
    }

    // Declared in this order so the pty exists before the unit and the device use it, and the
    // device side is closed first on destruction.
    Pty pty;
    SimulatedUnit unit{pty};
    DeviceLine device{pty.devicePath()};
};

struct ReplyCase {
    std::string name;
    std::uint8_t request;
    Bytes reply;
};

// Lets gtest print a case by its name instead of its fields.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadRequest : public UnitOnPty, public testing::WithParamInterface<ReplyCase> {};

TEST_P(ReadRequest, IsAnsweredInItsReplyLayout) {
    const ReplyCase& c = GetParam();
    // Every request reads from the same distinct store, so a reply taken from the wrong field
    // shows as a wrong value.
    unit.setWorking(distinctSettings());
    // Requests carry no payload; the expected reply's size sets how many bytes to wait for.
    EXPECT_EQ(exchange(frame(c.request), c.reply.size()), c.reply);
}

// Some groups answer under the request code plus one (0x84 gives 0x85), others under the request's
// own code (0x70, 0x99, 0x9B, 0x9D).
INSTANTIATE_TEST_SUITE_P(
    EveryGroup, ReadRequest,
    testing::Values(
        ReplyCase{"max_distance", 0x70, frame(0x70, {0x00, 0x01, 0x86, 0xA0})},
        ReplyCase{"install", 0x84, frame(0x85, {0x03})},
        ReplyCase{"gains", 0x94, frame(0x95, {11, 22, 33, 44})},
        ReplyCase{"switch", 0x96, frame(0x97, {0x01, 0x02, 0xFF})},
        ReplyCase{"copter_parameters", 0x99,
                  frame(0x99, {1, 2, 5, 6, 9, 10, 7, 8, 3, 4, 11, 12, 13, 14, 15, 16, 17})},
        ReplyCase{"frame_type", 0x9B, frame(0x9B, {0x04})},
        ReplyCase{"gimbal", 0x9D, frame(0x9D, {0x00, 0x01, 0x32, 0x3C, 0x05, 0xDC, 0x05, 0xF0})},
        ReplyCase{"link_mode", 0xB6, frame(0xB7, {0x01})},
        ReplyCase{"radius_speed", 0xBA, frame(0xBB, {0x0A, 0x00, 0x00, 0x01, 0xF4})},
        ReplyCase{"reverse", 0xDA, frame(0xDB, {0x02})},
        ReplyCase{"mix", 0xDC, frame(0xDD, {0x02})}),
    [](const auto& info) { return info.param.name; });

struct CommandCase {
    std::string name;
    Bytes command;
    // Edits a copy of the store into what the command must leave behind.
    void (*expect)(UnitStore&);
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class Command : public UnitOnPty, public testing::WithParamInterface<CommandCase> {};

// The counters are compared too, so a command that triggers an action rather than setting a value
// is still seen.
bool sameStore(const UnitStore& a, const UnitStore& b) {
    return a.working == b.working && a.saved == b.saved && a.gyroInits == b.gyroInits &&
           a.neutralRecords == b.neutralRecords && a.saves == b.saves;
}

TEST_P(Command, IsAcknowledgedAndApplied) {
    const CommandCase& c = GetParam();
    // Working and saved differ from the start, so a save that copies one into the other changes
    // the store.
    const UnitStore before{distinctSettings(), UnitSettings{}};
    UnitStore expected = before;
    c.expect(expected);
    // A case whose expect left the store unchanged would pass without testing anything; this
    // rejects it.
    ASSERT_FALSE(sameStore(expected, before)) << "the case must change the store";
    unit.setWorking(before.working);
    unit.setSaved(before.saved);

    // Every command is acknowledged by a 7-byte frame of code 0xFA carrying the command's code,
    // byte 3 of the command; for save that is A5 5A 05 FA 86 85 AA, as 05 + FA + 86 = 0x185.
    EXPECT_EQ(exchange(c.command, 7), frame(0xFA, {c.command[3]}));
    // Built in UnitStore's field order: working, saved, then the gyro, neutral and save counts.
    const UnitStore after{unit.working(), unit.saved(), unit.gyroInitCount(),
                          unit.neutralRecordCount(), unit.saveCount()};
    EXPECT_TRUE(sameStore(after, expected));
}

// Some frames are spelled out byte by byte so their sums are checked apart from frame(): the
// distance 1000 is 00 00 03 E8, and 08 + 71 + 03 + E8 = 0x164 keeps 64; the gimbal frame repeats
// the stored gimbal except for a pitch neutral of 05 DC, 1500; the radius 100 goes as two bytes,
// 00 64, though the radius_speed reply gives it four.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, Command,
    testing::Values(
        CommandCase{"max_distance",
                    {0xA5, 0x5A, 0x08, 0x71, 0x00, 0x00, 0x03, 0xE8, 0x64, 0xAA},
                    [](UnitStore& s) { s.working.maxDistance = 1000; }},
        CommandCase{"gyro_init", frame(0x82), [](UnitStore& s) { s.gyroInits = 1; }},
        CommandCase{"install", frame(0x83, {0x00}),
                    [](UnitStore& s) { s.working.installDirection = 0; }},
        CommandCase{"save",
                    {0xA5, 0x5A, 0x04, 0x86, 0x8A, 0xAA},
                    [](UnitStore& s) {
                        // Saving copies working into saved and leaves working as it was.
                        s.saved = s.working;
                        s.saves = 1;
                    }},
        CommandCase{"record_neutral", frame(0x88), [](UnitStore& s) { s.neutralRecords = 1; }},
        CommandCase{"ail_gain", frame(0x8F, {77}),
                    [](UnitStore& s) { s.working.gains.aileron = 77; }},
        CommandCase{"ele_gain", frame(0x91, {78}),
                    [](UnitStore& s) { s.working.gains.elevator = 78; }},
        CommandCase{"thr_gain", frame(0x92, {79}),
                    [](UnitStore& s) { s.working.gains.throttle = 79; }},
        CommandCase{"rud_gain", frame(0x93, {80}),
                    [](UnitStore& s) { s.working.gains.rudder = 80; }},
        CommandCase{"switch",
                    {0xA5, 0x5A, 0x07, 0x98, 0x00, 0x03, 0xFF, 0xA1, 0xAA},
                    [](UnitStore& s) {
                        // The frame carries 00 03 FF; 07 + 98 + 03 + FF = 0x1A1 keeps A1.
                        s.working.switchModes = {0x00, 0x03, 0xFF};
                    }},
        CommandCase{
            "copter_parameters",
            frame(0x9A, {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37}),
            [](UnitStore& s) {
                // The command takes its 17 values in this declaration order, unlike the read
                // reply.
                auto& c = s.working.copter;
                c.rollRcGain = 21, c.rollAux = 22, c.rollP = 23, c.rollI = 24;
                c.pitchRcGain = 25, c.pitchAux = 26, c.pitchP = 27, c.pitchI = 28;
                c.yawRcGain = 29, c.yawAux = 30, c.yawP = 31, c.yawI = 32;
                c.verticalP = 33, c.verticalI = 34, c.verticalAux = 35;
                c.navP = 36, c.navI = 37;
            }},
        CommandCase{"frame_type",
                    {0xA5, 0x5A, 0x05, 0x9C, 0x03, 0xA4, 0xAA},
                    [](UnitStore& s) { s.working.frameType = 3; }},
        CommandCase{
            "gimbal",
            {0xA5, 0x5A, 0x0C, 0x9E, 0x00, 0x01, 0x32, 0x3C, 0x05, 0xDC, 0x05, 0xDC, 0xDB, 0xAA},
            [](UnitStore& s) { s.working.gimbal.pitchNeutral = 1500; }},
        CommandCase{"cruising_speed", frame(0xB0, {28}),
                    [](UnitStore& s) { s.working.cruisingSpeed = 28; }},
        CommandCase{"circling_radius",
                    {0xA5, 0x5A, 0x06, 0xB2, 0x00, 0x64, 0x1C, 0xAA},
                    [](UnitStore& s) { s.working.circlingRadius = 100; }},
        CommandCase{"link_mode", frame(0xB8, {0x00}), [](UnitStore& s) { s.working.linkMode = 0; }},
        // Each flag is bit 4 of its byte: an unshifted 1 for the elevator means "normal".
        CommandCase{"reverse", frame(0xD0, {0x10, 0x01, 0x00, 0x10}),
                    [](UnitStore& s) { s.working.reverse = {.aileron = true, .rudder = true}; }},
        CommandCase{"mix",
                    {0xA5, 0x5A, 0x05, 0xD1, 0x81, 0x57, 0xAA},
                    [](UnitStore& s) { s.working.wingMixing = 0x81; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(UnitOnPty, CopterParametersAreReadBackInTheReplyOrder) {
    const Bytes values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    // The acknowledgement is read first, so the next read sees only the reply.
    ASSERT_EQ(exchange(frame(0x9A, values), 7), frame(0xFA, {0x9A}));
    // 23 bytes: L = 4 + 17 = 21, plus checksum and trailer.
    EXPECT_EQ(exchange(frame(0x99), 23),
              frame(0x99, {1, 2, 5, 6, 9, 10, 7, 8, 3, 4, 11, 12, 13, 14, 15, 16, 17}));
}

TEST_F(UnitOnPty, UnknownCodesAndShortCommandsAreRecordedButNotAnswered) {
    // A payload of 251 makes L = 255, the largest the length byte holds; it is written in two
    // pieces, 100 bytes and then 157, so the unit must join reads.
    const Bytes longest = frame(0x42, Bytes(251, 0x07));
    device.write(Bytes(longest.begin(), longest.begin() + 100));
    device.write(Bytes(longest.begin() + 100, longest.end()));
    device.write(frame(0x71, {0x00, 0x01})); // two bytes short of a distance
    device.write(frame(0x84));
    // The reply to the last is the first thing the unit sends.
    EXPECT_EQ(device.read(7), frame(0x85, {0x02}));
    const auto received = unit.received();
    // Three frames: the unknown code, the short distance and the install request.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].bytes, longest);
    EXPECT_EQ(received[1].code(), 0x71);
    // Neither the unknown code nor the short distance changed the working settings.
    EXPECT_EQ(unit.working(), UnitSettings{});
}

TEST_F(UnitOnPty, SilentUnitRecordsButActsOnNothing) {
    unit.setOptions({.silent = true});
    // A type read and a type set to 5, neither of which may be answered or applied.
    device.write(frame(0x9B));
    device.write(frame(0x9C, {0x05}));
    // Waits until the second frame is recorded, so the options change only after the unit has seen
    // both.
    ASSERT_TRUE(unit.waitForCode(0x9C, 5s).has_value());
    unit.setOptions({});
    // Had the silent unit answered, those answers would come first; the type is unchanged.
    EXPECT_EQ(exchange(frame(0x9B), 7), frame(0x9B, {0x01}));
    // Three frames received, and the only frame sent is the reply to the read after silence was
    // lifted.
    EXPECT_EQ(unit.receivedCount(), 3u);
    EXPECT_EQ(unit.framesSent(), 1u);
}

TEST_F(UnitOnPty, CorruptionOptionsSpoilTheAnswers) {
    unit.setOptions({.corruptChecksum = true});
    Bytes badSum = frame(0x85, {0x02});
    // Byte 5 is the checksum: 05 + 85 + 02 = 8C, expected here as 8D.
    ++badSum[5];
    EXPECT_EQ(exchange(frame(0x84), 7), badSum);

    // The new options leave corruptChecksum unset, so only the trailer is spoiled.
    unit.setOptions({.corruptTrailer = true});
    Bytes badTrailer = frame(0xFA, {0x86});
    // Byte 6 is the trailer of the 7-byte acknowledgement.
    badTrailer[6] = 0x55;
    EXPECT_EQ(exchange(frame(0x86), 7), badTrailer);
}

TEST_F(UnitOnPty, PiecesAndNoiseKeepTheFrameBytesInOrder) {
    // The noise holds a lone 5A and a lone AA, bytes a reader could mistake for frame edges.
    const Bytes noise = {0x00, 0x5A, 0xAA, 0xFF, 0x13};
    // Each answer goes out two bytes at a time, 1 ms apart, with the noise in front of it.
    unit.setOptions({.pieceSize = 2, .piecePause = 1ms, .noise = noise});
    device.write(concat({frame(0x84), frame(0x9C, {0x03})}));
    const Bytes expected = concat({noise, frame(0x85, {0x02}), noise, frame(0xFA, {0x9C})});
    EXPECT_EQ(device.read(expected.size()), expected);
    // Both answers count as frames sent; the noise does not.
    EXPECT_TRUE(unit.waitForFramesSent(2, 5s));
}

TEST_F(UnitOnPty, RepliesCanBeLongerThanTheirLayout) {
    unit.setOptions({.replyPadding = 3});
    // Three zero bytes follow the payload: L grows from 5 to 8, and the 7-byte frame becomes 10,
    // for a read reply and an acknowledgement alike.
    EXPECT_EQ(exchange(frame(0x84), 10), frame(0x85, {0x02, 0, 0, 0}));
    EXPECT_EQ(exchange(frame(0x86), 10), frame(0xFA, {0x86, 0, 0, 0}));
}

TEST_F(UnitOnPty, AnswerDelayHoldsTheAnswerBack) {
    unit.setOptions({.answerDelay = 150ms});
    const auto sentAt = Clock::now();
    EXPECT_EQ(exchange(frame(0x84), 7), frame(0x85, {0x02}));
    // Measured from before the request was written, so the delay is a lower bound on the round
    // trip.
    EXPECT_GE(Clock::now() - sentAt, 150ms);
}

TEST_F(UnitOnPty, StatusScheduleSendsTheGivenNumberOfFrames) {
    const auto startedAt = Clock::now();
    // Six bytes a frame, so five frames are 30 bytes, the first no sooner than 50 ms after start.
    unit.startStatus({.code = 0xF2, .start = 50ms, .period = 5ms, .count = 5});
    EXPECT_EQ(device.read(30), repeat(frame(0xF2), 5));
    EXPECT_GE(Clock::now() - startedAt, 50ms);
    // Waits for the unit's count to reach five before checking that it stops there.
    ASSERT_TRUE(unit.waitForFramesSent(5, 5s));
    // A sixth status frame would come before the reply.
    EXPECT_EQ(exchange(frame(0x84), 7), frame(0x85, {0x02}));
    EXPECT_EQ(unit.statusFramesSent(), 5u);
}

TEST_F(UnitOnPty, BackToBackStatusFramesWaitForRoomOnTheLine) {
    // 3000 frames of 6 bytes are 18000 bytes; every one must arrive, in order, as the reader
    // drains the pty.
    constexpr std::size_t kCount = 3000; // several times what the pty buffers
    unit.startStatus({.code = 0xF3, .period = 0ms, .count = kCount});
    const Bytes expected = repeat(frame(0xF3), kCount);
    EXPECT_EQ(device.read(expected.size()), expected);
    EXPECT_TRUE(unit.waitForFramesSent(kCount, 5s));
}

TEST_F(UnitOnPty, ALineRateHoldsBackToBackFramesToThatRate) {
    constexpr std::size_t kCount = 40;
    unit.setOptions({.lineRate = 9600}); // 960 bytes a second
    const auto startedAt = Clock::now();
    unit.startStatus({.code = 0xF1, .period = 0ms, .count = kCount});
    const Bytes expected = repeat(frame(0xF1), kCount);
    EXPECT_EQ(device.read(expected.size()), expected);
    // The last frame can start only once the others have crossed the line.
    const auto lineTime = std::chrono::microseconds(10'000'000 / 9600) * 6 * (kCount - 1);
    EXPECT_GE(Clock::now() - startedAt, lineTime);
}

TEST_F(UnitOnPty, StatusUntilStoppedEndsAtStop) {
    // With no code given the status frames are 0xF1, sent until stopped; 18 bytes are the first
    // three.
    unit.startStatus({.period = 2ms});
    EXPECT_EQ(device.read(18), repeat(frame(0xF1), 3));
    unit.stopStatus();
    // Frames sent between the read and the stop are still on the line and come before the reply.
    const std::size_t sent = unit.statusFramesSent();
    ASSERT_GE(sent, 3u);
    device.write(frame(0x84));
    const Bytes expected = concat({repeat(frame(0xF1), sent - 3), frame(0x85, {0x02})});
    EXPECT_EQ(device.read(expected.size()), expected);
    // No status frame was sent after the stop.
    EXPECT_EQ(unit.statusFramesSent(), sent);
}

TEST_F(UnitOnPty, RecordsFramesAndRejectedBytesWithIncreasingTimes) {
    // A byte that is no header, then A5 without its 5A, then another non-header byte: all three
    // must be rejected.
    const Bytes noise = {0x13, 0xA5, 0x00};
    std::vector<Clock::time_point> writtenAt;
    for (std::size_t i = 0; i < 3; ++i) {
        writtenAt.push_back(Clock::now());
        // Only the second write carries noise, in front of its frame.
        device.write(i == 1 ? concat({noise, frame(0x9B)}) : frame(0x9B));
        ASSERT_EQ(device.read(7), frame(0x9B, {0x01}));
    }
    const auto received = unit.received();
    ASSERT_EQ(received.size(), 3u);
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].bytes, frame(0x9B));
        // Each frame is stamped no earlier than its write and later than the frame before.
        EXPECT_GE(received[i].time, writtenAt[i]);
        if (i > 0) {
            EXPECT_GT(received[i].time, received[i - 1].time);
        }
    }
    Bytes rejected;
    for (const auto& run : unit.rejected()) {
        // Rejected bytes are stamped between the second write and the second frame's receipt.
        EXPECT_GE(run.time, writtenAt[1]);
        EXPECT_LE(run.time, received[1].time);
        rejected.insert(rejected.end(), run.bytes.begin(), run.bytes.end());
    }
    EXPECT_EQ(rejected, noise);
}

// Until the tool opens the device nothing holds it, and the master polls as hung up at once.
class UnitOnAnUnopenedLine : public testing::Test {
protected:
    // No DeviceLine is opened here, so the device side is unheld until a test opens it.
    Pty pty;
    SimulatedUnit unit{pty};
};

// CPU time of every thread in the process, the unit's included, as a duration.
std::chrono::nanoseconds processCpuTime() {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

TEST_F(UnitOnAnUnopenedLine, RestsRatherThanSpinsAndHearsTheDeviceOnceOpened) {
    const auto usedBefore = processCpuTime();
    std::this_thread::sleep_for(300ms);
    // The unit runs in this process, so spinning on the hung-up master would show here.
    EXPECT_LT(processCpuTime() - usedBefore, 50ms) << "the unit must rest, not spin";

    DeviceLine device{pty.devicePath()};
    device.write(frame(0x84));
    EXPECT_EQ(device.read(7), frame(0x85, {0x02}));
}

// A real unit's frames are lost while the computer's port is closed; left on the cooked line
// they would reach the next opener, and be echoed back to the unit before that.
TEST_F(UnitOnAnUnopenedLine, FramesSentMeanwhileAreLost) {
    unit.startStatus({.code = 0xF2, .period = 0ms, .count = 3});
    ASSERT_TRUE(unit.waitForFramesSent(3, 5s));
    // Nothing came back on the unit's side: the frames were not echoed.
    EXPECT_TRUE(pty.drain().empty()) << "echoed back to the unit";
    DeviceLine device{pty.devicePath()};
    // None of the three status frames reaches the device once it is opened.
    EXPECT_EQ(device.read(1, 200ms), Bytes{});
    device.write(frame(0x84));
    EXPECT_EQ(device.read(7), frame(0x85, {0x02}));
    // Only the install request reached the unit.
    EXPECT_EQ(unit.receivedCount(), 1u);
}

} // namespace
