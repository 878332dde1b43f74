#include "commands_fixture.h"

#include "afxqt.h"
#include "protocol.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

CommandTest::CommandTest() {
    ports.link(kPort, pty.devicePath());
}

void CommandTest::TearDown() {
    // The port goes before the unit and its line do.
    dialog.m_port.close();
}

void CommandTest::OpenPort() {
    dialog.m_port.port_number = kPort;
    dialog.m_port.line_settings.BaudRate = 19200;
    dialog.m_port.line_settings.ByteSize = 8;
    dialog.m_port.line_settings.Parity = NOPARITY;
    dialog.m_port.line_settings.StopBits = ONESTOPBIT;
    ASSERT_TRUE(dialog.m_port.open());
}

void CommandTest::Click(int id) {
    SendMessage(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog.m_hWnd, id)));
}

void CommandTest::ClickRadio(int id) {
    SendMessage(GetDlgItem(dialog.m_hWnd, id), BM_CLICK);
}

void CommandTest::SetText(int id, const char* text) {
    SetWindowText(GetDlgItem(dialog.m_hWnd, id), text);
}

void CommandTest::SetCheck(int id, bool checked) {
    SendMessage(GetDlgItem(dialog.m_hWnd, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

void CommandTest::Select(int list, int index) {
    SendMessage(GetDlgItem(dialog.m_hWnd, list), CB_SETCURSEL, static_cast<WPARAM>(index));
}

void CommandTest::Type(int list, const char* text) {
    auto* combo = static_cast<QComboBox*>(testsupport::ControlWidget(dialog.m_hWnd, list));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

void CommandTest::ValidNeutrals() {
    SetText(IDC_GIMBAL_PITCH_NEUTRAL, "1500");
    SetText(IDC_GIMBAL_ROLL_NEUTRAL, "1500");
}

std::string CommandTest::Status() {
    return TextOf(GetDlgItem(dialog.m_hWnd, IDC_STATUS));
}

std::vector<Bytes> CommandTest::ReceivedMessages() const {
    std::vector<Bytes> messages;
    for (const testsupport::ReceivedFrame& frame : unit.received()) {
        Bytes message{frame.code()};
        message.insert(message.end(), frame.payload().begin(), frame.payload().end());
        messages.push_back(std::move(message));
    }
    return messages;
}

void CommandTest::FlushWithSave() {
    const std::size_t before = unit.receivedCount();
    Click(IDC_SAVE_ALL);
    ASSERT_TRUE(unit.waitForCode(protocol::kSaveSetting, 5s, before).has_value());
}
