// Figures for the serial link: how soon a received byte reaches the window's queue, how long
// closing a watched port takes, and what probing the port names costs, with no device behind
// them and with devices present, one held by another process, and how often opens of a free
// device are refused while a second process keeps opening and closing it.
// Run by hand: build/plain/tests/serial/serial_benchmarks
// COMDLG_BENCH_IDLE_PROCESSES=N adds N idle processes holding 40 descriptors each for the whole
// run, so the opens' look through every process's descriptors meets a large process table.
#include "detail/device_users.h"
#include "detail/device_watch.h"
#include "device_holder.h"
#include "message_queue.h"
#include "pipe.h"
#include "pty_pair.h"
#include "thread_com.h"
#include "win32_testing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kPort = 3;

HWND window() {
    return reinterpret_cast<HWND>(std::uintptr_t{0x5150});
}

// A pseudo-terminal known as COM<kPort>, and the window's queue.
struct Line {
    testsupport::MessageQueue queue;
    testsupport::PortDirectory ports;
    testsupport::Pty pty;

    Line() { ports.link(kPort, pty.devicePath()); }
};

bool openWatching(_thread_com& com) {
    com.line_settings.BaudRate = 115200;
    com.line_settings.ByteSize = 8;
    com.line_settings.Parity = NOPARITY;
    com.line_settings.StopBits = ONESTOPBIT;
    com.port_number = kPort;
    if (!com.open()) {
        return false;
    }
    com.notify_window = window();
    return win32_testing::WaitForCommWaits(com.port_handle, 1, 5s);
}

double microseconds(Clock::duration span) {
    return std::chrono::duration<double, std::micro>(span).count();
}

// Median and 99th percentile of the samples, as counters of the run.
void reportSpread(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty()) {
        return;
    }
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[samples.size() * 99 / 100];
    state.counters["max_us"] = samples.back();
}

// From a byte written at the far end to its WM_COM_RECEIVE taken from the queue.
void BM_ReceiveToNotice(benchmark::State& state) {
    Line line;
    _thread_com com;
    if (!openWatching(com)) {
        state.SkipWithError("the port did not open");
        return;
    }
    const std::uint8_t byte = 0x5A;
    char buffer[256];
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        line.pty.write({&byte, 1});
        const auto notice = line.queue.next(5s);
        const auto taken = Clock::now();
        if (!notice) {
            state.SkipWithError("no notice came");
            break;
        }
        samples.push_back(microseconds(taken - start));
        state.SetIterationTime(std::chrono::duration<double>(taken - start).count());
        com.read(buffer, sizeof buffer);
    }
    reportSpread(state, std::move(samples));
}
BENCHMARK(BM_ReceiveToNotice)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

// _thread_com::close on a port whose watcher waits for events.
void BM_CloseWatchingPort(benchmark::State& state) {
    Line line;
    _thread_com com;
    std::vector<double> samples;
    for (auto _ : state) {
        if (!openWatching(com)) {
            state.SkipWithError("the port did not open");
            break;
        }
        const auto start = Clock::now();
        com.close();
        const auto closed = Clock::now();
        samples.push_back(microseconds(closed - start));
        state.SetIterationTime(std::chrono::duration<double>(closed - start).count());
    }
    reportSpread(state, std::move(samples));
}
BENCHMARK(BM_CloseWatchingPort)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

// Opens the port `name` as the dialog does, and closes it again when it opened; whether it
// opened.
bool opensAndCloses(const std::string& name) {
    const HANDLE port = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(port);
    return true;
}

void probe(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        benchmark::DoNotOptimize(opensAndCloses(name));
    }
}

// Whether the parent closed its end of this child's standard input; with `blocking`, waits for
// it. A child forked from a process with threads calls only async-signal-safe functions.
bool toldToEnd(bool blocking) {
    char ignored;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &ignored, 1);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
            return true;
        }
        if (!blocking && got < 0 && errno == EAGAIN) {
            return false;
        }
    }
}

