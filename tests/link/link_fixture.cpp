/*
 * Implements the fixture's helpers. Controls are read through window messages and window text, and
 * clicks go in as WM_COMMAND sent to the dialog, so a handler has finished when Click returns.
 * Units and silent lines each get a pseudo-terminal that the port directory links to a COM number.
 * SetUp clears the receiver's globals so that no partial frame carries over between tests.
 */
#include "link_fixture.h"

#include "receiver.h"

#include <QTimer>

#include <algorithm>

Bytes RequestFrame(std::uint8_t code) {
    return testsupport::buildUnitFrame(code, {});
}

std::vector<std::uint8_t> CodesOf(const std::vector<testsupport::ReceivedFrame>& frames) {
    std::vector<std::uint8_t> codes;
    for (const auto& frame : frames) {
        codes.push_back(frame.code());
    }
    return codes;
}

std::string TextOfControl(const CDialog& dialog, int id) {
    return TextOf(GetDlgItem(dialog.m_hWnd, id));
}

bool Ticked(const CDialog& dialog, int id) {
    return SendMessage(GetDlgItem(dialog.m_hWnd, id), BM_GETCHECK) == BST_CHECKED;
}

std::string Selected(const CComboBox& list) {
    // CB_ERR means no selection; otherwise the combo's window text is the selected entry's text.
    return list.GetCurSel() == CB_ERR ? "(none)" : TextOf(list.m_hWnd);
}

void LinkTest::SetUp() {
    testsupport::TestApplication();
    g_portOpen = false;
    std::fill(std::begin(g_rxBuffer), std::end(g_rxBuffer), std::uint8_t{0});
    g_rxWritePos = 0;
    g_rxState = 0;
    g_rxRemaining = 0;
}

testsupport::SimulatedUnit& LinkTest::AddUnit(int number, const testsupport::UnitOptions& options) {
    // Held by pointer so the pty and the unit that refers to it keep their addresses as more units
    // are added.
    units.push_back(std::make_unique<UnitOnLine>());
    units.back()->unit.setOptions(options);
    ports.link(number, units.back()->pty.devicePath());
    return units.back()->unit;
}

testsupport::Pty& LinkTest::AddSilentLine(int number) {
    silentLines.push_back(std::make_unique<testsupport::Pty>());
    ports.link(number, silentLines.back()->devicePath());
    return *silentLines.back();
}

void LinkTest::Click(int id) {
    // The control's handle goes in lParam and BN_CLICKED in the high word, the form a button's own
    // notification takes.
    SendMessage(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog.m_hWnd, id)));
}

void LinkTest::ClickDuring(int id, std::chrono::milliseconds delay) {
    // With timers as the context object, a click still pending when the fixture goes is dropped.
    QTimer::singleShot(delay, &timers, [this, id] { Click(id); });
}

void LinkTest::TypePortText(const char* text) {
    SetWindowText(dialog.m_portList.m_hWnd, text);
}

bool LinkTest::OpenShownPort() {
    Click(IDC_OPEN_CLOSE);
    return g_portOpen;
}

void LinkTest::KeepMessagesComing(std::chrono::milliseconds period) {
    auto* ticker = new QTimer(&timers); // each timeout is a message that ends a wait's turn
    ticker->start(period);
}

std::string LinkTest::Status() const {
    return TextOfControl(dialog, IDC_STATUS);
}

void LinkTest::SetStatus(const char* text) {
    SetWindowText(GetDlgItem(dialog.m_hWnd, IDC_STATUS), text);
}

bool LinkTest::PumpUntilStatus(const std::string& text, std::chrono::milliseconds timeout) {
    return testsupport::PumpUntil([&] { return Status() == text; }, timeout);
}
