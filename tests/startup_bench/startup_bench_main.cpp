// Start-up benchmark: the time from a process's start to its dialog's first paint, and the
// process's peak memory, for the tool (its 256-port probe included) against the tool's dialog
// built as a plain Qt form (the same controls, pictures and font without the tool's window
// layer): what is left over that form is the layer's and the tool's own. The goals are against
// that form: the tool's first paint at most 1.10 times the form's, its peak memory at most 1.05
// times the form's. An empty Qt dialog and a Qt dialog with one label (the font database and glyph
// rendering that any text brings) are measured too, as context with no goal. The programs run in
// turn, each a number of times, in fresh processes. Exits with 1 when a program fails to run or a
// goal is not met.
//
// Usage: comdlg_startup_bench [rounds]   (default 10; QT_QPA_PLATFORM defaults to offscreen)
//
// Both programs see the same ports: those of the COMDLG_PORTS directory, or without it the
// serial devices present. The form lists those that open, as the tool does, so with a device
// present both draw the same port list: like for like. The form's plain open leaves out the
// tool's lock and its look for other holders of the device, which stay the tool's own cost. A
// device that another program holds is listed by the form alone, so every round the two lists
// are compared, and a round in which they differ leaves the goals unjudged (exit status 1).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The tool's goals against the plain-Qt form: at most these times its figures.
constexpr double kFirstPaintGoal = 1.10;
constexpr double kPeakMemoryGoal = 1.05;

struct Sample {
    double milliseconds; // process start to first paint
    long peakKilobytes;
    std::string ports; // the entries of its focused list, the port list
};

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The entries that the program's "focused-list" line names, as quoted there.
std::string PortsListed(const std::string& output) {
    const std::string key = "focused-list";
    const std::size_t at = output.find(key);
    if (at == std::string::npos) {
        return "(no list had the focus)";
    }
    const std::size_t end = output.find('\n', at);
    const std::string entries = output.substr(at + key.size(), end - at - key.size());
    return entries.empty() ? "(none)" : entries.substr(1);
}