// Child processes that live until this object lets them go. Each runs `life` with the read
// end of a pipe from this process as its standard input, whose closing tells it to end, the
// given descriptor as its standard output, and no other descriptor of this process.
class ChildProcesses {
public:
    // `polled`: the children's standard input does not block, for a child that looks at it
    // between other work.
    explicit ChildProcesses(bool polled)
        : release_(testsupport::MakePipe(polled ? O_NONBLOCK : 0)) {}
    ~ChildProcesses() { release(); }
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    // False when the system would not start another process.
    template <typename Life> bool start(int output, Life life) {
        pids_.reserve(pids_.size() + 1);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(release_.readEnd.get(), STDIN_FILENO);
            ::dup2(output, STDOUT_FILENO);
            ::close_range(3, ~0U, 0);
            life();
            ::_exit(0);
        }
        if (pid < 0) {
            return false;
        }
        pids_.push_back(pid);
        return true;
    }

    // Tells every child to end and waits until they have.
    void release() {
        release_.writeEnd.reset();
        for (const pid_t pid : pids_) {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        pids_.clear();
    }

private:
    testsupport::Pipe release_;
    std::vector<pid_t> pids_;
};

// Idle processes that each hold 40 descriptors (their standard input, output and error and
// /dev/null on the rest) until the object goes, as the programs of a busy desktop do.
class IdleProcesses {
public:
    explicit IdleProcesses(int count) : children_(false) {
        testsupport::Pipe ready = testsupport::MakePipe();
        int started = 0;
        while (started < count && children_.start(ready.writeEnd.get(), holdDescriptors)) {
            ++started;
        }
        ready.writeEnd.reset();
        // Each tells once it holds its descriptors: none is still opening them when the
        // benchmarks start.
        char ignored;
        for (int told = 0; told < started;) {
            const ssize_t got = ::read(ready.readEnd.get(), &ignored, 1);
            if (got == 0 || (got < 0 && errno != EINTR)) {
                break;
            }
            told += got > 0 ? 1 : 0;
        }
        if (started < count) {
            throw std::runtime_error("could not start " + std::to_string(count) +
                                     " idle processes");
        }
    }

private:
    static constexpr int kDescriptorsHeld = 40;

    static void holdDescriptors() {
        for (int fd = 3; fd < kDescriptorsHeld; ++fd) {
            ::open("/dev/null", O_RDONLY);
        }
        const char ready = '1';
        [[maybe_unused]] const ssize_t told = ::write(STDOUT_FILENO, &ready, 1);
        toldToEnd(true);
    }

    ChildProcesses children_;
};

// A second process that opens the device at `path` and closes it at once, then sleeps
// `period`, again and again, as a program that keeps polling a device does.
class NodeActivity {
public:
    NodeActivity(const std::string& path, std::chrono::microseconds period)
        : opens_(testsupport::MakePipe()), child_(true), started_(Clock::now()) {
        const timespec pause{static_cast<time_t>(period.count() / 1'000'000),
                             static_cast<long>(period.count() % 1'000'000 * 1000)};
        const char* device = path.c_str();
        if (!child_.start(opens_.writeEnd.get(),
                          [device, pause] { openAndClose(device, pause); })) {
            throw std::runtime_error("could not start the process that opens the device");
        }
        opens_.writeEnd.reset();
    }

    // Stops the second process; how many opens it made in a second, over its life.
    double stop() {
        child_.release();
        const auto lived = std::chrono::duration<double>(Clock::now() - started_).count();
        unsigned long opens = 0;
        if (::read(opens_.readEnd.get(), &opens, sizeof opens) != sizeof opens) {
            return 0;
        }
        return static_cast<double>(opens) / lived;
    }

private:
    static void openAndClose(const char* device, timespec pause) {
        unsigned long opens = 0;
        while (!toldToEnd(false)) {
            const int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                ++opens;
            }
            ::nanosleep(&pause, nullptr);
        }
        [[maybe_unused]] const ssize_t told = ::write(STDOUT_FILENO, &opens, sizeof opens);
    }

    testsupport::Pipe opens_;
    ChildProcesses child_;
    Clock::time_point started_;
};

// Counts the looks through the other processes' descriptors that opens make while it lives.
// The hook runs on the opening thread, which is the benchmark's.
class LookCounter {
public:
    LookCounter() {
        win32_testing::SetOpenStepHook([this](win32_testing::OpenStep step) {
            looks_ += step == win32_testing::OpenStep::LookForHolders ? 1 : 0;
        });
    }
    ~LookCounter() { win32_testing::SetOpenStepHook({}); }
    LookCounter(const LookCounter&) = delete;
    LookCounter& operator=(const LookCounter&) = delete;

    int looks() const { return looks_; }

private:
    int looks_ = 0;
};

// How many processes the system shows in /proc.
std::size_t processCount() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        count += std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return count;
}

