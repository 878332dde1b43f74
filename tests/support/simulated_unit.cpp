/*
 * Simulates the unit on a thread of its own that loops in run(): it queues the status frames that
 * are due, writes the outgoing items whose time has come to the pseudo-terminal master, then
 * sleeps in ppoll on the master and an eventfd. Other threads change state only under mutex_ and
 * signal the eventfd, so that the loop works out its sleep again; changed_ wakes waiters when
 * frames arrive or finish going out. Bytes read go through the parser; accepted frames are
 * recorded, answered from the settings store, and the answers are queued as items cut into pieces
 * with pauses between them. With a line rate, chargeLine books each byte's time in lineFreeAt_,
 * and lineBusy holds back writes until then.
 */
#include "simulated_unit.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace testsupport {

namespace {

using namespace std::chrono_literals;

// How long the unit rests before it looks again at a line that gave an error or whose device
// side nobody holds (its master then polls as hung up at once, over and over). Short, as the
// tool's open must not wait long for the unit to hear it.
constexpr auto kLineRetry = 5ms;
// Writes in one go before the unit looks at the line for input again.
constexpr int kWritesPerTurn = 256;
// How late a paced line may be served and still catch up with its rate.
constexpr auto kLineCatchUp = 2ms;

// Cuts the bytes into pieces of pieceSize in order, the last one shorter: 10 bytes at size 4 give
// pieces of 4, 4 and 2.
std::vector<std::vector<std::uint8_t>> splitIntoPieces(const std::vector<std::uint8_t>& bytes,
                                                       std::size_t pieceSize) {
    // Size 0 means whole, and so does a size at least the length; an empty input still gives one
    // empty piece, so an item always has a piece to write.
    if (pieceSize == 0 || pieceSize >= bytes.size()) {
        return {bytes};
    }
    std::vector<std::vector<std::uint8_t>> pieces;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        const std::size_t end = std::min(bytes.size(), at + pieceSize);
        pieces.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return pieces;
}

} // namespace

// Starts at count 0 and does not block, so clear() on a counter nobody signalled returns at once
// instead of hanging the loop.
SimulatedUnit::WakeEvent::WakeEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) {
        throw std::runtime_error("eventfd failed");
    }
}

SimulatedUnit::WakeEvent::~WakeEvent() {
    ::close(fd_);
}

// Adds one to the counter, which makes the fd readable and ends the loop's ppoll; several signals
// before a clear give a single wake.
void SimulatedUnit::WakeEvent::signal() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
}

// One read of an eventfd returns the whole count and sets it to zero, so it uses up every signal
// since the last clear.
void SimulatedUnit::WakeEvent::clear() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(fd_, &count, sizeof count);
}

// The thread is started in the body, once every member that run() uses has been built.
SimulatedUnit::SimulatedUnit(Pty& pty, UnitOptions options)
    : line_(pty), master_(pty.master()), options_(std::move(options)) {
    thread_ = std::thread([this] { run(); });
}