// Starts the program, reads the moment of its first paint from its output and waits for it.
bool RunOnce(const std::string& program, const char* argument, Sample& sample) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    const long long started = MonotonicNanoseconds();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    std::string output;
    char chunk[256];
    ssize_t n;
    while ((n = read(pipeFds[0], chunk, sizeof chunk)) > 0) {
        output.append(chunk, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::size_t at = output.find("first-paint ");
    if (at == std::string::npos) {
        return false;
    }
    const long long painted = std::atoll(output.c_str() + at + std::strlen("first-paint "));
    sample.milliseconds = static_cast<double>(painted - started) / 1e6;
    sample.peakKilobytes = usage.ru_maxrss;
    sample.ports = PortsListed(output);
    return true;
}

template <class T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MedianTime(const std::vector<Sample>& samples) {
    std::vector<double> times;
    for (const Sample& s : samples) {
        times.push_back(s.milliseconds);
    }
    return Median(times);
}

double MedianPeak(const std::vector<Sample>& samples) {
    std::vector<long> peaks;
    for (const Sample& s : samples) {
        peaks.push_back(s.peakKilobytes);
    }
    return static_cast<double>(Median(peaks));
}

void Report(const char* name, const std::vector<Sample>& samples) {
    std::vector<double> times;
    std::vector<long> peaks;
    for (const Sample& s : samples) {
        times.push_back(s.milliseconds);
        peaks.push_back(s.peakKilobytes);
    }
    std::printf("%-14s first paint: median %7.1f ms, min %7.1f ms   peak memory: median %6ld KiB\n",
                name, Median(times), *std::min_element(times.begin(), times.end()), Median(peaks));
}

// The tool's medians as multiples of another program's.
struct Ratios {
    double firstPaint;
    double peakMemory;
};

Ratios Against(const std::vector<Sample>& tool, const std::vector<Sample>& other) {
    return {MedianTime(tool) / MedianTime(other), MedianPeak(tool) / MedianPeak(other)};
}

void ReportContext(const char* name, Ratios ratios) {
    std::printf("ComDlg / %-14s first paint %.2f   peak memory %.2f   (context, no goal)\n", name,
                ratios.firstPaint, ratios.peakMemory);
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT met";
}

// Whether the tool and the judged program listed the same ports in every round; prints the
// first round in which they did not.
bool SameLists(const std::vector<Sample>& tool, const char* name,
               const std::vector<Sample>& other) {
    for (std::size_t round = 0; round < tool.size(); ++round) {
        if (tool[round].ports != other[round].ports) {
            std::printf("round %zu: the tool and the %s listed different ports\n  ComDlg: %s\n  "
                        "%s: %s\n",
                        round + 1, name, tool[round].ports.c_str(), name,
                        other[round].ports.c_str());
            return false;
        }
    }
    return true;
}

// Prints the goals against the plain-Qt form; whether both are met.
bool ReportGoals(const char* name, Ratios ratios) {
    const bool paintMet = ratios.firstPaint <= kFirstPaintGoal;
    const bool memoryMet = ratios.peakMemory <= kPeakMemoryGoal;
    std::printf("ComDlg / %-14s first paint %.3f (goal at most %.2f: %s)   peak memory %.3f "
                "(goal at most %.2f: %s)\n",
                name, ratios.firstPaint, kFirstPaintGoal, Verdict(paintMet), ratios.peakMemory,
                kPeakMemoryGoal, Verdict(memoryMet));
    return paintMet && memoryMet;
}

} // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path here =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string toolPath = (here / "comdlg_startup_probe").string();
    const std::string yardstick = (here / "comdlg_empty_dialog_probe").string();
    const std::string plainForm = (here / "comdlg_plain_form_probe").string();

    struct Program {
        const char* name;
        std::string path;
        const char* argument;
        bool judged; // the tool's goals are against this one
        std::vector<Sample> samples;
    };
    std::vector<Program> programs = {{"ComDlg", toolPath, nullptr, false, {}},
                                     {"empty QDialog", yardstick, nullptr, false, {}},
                                     {"QDialog+label", yardstick, "label", false, {}},
                                     {"plain-Qt form", plainForm, nullptr, true, {}}};
    Sample sample{};
    for (int round = -1; round < rounds; ++round) {
        for (Program& program : programs) {
            if (!RunOnce(program.path, program.argument, sample)) {
                std::fprintf(stderr, "%s did not report its first paint\n", program.name);
                return 1;
            }
            // Round -1 is not counted: the first start pays for cold caches.
            if (round >= 0) {
                program.samples.push_back(sample);
            }
        }
    }

    const char* ports = std::getenv("COMDLG_PORTS");
    const Program& tool = programs[0];
    std::printf("platform %s, %d rounds, ports %s\n", std::getenv("QT_QPA_PLATFORM"), rounds,
                ports != nullptr ? ports : "(the present devices)");
    std::printf("ports listed: %s\n", tool.samples.front().ports.c_str());
    for (const Program& program : programs) {
        Report(program.name, program.samples);
    }
    bool met = true;
    bool judged = true;
    for (std::size_t i = 1; i < programs.size(); ++i) {
        const Ratios ratios = Against(tool.samples, programs[i].samples);
        if (!programs[i].judged) {
            ReportContext(programs[i].name, ratios);
        } else if (SameLists(tool.samples, programs[i].name, programs[i].samples)) {
            met = ReportGoals(programs[i].name, ratios) && met;
        } else {
            judged = false;
        }
    }
    if (!judged) {
        std::printf("goals against the plain-Qt form: not judged, the two did different work\n");
        return 1;
    }
    std::printf("goals against the plain-Qt form: %s\n", Verdict(met));
    return met ? 0 : 1;
}
