// The settings dialog talking to simulated units over pseudo-terminals named as COM ports:
// the dialog runs modally while a test clicks its buttons and watches what the units receive
// and what the dialog shows.
#pragma once

#include "ComDlgApp.h"
#include "ComDlgDlg.h"
#include "dialog_testing.h"
#include "pty_pair.h"
#include "resource.h"
#include "simulated_unit.h"

#include <QObject>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The 6-byte frame of a request without payload, built by the unit's own code.
Bytes RequestFrame(std::uint8_t code);
// The codes of the frames a unit received, in order.
std::vector<std::uint8_t> CodesOf(const std::vector<testsupport::ReceivedFrame>& frames);

// The text of a window: a control's contents or a button's caption.
using testsupport::TextOf;
// The text of the dialog's control `id`.
std::string TextOfControl(const CDialog& dialog, int id);
// Whether the tick box or radio button `id` of the dialog is on.
bool Ticked(const CDialog& dialog, int id);
// The shown text of the list's selected entry; "(none)" when nothing is selected.
std::string Selected(const CComboBox& list);

using Clock = std::chrono::steady_clock;

// The bounds of a wait of `ms` as seen from outside it. A wait ends with the first message
// handled once its time has passed on the millisecond count: never sooner than its time (less
// the part of a millisecond that the count had already run), and, while messages keep coming,
// well under twice it; the upper bound leaves room for a loaded machine.
constexpr std::chrono::milliseconds ShortestWait(std::chrono::milliseconds ms) {
    return ms - std::chrono::milliseconds(1);
}
constexpr std::chrono::milliseconds LongestWait(std::chrono::milliseconds ms) {
    return ms * 8 / 5 + std::chrono::milliseconds(10);
}

// A simulated unit on its own pseudo-terminal.
struct UnitOnLine {
    testsupport::Pty pty;
    testsupport::SimulatedUnit unit{pty};
};

class LinkTest : public ::testing::Test {
protected:
    // Puts the program's globals back to their start values: each test is a fresh start.
    void SetUp() override;

    // Runs the dialog modally around the steps.
    INT_PTR Run(const std::function<void(HWND)>& steps) {
        return testsupport::RunModal(dialog, steps);
    }

    // A unit on a new pseudo-terminal that COM<number> names.
    testsupport::SimulatedUnit& AddUnit(int number, const testsupport::UnitOptions& options = {});
    // A new pseudo-terminal with nothing on its far end, named COM<number>.
    testsupport::Pty& AddSilentLine(int number);

    // A click on the button, as the window system delivers it: its handler has run, waits
    // and all, when this returns.
    void Click(int id);
    // A click that comes while the dialog is waiting, after `delay`.
    void ClickDuring(int id, std::chrono::milliseconds delay);
    // Types the text into the port list's edit field, replacing what it showed.
    void TypePortText(const char* text);
    // Opens the port that the port list shows, with the "Open" button; whether it opened.
    bool OpenShownPort();
    // Has a message come every `period` from now on, so that a wait ends within about that
    // much of its time rather than at the next tick of timer 1, up to 100 ms later.
    void KeepMessagesComing(std::chrono::milliseconds period = std::chrono::milliseconds(10));

    std::string Status() const;
    void SetStatus(const char* text);
    bool PumpUntilStatus(const std::string& text,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5));

    testsupport::PortDirectory ports; // COMDLG_PORTS: only the ports a test links
    std::deque<std::unique_ptr<UnitOnLine>> units;
    std::deque<std::unique_ptr<testsupport::Pty>> silentLines;
    CComDlgApp app;
    testsupport::MessageBoxRecorder boxes;
    QObject timers; // the test's delayed clicks go with it
    // Declared last: the dialog closes its port before the lines go.
    CComDlgDlg dialog;
};
