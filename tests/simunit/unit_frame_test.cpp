// The unit's own frame builder and parser, without a line.
#include "device_line.h"
#include "unit_frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using simunit_test::Bytes;
using simunit_test::frame;
using testsupport::buildUnitFrame;
using testsupport::ParsedRun;
using testsupport::UnitFrameParser;

TEST(UnitFrameBuilder, GivesTheKnownFrameBytes) {
    // 04 + 86 = 8A; with payload 9C, 05 + FA + 9C = 0x19B, kept as 9B.
    EXPECT_EQ(buildUnitFrame(0x86, {}), (Bytes{0xA5, 0x5A, 0x04, 0x86, 0x8A, 0xAA}));
    EXPECT_EQ(buildUnitFrame(0xFA, Bytes{0x9C}), (Bytes{0xA5, 0x5A, 0x05, 0xFA, 0x9C, 0x9B, 0xAA}));
    EXPECT_EQ(buildUnitFrame(0x71, Bytes{0x00, 0x00, 0x03, 0xE8}),
              (Bytes{0xA5, 0x5A, 0x08, 0x71, 0x00, 0x00, 0x03, 0xE8, 0x64, 0xAA}));
    // The carry of the sum is dropped.
    EXPECT_EQ(buildUnitFrame(0xFF, Bytes{0xFF, 0x02}),
              (Bytes{0xA5, 0x5A, 0x06, 0xFF, 0xFF, 0x02, 0x06, 0xAA}));
    // A payload of 251 gives L = 255 and 257 bytes; 252 would need L = 256, which the length byte
    // cannot hold, so the builder throws.
    EXPECT_EQ(buildUnitFrame(0x01, Bytes(251, 0x01)).size(), 257u);
    EXPECT_THROW(buildUnitFrame(0x01, Bytes(252, 0x01)), std::invalid_argument);
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Feeds `stream` in chunks of `chunk` bytes (0: all at once) and returns every run found.
std::vector<ParsedRun> parseInChunks(const Bytes& stream, std::size_t chunk) {
    UnitFrameParser parser;
    std::vector<ParsedRun> runs;
    // With chunk 0 the step is the whole stream, and one feed takes it all.
    const std::size_t step = chunk == 0 ? stream.size() : chunk;
    for (std::size_t at = 0; at < stream.size(); at += step) {
        const std::size_t size = std::min(step, stream.size() - at);
        for (ParsedRun& run : parser.feed({stream.data() + at, size})) {
            runs.push_back(std::move(run));
        }
    }
    // Every case ends with a complete frame, so each fed byte must have left in a run, accepted or
    // rejected.
    EXPECT_EQ(parser.pendingSize(), 0u);
    return runs;
}

// The accepted frames in order, and all rejected bytes joined.
struct Outcome {
    std::vector<Bytes> frames;
    Bytes rejected;
};

Outcome outcomeOf(const std::vector<ParsedRun>& runs) {
    Outcome outcome;
    for (const ParsedRun& run : runs) {
        if (run.accepted) {
            outcome.frames.push_back(run.bytes);
        } else {
            outcome.rejected.insert(outcome.rejected.end(), run.bytes.begin(), run.bytes.end());
        }
    }
    return outcome;
}

const Bytes kStatus = frame(0xF1);
const Bytes kRequest = frame(0x99);
const Bytes kLongest = frame(0x42, Bytes(251, 0xA5)); // L = 255, a payload of header bytes

struct ParserCase {
    std::string name;
    Bytes stream;
    std::vector<Bytes> frames;
    Bytes rejected;
};

void PrintTo(const ParserCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitFrameParserCases : public testing::TestWithParam<ParserCase> {};

// Every case must give the same result however the bytes are cut into reads.
TEST_P(UnitFrameParserCases, FindsTheFramesWhereverTheReadsSplitThem) {
    const ParserCase& c = GetParam();
    // 0 feeds all at once, 1 splits every byte, 2 and 5 cut headers and frames across reads, and
    // 64 holds several frames in one read.
    for (std::size_t chunk : {0u, 1u, 2u, 5u, 64u}) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        const Outcome outcome = outcomeOf(parseInChunks(c.stream, chunk));
        EXPECT_EQ(outcome.frames, c.frames);
        EXPECT_EQ(outcome.rejected, c.rejected);
    }
}

Bytes withChecksum(Bytes f, std::uint8_t checksum) {
    f[f.size() - 2] = checksum;
    return f;
}

Bytes withTrailer(Bytes f, std::uint8_t trailer) {
    f.back() = trailer;
    return f;
}

// The right sum for 9C with payload 03 is 05 + 9C + 03 = A4; A5 is one off and is also a header
// byte.
const Bytes kBadSum = withChecksum(frame(0x9C, {3}), 0xA5);
// AB stands where the trailer AA belongs.
const Bytes kBadTrailer = withTrailer(frame(0x9C, {3}), 0xAB);

// In checksum_off_by_one, F6 stands where kStatus has 04 + F1 = F5; length_below_four rejects all
// ten bytes of two frames with L of 2 and 3; false_start_over_frames has an L of 12 that would
// span kStatus and part of kRequest, yet only its three bytes are rejected.
INSTANTIATE_TEST_SUITE_P(
    Streams, UnitFrameParserCases,
    testing::Values(
        ParserCase{"two_frames", concat({kRequest, kStatus}), {kRequest, kStatus}, {}},
        ParserCase{"noise_before",
                   concat({{0x00, 0x13, 0xA5, 0x00, 0x5A, 0xAA}, kRequest}),
                   {kRequest},
                   {0x00, 0x13, 0xA5, 0x00, 0x5A, 0xAA}},
        ParserCase{"doubled_first_header", concat({{0xA5}, kStatus}), {kStatus}, {0xA5}},
        ParserCase{"bad_checksum", concat({kBadSum, kStatus}), {kStatus}, kBadSum},
        ParserCase{"checksum_off_by_one",
                   concat({withChecksum(kStatus, 0xF6), kStatus}),
                   {kStatus},
                   withChecksum(kStatus, 0xF6)},
        ParserCase{"bad_trailer", concat({kBadTrailer, kRequest}), {kRequest}, kBadTrailer},
        ParserCase{"length_below_four",
                   concat({{0xA5, 0x5A, 0x02, 0xAA, 0xA5, 0x5A, 0x03, 0x03, 0x03, 0xAA}, kStatus}),
                   {kStatus},
                   {0xA5, 0x5A, 0x02, 0xAA, 0xA5, 0x5A, 0x03, 0x03, 0x03, 0xAA}},
        // A false start whose length covers the real frames must not swallow them.
        ParserCase{"false_start_over_frames",
                   concat({{0xA5, 0x5A, 0x0C}, kStatus, kRequest}),
                   {kStatus, kRequest},
                   {0xA5, 0x5A, 0x0C}},
        ParserCase{"longest_frame", concat({kLongest, kStatus}), {kLongest, kStatus}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(UnitFrameParser, HoldsBackAPossibleStartOnly) {
    UnitFrameParser parser;
    // 01 and 02 cannot start a frame and are rejected at once; A5 5A 04 could, so those three
    // bytes are held.
    const auto runs = parser.feed(Bytes{0x01, 0x02, 0xA5, 0x5A, 0x04});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].accepted);
    EXPECT_EQ(runs[0].bytes, (Bytes{0x01, 0x02}));
    EXPECT_EQ(parser.pendingSize(), 3u);
    // F1 F5 AA complete the status frame, as 04 + F1 = F5.
    const auto rest = parser.feed(Bytes{0xF1, 0xF5, 0xAA});
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_TRUE(rest[0].accepted);
    EXPECT_EQ(rest[0].bytes, kStatus);
}

} // namespace