SimulatedUnit::~SimulatedUnit() {
    {
        // Set under the lock, since run() checks it while holding the lock.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Needed because the loop may be asleep in ppoll with no timeout at all.
    wake_.signal();
    thread_.join();
}

UnitOptions SimulatedUnit::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

void SimulatedUnit::setOptions(UnitOptions options) {
    std::lock_guard lock(mutex_);
    options_ = std::move(options);
}

UnitSettings SimulatedUnit::working() const {
    std::lock_guard lock(mutex_);
    return store_.working;
}

void SimulatedUnit::setWorking(const UnitSettings& settings) {
    std::lock_guard lock(mutex_);
    store_.working = settings;
}

UnitSettings SimulatedUnit::saved() const {
    std::lock_guard lock(mutex_);
    return store_.saved;
}

void SimulatedUnit::setSaved(const UnitSettings& settings) {
    std::lock_guard lock(mutex_);
    store_.saved = settings;
}

std::size_t SimulatedUnit::gyroInitCount() const {
    std::lock_guard lock(mutex_);
    return store_.gyroInits;
}

std::size_t SimulatedUnit::neutralRecordCount() const {
    std::lock_guard lock(mutex_);
    return store_.neutralRecords;
}

std::size_t SimulatedUnit::saveCount() const {
    std::lock_guard lock(mutex_);
    return store_.saves;
}

// Returns a copy, so the caller can look through it while the unit's thread keeps adding frames.
std::vector<ReceivedFrame> SimulatedUnit::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t SimulatedUnit::receivedCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

std::vector<RejectedBytes> SimulatedUnit::rejected() const {
    std::lock_guard lock(mutex_);
    return rejected_;
}

std::vector<std::uint8_t> SimulatedUnit::bytesReceived() const {
    std::lock_guard lock(mutex_);
    return bytesReceived_;
}

bool SimulatedUnit::waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // receiveAvailable notifies after each batch of reads; the predicate is tried first, so a
    // count already reached returns true at once.
    return changed_.wait_for(lock, timeout, [&] { return received_.size() >= count; });
}

std::optional<ReceivedFrame> SimulatedUnit::waitForCode(std::uint8_t code,
                                                        std::chrono::milliseconds timeout,
                                                        std::size_t from) const {
    std::unique_lock lock(mutex_);
    std::optional<ReceivedFrame> found;
    // `from` is a by-value cursor moved forward inside the predicate, so each wake looks only at
    // frames not yet seen; nothing found by the timeout leaves `found` empty.
    changed_.wait_for(lock, timeout, [&] {
        for (; from < received_.size(); ++from) {
            if (received_[from].code() == code) {
                found = received_[from];
                return true;
            }
        }
        return false;
    });
    return found;
}

void SimulatedUnit::setFrameListener(std::function<void(const ReceivedFrame&)> listener) {
    std::lock_guard lock(mutex_);
    // run() copies the listener before calling it, so a replacement applies from the next batch of
    // frames.
    listener_ = std::move(listener);
}

void SimulatedUnit::startStatus(const StatusSchedule& schedule) {
    {
        std::lock_guard lock(mutex_);
        // Queued status frames not yet begun are dropped, so the old schedule sends nothing more;
        // one already begun finishes, since an item's pieces are never split up.
        dropUnstartedStatus();
        status_.schedule = schedule;
        status_.nextDue = Clock::now() + schedule.start;
        // Example: count 3 gives remaining 3 and active; count 0 leaves the schedule inactive; no
        // count leaves remaining unused.
        status_.remaining = schedule.count.value_or(0);
        status_.active = !schedule.count || *schedule.count > 0;
    }
    wake_.signal();
}

void SimulatedUnit::stopStatus() {
    {
        std::lock_guard lock(mutex_);
        status_.active = false;
        dropUnstartedStatus();
    }
    wake_.signal();
}

void SimulatedUnit::send(std::vector<std::uint8_t> bytes) {
    {
        std::lock_guard lock(mutex_);
        // A single piece, due now, with no noise, no cutting and no pause; a Raw item is never
        // counted in framesSent_.
        outgoing_.push_back({Kind::Raw, {std::move(bytes)}, 0ms, Clock::now()});
    }
    wake_.signal();
}

std::size_t SimulatedUnit::framesSent() const {
    std::lock_guard lock(mutex_);
    return framesSent_;
}

std::size_t SimulatedUnit::statusFramesSent() const {
    std::lock_guard lock(mutex_);
    return statusFramesSent_;
}

bool SimulatedUnit::waitForFramesSent(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return framesSent_ >= count; });
}

