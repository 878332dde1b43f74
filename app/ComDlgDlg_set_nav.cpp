// The Set commands of the fixed-wing flight modes and navigation: the switch modes, gyro
// initialisation, the level-flight attitude, circling radius, link mode, maximum distance
// and cruising speed. Their groups are hidden; their buttons' commands still reach these.

#include "ComDlgDlg.h"

#include "protocol.h"

#include <algorithm>
#include <array>

BYTE CComDlgDlg::SwitchModeToDevice(UINT index) {
    return protocol::SwitchModeToDevice(index);
}

void CComDlgDlg::OnSetSwitch() {
    // A list without a selection reports -1, which maps to "Null" like the entry itself.
    const std::array<BYTE, 3> modes = {
        SwitchModeToDevice(static_cast<UINT>(m_switchList1.GetCurSel())),
        SwitchModeToDevice(static_cast<UINT>(m_switchList2.GetCurSel())),
        SwitchModeToDevice(static_cast<UINT>(m_switchList3.GetCurSel())),
    };
    if (std::find(modes.begin(), modes.end(), protocol::kSwitchNull) == modes.end()) {
        m_statusEdit.SetWindowText("One Mode Must be Null!");
        return;
    }
    SendAndSave(protocol::kSetSwitch, modes);
}

void CComDlgDlg::OnGyroInit() {
    SendAndSave(protocol::kGyroInit, {});
}

void CComDlgDlg::OnRecordNeutral() {
    SendAndSave(protocol::kRecordNeutral, {});
}

void CComDlgDlg::OnSetRadius() {
    if (!UpdateData(TRUE)) {
        return; // the prompt has told the user which box to mend
    }
    std::array<BYTE, 2> payload{};
    protocol::PutU16(payload.data(), m_circlingRadius); // the bits above 16 are dropped
    SendAndSave(protocol::kSetCirclingRadius, payload);
}

void CComDlgDlg::OnSetLinkMode() {
    // The list's index is the unit's code: 0 "RC", 1 "RADIO".
    const std::optional<BYTE> linkMode = SelectedEntry(m_linkModeList, "No link mode selected!");
    if (!linkMode) {
        return;
    }
    const BYTE payload[] = {*linkMode};
    SendAndSave(protocol::kSetLinkMode, payload);
}

void CComDlgDlg::OnSetMaxDistance() {
    if (!UpdateData(TRUE)) {
        return;
    }
    std::array<BYTE, 4> payload{};
    protocol::PutU32(payload.data(), m_maxDistance);
    SendAndSave(protocol::kSetMaxDistance, payload);
}

void CComDlgDlg::OnSetSpeed() {
    if (!UpdateData(TRUE)) {
        return;
    }
    const BYTE payload[] = {protocol::SpeedKmhToDevice(m_cruisingSpeed)};
    SendAndSave(protocol::kSetCruisingSpeed, payload);
}
