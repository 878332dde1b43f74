// Receive benchmark: a simulated unit on a pseudo-terminal sends status frames back to back at
// the pace of a 115200-baud line (10 bits a byte: 11520 bytes, 1920 frames a second) while the
// dialog, with the port open, runs its modal loop. Then the same stream is received by the
// least that the two-thread design needs (reference_receiver.h).
//
// The one goal judged, and the exit status, is that the tool loses no frame: some were sent and
// every one was counted. The CPU time of the tool's two threads (the UI thread and the port's
// watcher; the unit's own thread is not counted) is printed as a ratio to the reference's two
// threads, for context only. An absolute share of a core is no goal: on a busy machine the
// reference alone takes more than 5 % of one. Nor is the ratio a figure to trim: the tool's one
// system call a frame beyond the reference's comes from the port's own design, where the
// watcher and the read each ask the driver how many bytes wait in the input queue.
//
// Usage: comdlg_throughput_bench [seconds]   (default 10; QT_QPA_PLATFORM defaults to offscreen)

#include "ComDlgApp.h"
#include "ComDlgDlg.h"
#include "dialog_testing.h"
#include "pty_pair.h"
#include "reference_receiver.h"
#include "resource.h"
#include "simulated_unit.h"
#include "win32_testing.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kLineRate = 115200;
constexpr std::size_t kFrameBytes = 6;
// Time allowed past the sending time for the last frames to be counted.
constexpr auto kDrainAllowance = 5s;
// How often a run looks whether it is done: it ends within this of its last frame.
constexpr auto kCheckPeriod = 50ms;

std::chrono::nanoseconds UiThreadCpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

struct Figures {
    std::size_t sent = 0;
    std::size_t counted = 0;
    Clock::duration wall{};
    std::chrono::nanoseconds uiCpu{};
    std::chrono::nanoseconds waiterCpu{};
};

// The unit and its line, and the bookkeeping of one run: the status frames start with the
// run, and the run ends once every frame is counted or the time is up.
class PacedRun {
public:
    PacedRun(int seconds, std::function<std::size_t()> counted,
             std::function<std::chrono::nanoseconds()> waiterCpu)
        : frames_(static_cast<std::size_t>(seconds) * kLineRate / 10 / kFrameBytes),
          deadline_(std::chrono::seconds(seconds) + kDrainAllowance), counted_(std::move(counted)),
          waiterCpu_(std::move(waiterCpu)) {}

    testsupport::Pty& line() { return pty_; }

    // Starts the frames and calls `finished` from the event loop once the run is over.
    void Start(std::function<void()> finished) {
        finished_ = std::move(finished);
        startedAt_ = Clock::now();
        uiAtStart_ = UiThreadCpu();
        waiterAtStart_ = waiterCpu_();
        unit_.startStatus({.code = 0xF1, .period = 0ms, .count = frames_});
        auto* check = new QTimer(&owner_);
        QObject::connect(check, &QTimer::timeout, [this] { Check(); });
        check->start(kCheckPeriod);
    }

    const Figures& figures() const { return figures_; }

private:
    void Check() {
        const bool done = unit_.statusFramesSent() == frames_ && counted_() == frames_;
        if (figures_.sent != 0 || (!done && Clock::now() - startedAt_ < deadline_)) {
            return;
        }
        figures_.sent = unit_.statusFramesSent();
        figures_.counted = counted_();
        figures_.wall = Clock::now() - startedAt_;
        figures_.uiCpu = UiThreadCpu() - uiAtStart_;
        figures_.waiterCpu = waiterCpu_() - waiterAtStart_;
        finished_();
    }

    const std::size_t frames_;
    const Clock::duration deadline_;
    std::function<std::size_t()> counted_;
    std::function<std::chrono::nanoseconds()> waiterCpu_;
    std::function<void()> finished_;
    testsupport::Pty pty_;
    testsupport::SimulatedUnit unit_{pty_, {.lineRate = kLineRate}};
    QObject owner_;
    Clock::time_point startedAt_;
    std::chrono::nanoseconds uiAtStart_{};
    std::chrono::nanoseconds waiterAtStart_{};
    Figures figures_;
};