// How many descriptors the processes this user may look into hold open: the entries of every
// /proc/<pid>/fd that can be read. Others are passed over, as the probe passes them over.
std::size_t descriptorCount() {
    std::size_t count = 0;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        const std::string name = process.path().filename().string();
        if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        std::error_code error; // not ours to read, or gone meanwhile
        for (auto fd = std::filesystem::directory_iterator(process.path() / "fd", error);
             !error && fd != std::filesystem::directory_iterator(); fd.increment(error)) {
            ++count;
        }
    }
    return count;
}

// The size of the process table that a look goes through, as counters of the run: the
// processes, and the descriptors of those this user may look into.
void countProcessTable(benchmark::State& state) {
    state.counters["processes"] = static_cast<double>(processCount());
    state.counters["descriptors"] = static_cast<double>(descriptorCount());
}

std::vector<std::string> portNames(int first, int count) {
    std::vector<std::string> names;
    for (int number = first; number < first + count; ++number) {
        names.push_back("COM" + std::to_string(number));
    }
    return names;
}

// The dialog's probe of COM1..COM256 where COMDLG_PORTS names an empty directory.
void BM_ProbeMissingPortsLinked(benchmark::State& state) {
    testsupport::PortDirectory ports;
    const auto names = portNames(1, 256);
    for (auto _ : state) {
        probe(names);
    }
}
BENCHMARK(BM_ProbeMissingPortsLinked)->Unit(benchmark::kMillisecond);

// 256 names past the serial devices this system has, looked up through the device scan.
void BM_ProbeMissingPortsScanned(benchmark::State& state) {
    const char* links = std::getenv("COMDLG_PORTS");
    const std::string saved = links != nullptr ? links : "";
    ::unsetenv("COMDLG_PORTS");
    const int present = static_cast<int>(win32_testing::ScanSerialDevices("/").size());
    const auto names = portNames(present + 1, 256);
    for (auto _ : state) {
        probe(names);
    }
    if (links != nullptr) {
        ::setenv("COMDLG_PORTS", saved.c_str(), 1);
    }
}
BENCHMARK(BM_ProbeMissingPortsScanned)->Unit(benchmark::kMillisecond);

// The dialog's probe of COM1..COM256 with four devices present, one of them held by another
// process with a plain open: each device that opens costs a look through the descriptors of
// every process this user may look into, which the processes and descriptors counters tell.
void BM_ProbeWithADeviceHeldElsewhere(benchmark::State& state) {
    testsupport::PortDirectory ports;
    std::vector<std::unique_ptr<testsupport::Pty>> lines;
    for (int number : {1, 2, 5, 9}) {
        lines.push_back(std::make_unique<testsupport::Pty>());
        ports.link(number, lines.back()->devicePath());
    }
    testsupport::DeviceHolder holder(lines[1]->devicePath());
    const auto names = portNames(1, 256);
    for (auto _ : state) {
        probe(names);
    }
    countProcessTable(state);
}
BENCHMARK(BM_ProbeWithADeviceHeldElsewhere)->Unit(benchmark::kMillisecond);

// One open and close of a free device, as the port list's probe and Auto Connect make them:
// wall time, which also holds what the kernel makes the open wait for.
void BM_OpenFreeDevice(benchmark::State& state) {
    testsupport::PortDirectory ports;
    testsupport::Pty line;
    ports.link(1, line.devicePath());
    const auto names = portNames(1, 1);
    for (auto _ : state) {
        probe(names);
    }
    countProcessTable(state);
}
BENCHMARK(BM_OpenFreeDevice)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One refused open of a device that another process holds with a plain open.
void BM_OpenHeldDevice(benchmark::State& state) {
    testsupport::PortDirectory ports;
    testsupport::Pty line;
    ports.link(1, line.devicePath());
    testsupport::DeviceHolder holder(line.devicePath());
    const auto names = portNames(1, 1);
    for (auto _ : state) {
        probe(names);
    }
    countProcessTable(state);
}
BENCHMARK(BM_OpenHeldDevice)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One look for the holders of a free device, as every open makes at least one: a pass through
// the descriptors of every process this user may look into, then a list of the processes again
// to find any that started meanwhile.
void BM_LookForHolders(benchmark::State& state) {
    testsupport::Pty line;
    struct stat device {};
    if (::stat(line.devicePath().c_str(), &device) != 0) {
        state.SkipWithError("the device could not be read");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(win32_detail::OpenInAnotherProcess(device.st_rdev));
    }
    countProcessTable(state);
}
BENCHMARK(BM_LookForHolders)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The list of the processes that a look makes again after its pass, when none started
// meanwhile: every process in /proc is read and found among those already looked into.
void BM_ListProcessesAgain(benchmark::State& state) {
    const std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) {
        state.SkipWithError("/proc could not be read");
        return;
    }
    const std::vector<pid_t> lookedInto = win32_detail::ProcessesListed(proc.get(), {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(win32_detail::ProcessesListed(proc.get(), lookedInto));
    }
    countProcessTable(state);
}
BENCHMARK(BM_ListProcessesAgain)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A thread that watches a device node, using the process's kept instance, until the object
// goes: meanwhile other watches make instances of their own.
class KeptInstanceInUse {
public:
    explicit KeptInstanceInUse(const std::string& path)
        : thread_([this, path] {
              const win32_detail::DeviceWatch watch(path);
              std::unique_lock lock(mutex_);
              watching_ = true;
              changed_.notify_all();
              changed_.wait(lock, [this] { return released_; });
          }) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return watching_; });
    }
    ~KeptInstanceInUse() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    KeptInstanceInUse(const KeptInstanceInUse&) = delete;
    KeptInstanceInUse& operator=(const KeptInstanceInUse&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool watching_ = false;
    bool released_ = false;
    std::thread thread_;
};