// The unit's loop: send what is due, then sleep in poll until the line has bytes or room,
// the next frame falls due, or another thread wakes it.
void SimulatedUnit::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        queueStatusDue(Clock::now());
        writeDue();
        // POLLOUT is asked for only after a write hit a full line while something waits; otherwise
        // a writable master would end every poll at once.
        const bool wantRoom = !lineWritable_ && nextOutgoing().has_value();
        const std::optional<Clock::duration> timeout = pollTimeout(Clock::now());
        // A line that is down or has nobody on the device side is left out of ppoll, since it
        // would report at once over and over; pollTimeout gives kLineRetry instead.
        const bool watchLine = !lineDown_ && !deviceClosed_;
        lock.unlock();

        pollfd fds[2] = {{wake_.fd(), POLLIN, 0},
                         {master_, static_cast<short>(POLLIN | (wantRoom ? POLLOUT : 0)), 0}};
        // Finer than poll's milliseconds, so that a paced line keeps its rate.
        timespec sleep{};
        if (timeout) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*timeout).count();
            // Example: a timeout of 1.5 ms becomes {0 s, 1500000 ns}; no timeout passes null and
            // sleeps until a wake or line event.
            sleep = {static_cast<time_t>(ns / 1'000'000'000),
                     static_cast<long>(ns % 1'000'000'000)};
        }
        ::ppoll(fds, watchLine ? 2 : 1, timeout ? &sleep : nullptr, nullptr);
        if (fds[0].revents != 0) {
            wake_.clear();
        }
        std::vector<ReceivedFrame> frames;
        lock.lock();
        // These flags hold for one turn only; the reads and writes below set them again, so a bad
        // line is looked at anew after kLineRetry.
        lineDown_ = false;
        deviceClosed_ = false;
        if (watchLine && (fds[1].revents & POLLOUT) != 0) {
            lineWritable_ = true;
        }
        // An invalid master marks the line down; hangup and error still go to a read, whose result
        // decides whether the device side is closed.
        if (watchLine && (fds[1].revents & POLLNVAL) != 0) {
            lineDown_ = true;
        } else if (watchLine && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            frames = receiveAvailable();
        }
        // The listener runs with the lock released, so a slow listener does not hold up the
        // accessors of other threads.
        if (!frames.empty() && listener_) {
            const auto listener = listener_;
            lock.unlock();
            for (const ReceivedFrame& frame : frames) {
                listener(frame);
            }
            lock.lock();
        }
    }
}

std::optional<SimulatedUnit::Clock::duration>
SimulatedUnit::pollTimeout(Clock::time_point now) const {
    std::optional<Clock::time_point> next;
    const auto consider = [&](Clock::time_point due) {
        if (!next || due < *next) {
            next = due;
        }
    };
    // A back-to-back schedule with a status frame still queued sets no deadline: the next one is
    // queued when that one finishes being written.
    if (status_.active && !(status_.schedule.period == 0ms && statusQueued())) {
        consider(status_.nextDue);
    }
    if (const auto index = nextOutgoing()) {
        const Clock::time_point due =
            lineBusy(now) ? std::max(outgoing_[*index].due, lineFreeAt_) : outgoing_[*index].due;
        // A frame already due waits for room on the line, which poll reports.
        if (due > now || (lineWritable_ && !lineDown_)) {
            consider(due);
        }
    }
    if (lineDown_ || deviceClosed_) {
        consider(now + kLineRetry);
    }
    if (!next) {
        return std::nullopt;
    }
    // A deadline already passed gives zero, so the loop goes round again at once.
    return std::max(*next - now, Clock::duration::zero());
}

bool SimulatedUnit::lineBusy(Clock::time_point now) const {
    // Without a rate the line is never busy and writes go as fast as the master takes them.
    return options_.lineRate > 0 && now < lineFreeAt_;
}

