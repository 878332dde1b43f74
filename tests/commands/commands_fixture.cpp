/*
 * Carries out the user's actions on the dialog for the command tests. Controls are found by their
 * ids and driven with the messages that a click, a tick, a selection or typing produces. The
 * unit's record is read back as code-plus-payload messages for comparison.
 */
#include "commands_fixture.h"

#include "afxqt.h"
#include "protocol.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

void CommandTest::OpenPort() {
    // Before opening, the list must show only this unit's port: "COM3\r\n" for kPort 3.
    ASSERT_EQ(TextOf(dialog.m_portList.m_hWnd), "COM" + std::to_string(kPort) + "\r\n");
    ASSERT_TRUE(OpenShownPort());
}

void CommandTest::ClosePort() {
    Click(IDC_OPEN_CLOSE);
    ASSERT_FALSE(g_portOpen);
}

void CommandTest::ClickRadio(int id) {
    // BM_CLICK acts as a user's click, unlike the BM_SETCHECK that SetCheck sends.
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
    // Selecting the old text first makes the typed keys replace it rather than add to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

void CommandTest::ValidNeutrals() {
    SetText(IDC_GIMBAL_PITCH_NEUTRAL, "1500");
    SetText(IDC_GIMBAL_ROLL_NEUTRAL, "1500");
}

std::vector<Bytes> CommandTest::ReceivedMessages() const {
    std::vector<Bytes> messages;
    for (const testsupport::ReceivedFrame& frame : unit.received()) {
        // The code byte comes first, then the payload, the same shape in which the tests build
        // their expected Bytes.
        Bytes message{frame.code()};
        message.insert(message.end(), frame.payload().begin(), frame.payload().end());
        messages.push_back(std::move(message));
    }
    return messages;
}

void CommandTest::FlushWithSave() {
    // Counting from here keeps an earlier save from satisfying the wait.
    const std::size_t before = unit.receivedCount();
    Click(IDC_SAVE_ALL);
    ASSERT_TRUE(unit.waitForCode(protocol::kSaveSetting, 5s, before).has_value());
}