// A watch set on a device node and taken off again, as each open does: on the instance that
// the process keeps (kept_instance:1), or on an instance of its own, made and closed again, as
// when another open is using the kept one (kept_instance:0). Wall time: closing an instance
// that held a watch waits for the kernel.
void BM_WatchTheNode(benchmark::State& state) {
    testsupport::Pty line;
    std::optional<KeptInstanceInUse> otherOpen;
    if (state.range(0) == 0) {
        otherOpen.emplace(line.devicePath());
    }
    for (auto _ : state) {
        const win32_detail::DeviceWatch watch(line.devicePath());
        benchmark::DoNotOptimize(watch.available());
    }
    countProcessTable(state);
}
BENCHMARK(BM_WatchTheNode)
    ->ArgName("kept_instance")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Periods from 0.5 ms to 0.5 s, each about 1.5 times the last, so that where refusals start
// shows whatever a look takes on the machine.
void activityPeriods(benchmark::internal::Benchmark* benchmark) {
    for (long decade = 100; decade <= 100'000; decade *= 10) {
        for (const long step : {10, 15, 20, 30, 50, 70}) {
            const long period = decade * step / 10;
            if (period >= 500 && period <= 500'000) {
                benchmark->Arg(period);
            }
        }
    }
}

// Opens of a free device while a second process opens and closes it every `period_us`
// microseconds: activity on the node during the look makes the open look again, and a node
// that does not settle is refused. Counters: the fraction of opens refused, the looks each open
// made on average, the second process's opens in a second as it managed them, and the process
// table.
void BM_OpenWithActivityOnTheNode(benchmark::State& state) {
    testsupport::PortDirectory ports;
    testsupport::Pty line;
    ports.link(1, line.devicePath());
    const std::string name = "COM1";
    const LookCounter counter;
    NodeActivity activity(line.devicePath(), std::chrono::microseconds(state.range(0)));
    int refused = 0;
    for (auto _ : state) {
        if (opensAndCloses(name)) {
            continue;
        }
        if (GetLastError() != ERROR_ACCESS_DENIED) {
            state.SkipWithError("the open failed for another reason than a refusal");
            break;
        }
        ++refused;
    }
    countProcessTable(state);
    state.counters["node_opens_per_s"] = activity.stop();
    const auto opens = static_cast<double>(state.iterations());
    state.counters["refused"] = refused / opens;
    state.counters["looks"] = counter.looks() / opens;
}
BENCHMARK(BM_OpenWithActivityOnTheNode)
    ->ArgName("period_us")
    ->Apply(activityPeriods)
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// How many idle processes COMDLG_BENCH_IDLE_PROCESSES asks for: none when it is unset, nothing
// when it is not a count.
std::optional<int> idleProcessesAsked() {
    const char* value = std::getenv("COMDLG_BENCH_IDLE_PROCESSES");
    if (value == nullptr) {
        return 0;
    }
    const std::string_view text(value);
    int count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 0) {
        return std::nullopt;
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const auto idleCount = idleProcessesAsked();
    if (!idleCount) {
        std::fprintf(stderr, "COMDLG_BENCH_IDLE_PROCESSES must be a count of processes\n");
        return 2;
    }
    std::optional<IdleProcesses> idle;
    if (*idleCount > 0) {
        idle.emplace(*idleCount);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