// Books the time the bytes take on a line of the set rate. A line that stood idle starts
// afresh; one that the thread served a little late catches up, so the rate holds on average.
void SimulatedUnit::chargeLine(std::size_t bytes) {
    if (options_.lineRate == 0) {
        return;
    }
    const auto now = Clock::now();
    // Only an idle line that fell more than 2 ms behind starts from now; a smaller lag stays
    // booked, so the next bytes end earlier and the rate holds on average.
    if (lineFreeAt_ < now - kLineCatchUp) {
        lineFreeAt_ = now;
    }
    // Ten bits a byte: at 9600 baud, 10 bytes take 100 s worth of nanoseconds divided by 9600,
    // about 10.4 ms.
    const auto bits = std::chrono::nanoseconds(std::chrono::seconds(10)) * bytes;
    lineFreeAt_ += std::chrono::duration_cast<Clock::duration>(bits / options_.lineRate);
}

std::vector<ReceivedFrame> SimulatedUnit::receiveAvailable() {
    std::vector<ReceivedFrame> frames;
    std::uint8_t buffer[4096];
    for (;;) {
        // Reads until read stops giving bytes; the parser keeps a partial frame across reads, and
        // each frame gets the time of the read that completed it.
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            const auto time = Clock::now();
            bytesReceived_.insert(bytesReceived_.end(), buffer, buffer + n);
            for (ParsedRun& run : parser_.feed({buffer, static_cast<std::size_t>(n)})) {
                handleRun(run, time, frames);
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of file or any error but EAGAIN means nobody holds the device side.
        if (n == 0 || errno != EAGAIN) {
            deviceClosed_ = true; // nobody holds the device side: rest rather than spin
        }
        break;
    }
    // Notifies even when nothing was read; waiters simply check their predicate again.
    changed_.notify_all();
    return frames;
}

void SimulatedUnit::handleRun(ParsedRun& run, Clock::time_point time,
                              std::vector<ReceivedFrame>& frames) {
    if (!run.accepted) {
        rejected_.push_back({time, std::move(run.bytes)});
        return;
    }
    received_.push_back({time, std::move(run.bytes)});
    const ReceivedFrame& frame = received_.back();
    if (!options_.silent) {
        // The answer is queued before the listener sees the frame, and a silent unit records
        // without answering or applying.
        answer(frame);
    }
    frames.push_back(frame);
}

void SimulatedUnit::answer(const ReceivedFrame& frame) {
    UnitMessage message;
    // A read request gets a reply built from the working settings; failing that, a command the
    // store applies is acknowledged with its own code as payload; anything else gets no answer.
    if (auto reply = unitReply(frame.code(), store_.working)) {
        message = std::move(*reply);
    } else if (applyUnitCommand(store_, frame.code(), frame.payload())) {
        message = {unitcode::kAcknowledge, {frame.code()}};
    } else {
        return;
    }
    // The zero padding is added before the frame is built, so the checksum covers it.
    message.payload.resize(message.payload.size() + options_.replyPadding, 0);
    std::vector<std::uint8_t> bytes = buildUnitFrame(message.code, message.payload);
    // Byte 2 holds the length, which the code uses as the index of the checksum, with the trailer
    // right after it.
    const std::size_t length = bytes[2];
    if (options_.corruptChecksum) {
        ++bytes[length];
    }
    if (options_.corruptTrailer) {
        bytes[length + 1] = 0x55;
    }
    // Due from the request's arrival rather than from now, so time spent reading counts towards
    // the delay.
    queueFrame(Kind::Answer, std::move(bytes), frame.time + options_.answerDelay);
}

void SimulatedUnit::queueFrame(Kind kind, std::vector<std::uint8_t> frame, Clock::time_point due) {
    std::vector<std::uint8_t> bytes = options_.noise;
    // The noise goes in front of the frame before cutting, so it can share the first piece with
    // the frame's start.
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    outgoing_.push_back(
        {kind, splitIntoPieces(bytes, options_.pieceSize), options_.piecePause, due});
}

void SimulatedUnit::queueStatusDue(Clock::time_point now) {
    StatusState& s = status_;
    const auto period = s.schedule.period;
    // With period 0 only one status frame is queued at a time, so frames follow one another as
    // fast as each write completes.
    while (s.active && s.nextDue <= now && !(period == 0ms && statusQueued())) {
        queueFrame(Kind::Status, buildUnitFrame(s.schedule.code, {}), now);
        if (s.schedule.count && --s.remaining == 0) {
            s.active = false;
        }
        s.nextDue += period;
        if (period > 0ms && s.nextDue <= now) {
            // Example: period 1000 ms, nextDue 1000 ms after a stall until now = 2500 ms; one
            // frame is queued and nextDue becomes 3500 ms, not a burst of the missed slots.
            s.nextDue = now + period; // a blocked line skips the slots it missed
        }
    }
}

bool SimulatedUnit::statusQueued() const {
    return std::any_of(outgoing_.begin(), outgoing_.end(),
                       [](const Outgoing& item) { return item.kind == Kind::Status; });
}

void SimulatedUnit::dropUnstartedStatus() {
    std::erase_if(outgoing_, [](const Outgoing& item) {
        // A begun item stays, so the line never carries half a frame followed by other bytes.
        return item.kind == Kind::Status && !item.started();
    });
}

// The item to write next: the one begun, else the earliest due (first queued on a tie).
std::optional<std::size_t> SimulatedUnit::nextOutgoing() const {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < outgoing_.size(); ++i) {
        if (outgoing_[i].started()) {
            return i;
        }
        // The strict comparison keeps the first queued item when two fall due at the same time.
        if (!best || outgoing_[i].due < outgoing_[*best].due) {
            best = i;
        }
    }
    return best;
}

