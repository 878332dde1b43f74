// Figures for the serial link: how soon a received byte reaches the window's queue, how long
// closing a watched port takes, and what probing the port names costs, with no device behind
// them and with devices present, one held by another process.
// Run by hand: build/plain/tests/serial/serial_benchmarks
#include "device_holder.h"
#include "message_queue.h"
#include "pty_pair.h"
#include "thread_com.h"
#include "win32_testing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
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

void probe(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const HANDLE port = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        if (port != INVALID_HANDLE_VALUE) {
            CloseHandle(port);
        }
        benchmark::DoNotOptimize(port);
    }
}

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
    state.counters["processes"] = static_cast<double>(processCount());
    state.counters["descriptors"] = static_cast<double>(descriptorCount());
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
    state.counters["processes"] = static_cast<double>(processCount());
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
    state.counters["processes"] = static_cast<double>(processCount());
}
BENCHMARK(BM_OpenHeldDevice)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
