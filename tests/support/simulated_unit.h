// A simulated flight-stabiliser unit on the master side of a pseudo-terminal: it answers read
// requests from its settings store, acknowledges and applies commands, sends status frames on
// a schedule and records everything it receives. It runs on a thread of its own.
#pragma once

#include "pty_pair.h"
#include "unit_frame.h"
#include "unit_settings.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace testsupport {

// How the unit behaves on the line. Changes apply to what it sends after them.
struct UnitOptions {
    bool silent = false;                      // record what arrives; apply and answer nothing
    bool corruptChecksum = false;             // answers carry the checksum plus one
    bool corruptTrailer = false;              // answers end in 0x55 instead of 0xAA
    std::size_t pieceSize = 0;                // send each frame in pieces this long; 0: whole
    std::chrono::milliseconds piecePause{2};  // pause between two pieces of one frame
    std::vector<std::uint8_t> noise{};        // bytes sent before every frame
    std::chrono::milliseconds answerDelay{0}; // time from a request to its answer
    std::size_t replyPadding = 0;             // zero bytes added to replies' and acks' payload
    // The line's rate in baud (10 bits a byte): bytes go out no faster than a serial line of
    // that rate would carry them. 0: as fast as the pseudo-terminal takes them.
    std::uint32_t lineRate = 0;
};

// Status frames sent without being asked.
struct StatusSchedule {
    std::uint8_t code = unitcode::kStatus1; // 0xF1, 0xF2 or 0xF3
    std::chrono::milliseconds start{0};     // from the call to the first frame
    std::chrono::milliseconds period{1000}; // between frames; 0: back to back, as fast as
                                            // the line takes them
    std::optional<std::size_t> count{};     // how many; none: until stopped
};

// A good frame as it arrived, whole, with the steady-clock time of the read that completed it.
struct ReceivedFrame {
    std::chrono::steady_clock::time_point time;
    std::vector<std::uint8_t> bytes;
    std::uint8_t code() const { return bytes[kUnitCodeOffset]; }
    std::span<const std::uint8_t> payload() const {
        return std::span(bytes).subspan(kUnitPayloadOffset, bytes.size() - kUnitPayloadOffset - 2);
    }
};

// Received bytes that belong to no good frame.
struct RejectedBytes {
    std::chrono::steady_clock::time_point time;
    std::vector<std::uint8_t> bytes;
};

class SimulatedUnit {
public:
    // Starts the unit on the master side of `pty`, which must outlive it.
    explicit SimulatedUnit(Pty& pty, UnitOptions options = {});
    // Stops the thread and joins it; frames not yet sent are dropped.
    ~SimulatedUnit();
    SimulatedUnit(const SimulatedUnit&) = delete;
    SimulatedUnit& operator=(const SimulatedUnit&) = delete;

    // The current options.
    UnitOptions options() const;
    // Replaces the options.
    void setOptions(UnitOptions options);

    // The working settings, which commands change and replies report.
    UnitSettings working() const;
    // Presets the working settings.
    void setWorking(const UnitSettings& settings);
    // The saved settings, which the save command overwrites with the working ones.
    UnitSettings saved() const;
    // Presets the saved settings.
    void setSaved(const UnitSettings& settings);
    // How many gyro initialisations (0x82) the unit has taken.
    std::size_t gyroInitCount() const;
    // How many neutral-attitude recordings (0x88) the unit has taken.
    std::size_t neutralRecordCount() const;
    // How many saves (0x86) the unit has taken.
    std::size_t saveCount() const;

    // Every good frame received so far, in order.
    std::vector<ReceivedFrame> received() const;
    // How many good frames have been received.
    std::size_t receivedCount() const;
    // Every run of received bytes that belonged to no good frame, in order.
    std::vector<RejectedBytes> rejected() const;
    // Every byte received so far, in order, whether or not it belongs to a good frame: a
    // frame's start still waiting for its rest shows only here.
    std::vector<std::uint8_t> bytesReceived() const;
    // Waits until at least `count` good frames have been received; false at the timeout.
    bool waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits for a frame of `code` at index `from` or later of the record; none at the timeout.
    std::optional<ReceivedFrame> waitForCode(std::uint8_t code, std::chrono::milliseconds timeout,
                                             std::size_t from = 0) const;
    // Calls `listener` on the unit's thread for each good frame after it is recorded; the
    // listener must not call back into the unit.
    void setFrameListener(std::function<void(const ReceivedFrame&)> listener);

