// comdlg-simunit: a simulated unit on a fresh pseudo-terminal, for trying the tool without
// hardware. It makes a COMDLG_PORTS directory that names the terminal as a COM port, prints
// how to start the tool with it, sends status frames so that Auto Connect finds it, prints
// every frame it receives and runs until Ctrl-C.
#include "control_byte_settings.h"
#include "pty_pair.h"
#include "simulated_unit.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <getopt.h>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;
using testsupport::UnitSettings;

// The parsed options; a field keeps its default when its option is absent, and parseCommandLine
// rejects a port outside 1 to 1024 or a negative period.
struct CommandLine {
    int port = 1;
    std::chrono::milliseconds statusPeriod = 1000ms;
    std::string preset = "factory";
};

// Printed to standard error whenever parsing fails or the preset name is unknown; main then exits
// with status 2.
constexpr const char* kUsage =
    "Usage: comdlg-simunit [--port N] [--status-period MS] [--preset NAME]\n"
    "  --port N            the unit appears as COM<N> (default 1)\n"
    "  --status-period MS  milliseconds between status frames; 0 sends none (default 1000)\n"
    "  --preset NAME       settings the unit starts with (default factory):\n"
    "                      factory  the unit's factory settings\n"
    "                      hexa     a HEXA X frame mounted to the right, tuned gains\n"
    "                      edges    every value at an end of its range, reply-only codes\n"
    "                      control  control bytes, bytes above 127 and frame markers in the\n"
    "                               groups Read All reads, for a line that starts cooked\n";

// Starts from the factory defaults and changes four groups; the braced lists fill the fields in
// declaration order, so rollRcGain gets 60, rollAux 45 and rollP 35, and the gimbal gets roll gain
// 65, pitch gain 70 and neutrals 1480 and 1520.
UnitSettings hexaPreset() {
    UnitSettings s;
    s.frameType = 3;
    s.installDirection = 3;
    s.copter = {60, 45, 35, 25, 62, 47, 36, 26, 55, 40, 30, 15, 42, 22, 48, 70, 12};
    s.gimbal = {0, 1, 65, 70, 1480, 1520};
    return s;
}

// Fills fields with the top of their type's range, such as 0xFFFFFFFF for the 32-bit distance,
// 65535 for the 16-bit radius and 255 for byte fields; wingMixing 0x82 has type 2 in bits 3-0 and
// bit 7 set.
UnitSettings edgesPreset() {
    UnitSettings s;
    s.maxDistance = 0xFFFFFFFF;
    s.installDirection = 1;
    s.gains = {0, 100, 0, 100};
    s.switchModes = {0x04, 0x05, 0xFF};
    s.copter = {100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 255, 255};
    s.frameType = 6;
    s.gimbal = {1, 1, 100, 0, 1020, 2020};
    s.linkMode = 1;
    s.circlingRadius = 65535;
    s.cruisingSpeed = 255;
    s.reverse = {true, true, true, true};
    s.wingMixing = 0x82;
    return s;
}

// Names match exactly and are case-sensitive; any other name gives nullopt, which main handles
// like a bad option.
std::optional<UnitSettings> presetByName(const std::string& name) {
    if (name == "factory") {
        return UnitSettings{};
    }
    if (name == "hexa") {
        return hexaPreset();
    }
    if (name == "edges") {
        return edgesPreset();
    }
    if (name == "control") {
        return testsupport::controlByteSettings();
    }
    return std::nullopt;
}

// Returns nullopt for an unknown option, --help, a leftover positional argument or an out-of-range
// value. atoi and atol give 0 for text that is no number, so "--port x" fails the range check
// while "--status-period x" means no status frames.
std::optional<CommandLine> parseCommandLine(int argc, char** argv) {
    static const option kOptions[] = {{"port", required_argument, nullptr, 'p'},
                                      {"status-period", required_argument, nullptr, 's'},
                                      {"preset", required_argument, nullptr, 'r'},
                                      {"help", no_argument, nullptr, 'h'},
                                      {nullptr, 0, nullptr, 0}};
    CommandLine line;
    int opt;
    while ((opt = ::getopt_long(argc, argv, "p:s:r:h", kOptions, nullptr)) != -1) {
        switch (opt) {
        case 'p':
            line.port = std::atoi(optarg);
            break;
        case 's':
            line.statusPeriod = std::chrono::milliseconds(std::atol(optarg));
            break;
        case 'r':
            line.preset = optarg;
            break;
        default:
            return std::nullopt;
        }
    }
    if (optind != argc || line.port < 1 || line.port > 1024 || line.statusPeriod < 0ms) {
        return std::nullopt;
    }
    return line;
}

// The timestamp is seconds since start with three decimals, built from whole milliseconds: 12345
// ms gives 12, then 3, 4 and 5, printed as "[12.345]".
void printFrame(const testsupport::ReceivedFrame& frame,
                std::chrono::steady_clock::time_point start) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(frame.time - start);
    std::ostringstream line;
    line << '[' << ms.count() / 1000 << '.' << (ms.count() % 1000) / 100 << (ms.count() % 100) / 10
         << ms.count() % 10 << "] " << testsupport::hexBytes(frame.bytes) << "  "
         << testsupport::unitRequestName(frame.code()) << '\n';
    // The line is assembled first, then written with one insertion and a flush, so it appears
    // whole as soon as the frame arrives.
    std::cout << line.str() << std::flush;
}

void printHowToStart(const std::string& directory, int port) {
    std::cout << "Simulated unit on COM" << port << "\n"
              << "Port directory: " << directory << "\n"
              << "Start the tool with:\n"
              << "  COMDLG_PORTS=" << directory << " " << COMDLG_SOURCE_DIR << "/scripts/run.sh\n";
#ifdef COMDLG_TOOL_PATH
    std::cout << "or, once built:\n"
              << "  COMDLG_PORTS=" << directory << " " << COMDLG_TOOL_PATH << "\n";
#endif
    std::cout << "Ctrl-C stops the unit.\n" << std::flush;
}

// Blocked in every thread, so that only the main thread's sigwait takes them.
sigset_t blockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<CommandLine> line = parseCommandLine(argc, argv);
    const std::optional<UnitSettings> settings =
        line ? presetByName(line->preset) : std::optional<UnitSettings>{};
    if (!settings) {
        std::cerr << kUsage;
        return 2;
    }
    // Blocking before the Pty and unit are created means any thread they start inherits the mask,
    // which leaves the signals to the sigwait below.
    const sigset_t stopSignals = blockStopSignals();
    {
        testsupport::Pty pty;
        testsupport::PortDirectory ports;
        ports.link(line->port, pty.devicePath());
        testsupport::SimulatedUnit unit(pty);
        // Working and saved levels both start at the preset, as if it had already been saved.
        unit.setWorking(*settings);
        unit.setSaved(*settings);
        printHowToStart(ports.path(), line->port);

        const auto start = std::chrono::steady_clock::now();
        unit.setFrameListener([start](const auto& frame) { printFrame(frame, start); });
        if (line->statusPeriod > 0ms) {
            // With a period of 0 no status frames go out, so Auto Connect has nothing to find.
            unit.startStatus({testsupport::unitcode::kStatus1, 0ms, line->statusPeriod, {}});
        }
        int signal = 0;
        // Returns once SIGINT, SIGTERM or SIGHUP is pending; because they are blocked they do not
        // end the process, so the destructors at the end of the scope still run.
        sigwait(&stopSignals, &signal);
    }
    std::cout << "Stopped; port directory removed.\n";
    return 0;
}
