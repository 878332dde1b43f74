// The Set commands of the fixed-wing groups: the four channel gains, the servo reverse flags
// and the wing mixing. The groups are hidden; their buttons' commands still reach these.

#include "ComDlgDlg.h"

#include "protocol.h"

void CComDlgDlg::SetChannelGain(BYTE code, const UINT& gain, CSliderCtrl& slider) {
    if (!UpdateData(TRUE)) {
        return; // the prompt has told the user which box to mend
    }
    const BYTE payload[] = {static_cast<BYTE>(gain)};
    SendCommand(code, payload);
    // The checked gain is 0 to 100, inside the slider's range; edit and slider now agree.
    slider.SetPos(static_cast<int>(gain));
    SaveAfterSet();
}

void CComDlgDlg::OnSetAileronGain() {
    SetChannelGain(protocol::kSetAilGain, m_ailGain, m_ailSlider);
}

void CComDlgDlg::OnSetElevatorGain() {
    SetChannelGain(protocol::kSetEleGain, m_eleGain, m_eleSlider);
}

void CComDlgDlg::OnSetThrottleGain() {
    SetChannelGain(protocol::kSetThrGain, m_thrGain, m_thrSlider);
}

void CComDlgDlg::OnSetRudderGain() {
    SetChannelGain(protocol::kSetRudGain, m_rudGain, m_rudSlider);
}

void CComDlgDlg::OnSetReverse() {
    if (!UpdateData(TRUE)) {
        return;
    }
    const BYTE payload[] = {
        protocol::ReverseFlagToDevice(m_ailReverse),
        protocol::ReverseFlagToDevice(m_eleReverse),
        protocol::ReverseFlagToDevice(m_thrReverse),
        protocol::ReverseFlagToDevice(m_rudReverse),
    };
    SendAndSave(protocol::kSetReverse, payload);
}

void CComDlgDlg::OnSetMix() {
    // No data exchange here: the list's selection is all the command needs.
    const std::optional<BYTE> mixing = SelectedEntry(m_mixList, "No wing mixing selected!");
    if (!mixing) {
        return;
    }
    const BYTE payload[] = {protocol::MixToDevice(*mixing)};
    SendAndSave(protocol::kSetMix, payload);
}