void SimulatedUnit::writeDue() {
    // At most 256 writes per turn, so a long backlog or a back-to-back schedule does not keep the
    // loop from reading.
    for (int turn = 0; turn < kWritesPerTurn && lineWritable_ && !lineDown_; ++turn) {
        const auto now = Clock::now();
        // Queued again each turn, so a back-to-back schedule refills as soon as its frame has been
        // written.
        queueStatusDue(now);
        const auto index = nextOutgoing();
        // After a piece the item's due moves on by its pause, so a frame cut into pieces stops
        // here until its next piece falls due.
        if (!index || outgoing_[*index].due > now || lineBusy(now)) {
            return;
        }
        Outgoing& item = outgoing_[*index];
        if (!writeOne(item)) {
            return;
        }
        // Only a finished item is counted and removed; counters and waiters never see a frame half
        // written.
        if (item.piece == item.pieces.size()) {
            if (item.kind != Kind::Raw) {
                ++framesSent_;
            }
            if (item.kind == Kind::Status) {
                ++statusFramesSent_;
            }
            outgoing_.erase(outgoing_.begin() + static_cast<std::ptrdiff_t>(*index));
            changed_.notify_all();
        }
    }
}

// Writes the rest of the item's current piece; false when the line took not all of it.
bool SimulatedUnit::writeOne(Outgoing& item) {
    const std::vector<std::uint8_t>& piece = item.pieces[item.piece];
    // With nobody on the computer's side the piece goes out on the wire and is lost. Written
    // to the pseudo-terminal it would wait for the next opener instead, and a line still
    // cooked would echo it back to the unit.
    if (item.offset == 0 && !line_.deviceHeld()) {
        chargeLine(piece.size());
        item.offset = piece.size();
    }
    while (item.offset < piece.size()) {
        const ssize_t n = ::write(master_, piece.data() + item.offset, piece.size() - item.offset);
        if (n > 0) {
            item.offset += static_cast<std::size_t>(n);
            // A partial write charges only the bytes it took, and the loop offers the rest.
            chargeLine(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            // The item keeps its offset; the loop then asks poll for room and resumes the piece
            // from there.
            lineWritable_ = false;
            return false;
        } else {
            lineDown_ = true;
            return false;
        }
    }
    ++item.piece;
    item.offset = 0;
    // Sets when the next piece may go; for a single-piece item this does not matter, as writeDue
    // removes it.
    item.due = Clock::now() + item.pause;
    return true;
}

} // namespace testsupport
