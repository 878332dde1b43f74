/*
 * Gives the simulated unit its own framing: names and hex text for log lines, the checksum, frame
 * building and an incremental parser. The parser keeps two buffers: pending_ holds received bytes
 * not yet settled, and rejected_ gathers bytes that belong to no frame. feed appends the new
 * bytes, scans pending_ for each 0xA5 and lets examine judge the candidate there. It then emits
 * rejected runs and good frames in stream order, keeping an unfinished candidate for the next
 * call.
 */
#include "unit_frame.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace testsupport {

namespace {

struct CodeName {
    std::uint8_t code;
    const char* name;
};

// Only the codes the unit receives are listed; a reply code that shares its value with a read
// request, such as 0x70, gets the request's name.
constexpr CodeName kRequestNames[] = {
    {unitcode::kReadMaxDistance, "Read Max Distance"},
    {unitcode::kReadInstall, "Read Install Setting"},
    {unitcode::kReadGains, "Read Gains"},
    {unitcode::kReadSwitch, "Read Switch"},
    {unitcode::kReadCopterParameter, "Read Copter Parameter"},
    {unitcode::kReadFrameType, "Read Copter Type"},
    {unitcode::kReadGimbal, "Read Copter Pantilt Parameter"},
    {unitcode::kReadLinkMode, "Read Link Mode"},
    {unitcode::kReadRadiusSpeed, "Read Circling Radius and Cruising Speed"},
    {unitcode::kReadReverse, "Read Reverse Setting"},
    {unitcode::kReadMix, "Read Mix Setting"},
    {unitcode::kSetMaxDistance, "Max Distance"},
    {unitcode::kGyroInit, "Gyro Init"},
    {unitcode::kSetInstall, "Install Setting"},
    {unitcode::kSave, "Save Setting"},
    {unitcode::kRecordNeutral, "Record Neutral Attitude"},
    {unitcode::kSetAilGain, "AIL Gain"},
    {unitcode::kSetEleGain, "ELE Gain"},
    {unitcode::kSetThrGain, "THR Gain"},
    {unitcode::kSetRudGain, "RUD Gain"},
    {unitcode::kSetSwitch, "Switch"},
    {unitcode::kSetCopterParameter, "Copter Parameter"},
    {unitcode::kSetFrameType, "Copter Type"},
    {unitcode::kSetGimbal, "Copter Pantilt Parameter"},
    {unitcode::kSetCruisingSpeed, "Cruising Speed"},
    {unitcode::kSetCirclingRadius, "Circling Radius"},
    {unitcode::kSetLinkMode, "Link Mode"},
    {unitcode::kSetReverse, "Reverse Setting"},
    {unitcode::kSetMix, "Mix Setting"},
};

} // namespace

const char* unitRequestName(std::uint8_t code) {
    for (const CodeName& entry : kRequestNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "unknown";
}

// Each byte takes three characters, two digits and a space, and digits has room for the
// terminating NUL; the last space is dropped, so {A5, 5A} gives "A5 5A" and an empty span gives
// "".
std::string hexBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    char digits[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        text += digits;
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

// Reads the length L from byte 2 and adds bytes 2 to L - 1 modulo 256, that is the length, code
// and payload; for A5 5A 04 F1 that is 0x04 + 0xF1 = 0xF5. The span must hold at least L bytes.
std::uint8_t unitChecksum(std::span<const std::uint8_t> frame) {
    const std::size_t length = frame[2];
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < length; ++i) {
        sum = static_cast<std::uint8_t>(sum + frame[i]);
    }
    return sum;
}

// The checksum is taken while the vector holds exactly L bytes, then the trailer follows, for L +
// 2 bytes in all; code F1 with no payload gives A5 5A 04 F1 F5 AA.
std::vector<std::uint8_t> buildUnitFrame(std::uint8_t code, std::span<const std::uint8_t> payload) {
    const std::size_t length = kUnitMinLength + payload.size();
    if (length > kUnitMaxLength) {
        throw std::invalid_argument("payload too long for one frame");
    }
    std::vector<std::uint8_t> frame = {kUnitHeader1, kUnitHeader2,
                                       static_cast<std::uint8_t>(length), code};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(unitChecksum(frame));
    frame.push_back(kUnitTrailer);
    return frame;
}

// Expects pending_[start] to be 0xA5. It rejects as soon as the bytes allow: a wrong second byte
// after two bytes, a length below 4 after three. Only once these checks pass does it wait for all
// L + 2 bytes.
UnitFrameParser::Candidate UnitFrameParser::examine(std::size_t start) const {
    const std::size_t available = pending_.size() - start;
    if (available < 2) {
        return Candidate::NeedMore;
    }
    if (pending_[start + 1] != kUnitHeader2) {
        return Candidate::Bad;
    }
    if (available < 3) {
        return Candidate::NeedMore;
    }
    const std::size_t length = pending_[start + 2];
    if (length < kUnitMinLength) {
        return Candidate::Bad;
    }
    if (available < length + 2) {
        return Candidate::NeedMore;
    }
    const std::span<const std::uint8_t> frame(pending_.data() + start, length + 2);
    const bool good = frame[length + 1] == kUnitTrailer && frame[length] == unitChecksum(frame);
    return good ? Candidate::Good : Candidate::Bad;
}

void UnitFrameParser::flushRejected(std::vector<ParsedRun>& out) {
    if (!rejected_.empty()) {
        out.push_back({false, std::move(rejected_)});
        // A moved-from vector is in an unspecified state, so clear leaves rejected_ empty for the
        // next run.
        rejected_.clear();
    }
}

std::vector<ParsedRun> UnitFrameParser::feed(std::span<const std::uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::vector<ParsedRun> out;
    std::size_t pos = 0;
    while (pos < pending_.size()) {
        const auto start = std::find(pending_.begin() + static_cast<std::ptrdiff_t>(pos),
                                     pending_.end(), kUnitHeader1);
        const auto startPos = static_cast<std::size_t>(start - pending_.begin());
        rejected_.insert(rejected_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(pos),
                         start);
        pos = startPos;
        if (start == pending_.end()) {
            break;
        }
        const Candidate candidate = examine(pos);
        if (candidate == Candidate::NeedMore) {
            // pos stays at the candidate's 0xA5, so the erase below keeps it and what follows for
            // the next feed; feeding 00 A5 returns the run {00} and leaves pendingSize at 1.
            break;
        }
        if (candidate == Candidate::Bad) {
            rejected_.push_back(kUnitHeader1);
            ++pos;
            continue;
        }
        const std::size_t size = pending_[pos + 2] + 2u;
        // Noise before the frame is emitted first, keeping the runs in stream order.
        flushRejected(out);
        out.push_back({true, {start, start + static_cast<std::ptrdiff_t>(size)}});
        pos += size;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pos));
    // Rejected bytes are reported at the end of every call rather than held, so noise split across
    // calls can come out as several runs.
    flushRejected(out);
    return out;
}

} // namespace testsupport