// The tool: the dialog opens COM1 at 115200 with its Open button and counts status frames.
Figures RunTool(int seconds) {
    testsupport::PortDirectory ports;
    CComDlgApp app;
    CComDlgDlg dialog;
    PacedRun run(
        seconds, [&] { return std::size_t{dialog.m_signOfLifeCount}; },
        [&] { return win32_testing::ThreadCpuTime(dialog.m_port.watch_thread_handle); });
    ports.link(1, run.line().devicePath());
    QTimer::singleShot(0, [&] {
        dialog.m_baudList.SetCurSel(0); // 115200
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_CLOSE, BN_CLICKED), 0);
        if (!g_portOpen) {
            std::fprintf(stderr, "COM1 did not open\n");
            dialog.EndDialog(IDCANCEL);
            return;
        }
        run.Start([&] { dialog.EndDialog(IDCANCEL); });
    });
    dialog.DoModal();
    return run.figures();
}

// The reference: one waiting thread and the UI thread's event loop, nothing else.
Figures RunReference(int seconds) {
    std::unique_ptr<ReferenceReceiver> receiver;
    PacedRun run(
        seconds, [&] { return receiver->bytesRead() / kFrameBytes; },
        [&] { return receiver->waiterCpu(); });
    receiver = std::make_unique<ReferenceReceiver>(run.line().devicePath());
    QEventLoop loop;
    run.Start([&] { loop.quit(); });
    loop.exec();
    return run.figures();
}

double Milliseconds(std::chrono::nanoseconds t) {
    return std::chrono::duration<double, std::milli>(t).count();
}

std::chrono::nanoseconds BothThreads(const Figures& f) {
    return f.uiCpu + f.waiterCpu;
}

// Every frame sent was counted, and some were sent.
bool NoFrameLost(const Figures& f) {
    return f.sent > 0 && f.counted == f.sent;
}

void Report(const char* title, const Figures& f) {
    const double wallMs = std::chrono::duration<double, std::milli>(f.wall).count();
    const double cpuMs = Milliseconds(BothThreads(f));
    std::printf("%s\n", title);
    std::printf("  status frames sent     %zu in %.0f ms\n", f.sent, wallMs);
    std::printf("  status frames counted  %zu, lost %zu\n", f.counted,
                f.sent > f.counted ? f.sent - f.counted : 0);
    std::printf("  CPU, UI thread         %.1f ms (%.1f us a frame)\n", Milliseconds(f.uiCpu),
                f.sent > 0 ? 1000.0 * Milliseconds(f.uiCpu) / f.sent : 0.0);
    std::printf("  CPU, waiting thread    %.1f ms (%.1f us a frame)\n", Milliseconds(f.waiterCpu),
                f.sent > 0 ? 1000.0 * Milliseconds(f.waiterCpu) / f.sent : 0.0);
    std::printf("  CPU of both            %.1f ms (%.2f %% of one core)\n", cpuMs,
                wallMs > 0 ? 100.0 * cpuMs / wallMs : 0.0);
}

// The tool's CPU against the reference's, both threads each; context, not a goal.
void ReportCpuRatio(const Figures& tool, const Figures& reference) {
    if (BothThreads(reference).count() == 0) {
        std::printf("CPU, tool / reference: not known (the reference used no measurable CPU)\n");
        return;
    }
    std::printf("CPU, tool / reference: %.2f (context, not a goal)\n",
                Milliseconds(BothThreads(tool)) / Milliseconds(BothThreads(reference)));
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: comdlg_throughput_bench [seconds]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testsupport::TestApplication();

    const Figures tool = RunTool(seconds);
    Report("The tool (dialog, port layer, watcher)", tool);
    const Figures reference = RunReference(seconds);
    Report("Reference (one waiting thread posting to a Qt event loop)", reference);
    ReportCpuRatio(tool, reference);
    const bool met = NoFrameLost(tool);
    std::printf("goal (the tool: no frame lost): %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