    // Starts sending status frames by `schedule`, replacing any schedule running.
    void startStatus(const StatusSchedule& schedule);
    // Stops the status frames; none is sent after this returns, save one already begun.
    void stopStatus();
    // Queues bytes to be sent as they are, without the options, for frames the unit's
    // own logic never produces.
    void send(std::vector<std::uint8_t> bytes);

    // Frames (answers and status frames) written whole to the line so far.
    std::size_t framesSent() const;
    // Status frames written whole so far.
    std::size_t statusFramesSent() const;
    // Waits until at least `count` frames have been written whole; false at the timeout.
    bool waitForFramesSent(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    using Clock = std::chrono::steady_clock;
    enum class Kind { Answer, Status, Raw };

    // Bytes waiting to be written; the pieces of one item go out with no other item between.
    struct Outgoing {
        Kind kind;
        std::vector<std::vector<std::uint8_t>> pieces;
        std::chrono::milliseconds pause;
        Clock::time_point due;
        std::size_t piece = 0;
        std::size_t offset = 0;
        bool started() const { return piece > 0 || offset > 0; }
    };

    struct StatusState {
        StatusSchedule schedule;
        Clock::time_point nextDue;
        std::size_t remaining = 0;
        bool active = false;
    };

    // An eventfd that wakes the unit's poll when another thread changed something.
    class WakeEvent {
    public:
        WakeEvent();
        ~WakeEvent();
        WakeEvent(const WakeEvent&) = delete;
        WakeEvent& operator=(const WakeEvent&) = delete;
        int fd() const { return fd_; }
        void signal() const;
        void clear() const;

    private:
        int fd_;
    };

    void run();
    // How long poll may sleep: until the next frame or piece falls due; none: until woken.
    std::optional<Clock::duration> pollTimeout(Clock::time_point now) const;
    bool lineBusy(Clock::time_point now) const;
    void chargeLine(std::size_t bytes);
    std::vector<ReceivedFrame> receiveAvailable();
    void handleRun(ParsedRun& run, Clock::time_point time, std::vector<ReceivedFrame>& frames);
    void answer(const ReceivedFrame& frame);
    void queueFrame(Kind kind, std::vector<std::uint8_t> frame, Clock::time_point due);
    void queueStatusDue(Clock::time_point now);
    bool statusQueued() const;
    void dropUnstartedStatus();
    std::optional<std::size_t> nextOutgoing() const;
    void writeDue();
    bool writeOne(Outgoing& item);

    const Pty& line_;
    const int master_;
    WakeEvent wake_;
    bool stopping_ = false;
    // Only the unit's thread uses these two.
    bool lineWritable_ = true; // false from a full line until poll reports room
    bool lineDown_ = false;    // the line gave an error; retried after a short rest
    // Nobody holds the device side: nothing can be read until the tool opens it, looked at
    // again after a short rest. What the unit sends meanwhile is lost, as a real unit's bytes
    // are while the computer's port is closed.
    bool deviceClosed_ = false;
    // With a line rate: when the bytes written so far have left the simulated line.
    Clock::time_point lineFreeAt_{};

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    UnitOptions options_;
    UnitStore store_;
    UnitFrameParser parser_;
    std::vector<ReceivedFrame> received_;
    std::vector<RejectedBytes> rejected_;
    std::vector<std::uint8_t> bytesReceived_;
    std::function<void(const ReceivedFrame&)> listener_;
    StatusState status_;
    std::deque<Outgoing> outgoing_;
    std::size_t framesSent_ = 0;
    std::size_t statusFramesSent_ = 0;

    std::thread thread_;
};

} // namespace testsupport
