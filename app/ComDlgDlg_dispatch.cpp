// What the dialog does with each good frame: a reply puts its values into the dialog and
// reports itself in the status box, an acknowledgement names the command the unit took, and
// a status frame counts as a sign of life. The frame lies at the start of g_rxBuffer.

#include "ComDlgDlg.h"
#include "copter_param_members.h"

#include "protocol.h"
#include "receiver.h"

#include <array>
#include <cstddef>
#include <string>

namespace {

// One row of the acknowledgement table. kAcknowledgeTexts is searched from the top and the first
// row whose code matches wins, so a code listed twice would only ever show its first text.
struct AcknowledgeText {
    BYTE code;
    const char* text;
};

// The status text of each acknowledged command but the save, which adds a note instead.
constexpr AcknowledgeText kAcknowledgeTexts[] = {
    {protocol::kSetMaxDistance, "Set Max Distance Done!"},
    {protocol::kGyroInit, "Gyro Init Done!"},
    {protocol::kSetInstall, "Install Setting Done!"},
    {protocol::kRecordNeutral, "Record Neutral Attitude OK!"},
    {protocol::kSetAilGain, "AIL Gain Set OK!"},
    {protocol::kSetEleGain, "ELE Gain Set OK!"},
    {protocol::kSetThrGain, "THR Gain Set OK!"},
    {protocol::kSetRudGain, "RUD Gain Set OK!"},
    {protocol::kSetSwitch, "Switch Set OK!"},
    {protocol::kSetCopterParameter, "Copter Parameter Set OK!"},
    {protocol::kSetCopterType, "Copter Type Set OK!"},
    {protocol::kSetGimbal, "Copter Pantilt Parameter Set OK!"},
    {protocol::kSetCruisingSpeed, "Cruising Speed Set OK!"},
    {protocol::kSetCirclingRadius, "Circling Radius Set OK!"},
    {protocol::kSetLinkMode, "Link Mode Set OK!"},
    {protocol::kSetReverse, "Reverse Setting Done!"},
    {protocol::kSetMix, "Mix Setting Done!"},
};

// The note is appended to whatever the status box already shows. Example: "AIL Gain Set OK!"
// becomes "AIL Gain Set OK! ---- Save Setting Done".
constexpr const char* kSaveNote = " ---- Save Setting Done";
// This mark is part of kSaveNote itself, so once the note has been appended, a second save
// acknowledgement finds the mark and leaves the box unchanged.
constexpr const char* kSaveNoteMark = "----";

// Replaces the whole text of the status box; nothing is appended.
void ShowStatus(CComDlgDlg& dlg, const char* text) {
    dlg.m_statusEdit.SetWindowText(text);
}

// Each Take... applies one reply, its effects in the order the dialog has always had them.
void TakeMaxDistance(CComDlgDlg& dlg, const BYTE* frame) {
    // The 32-bit value starts at the first payload byte. UpdateData(FALSE) writes every bound
    // member to its control, so text typed but not yet read back into the other boxes is
    // overwritten as well.
    dlg.m_maxDistance = protocol::GetU32(frame + 4);
    dlg.UpdateData(FALSE);
    ShowStatus(dlg, "Read Max Distance Done!");
}

void TakeInstall(CComDlgDlg& dlg, const BYTE* frame) {
    ShowStatus(dlg, "Read Install Setting Done!");
    // The same list index goes to both the install list and the radio group's member, which keeps
    // the two in step. UpdateData then checks the matching radio button.
    const int index = protocol::InstallFromDevice(frame[4]);
    dlg.m_installList.SetCurSel(index);
    dlg.m_installDirection = index;
    dlg.UpdateData(FALSE);
}

void TakeGains(CComDlgDlg& dlg, const BYTE* frame) {
    // Payload bytes 4 to 7 arrive in the order aileron, elevator, throttle, rudder. The sliders
    // are not bound by the data exchange, so they are positioned separately after the boxes.
    dlg.m_ailGain = frame[4];
    dlg.m_eleGain = frame[5];
    dlg.m_thrGain = frame[6];
    dlg.m_rudGain = frame[7];
    dlg.UpdateData(FALSE);
    dlg.m_ailSlider.SetPos(frame[4]);
    dlg.m_eleSlider.SetPos(frame[5]);
    dlg.m_thrSlider.SetPos(frame[6]);
    dlg.m_rudSlider.SetPos(frame[7]);
    ShowStatus(dlg, "Read Gain Value Done!");
}

void TakeSwitch(CComDlgDlg& dlg, const BYTE* frame) {
    // The switch lists have no data-exchange binding, so setting their selections is enough and no
    // UpdateData follows.
    dlg.m_switchList1.SetCurSel(dlg.SwitchModeFromDevice(frame[4]));
    dlg.m_switchList2.SetCurSel(dlg.SwitchModeFromDevice(frame[5]));
    dlg.m_switchList3.SetCurSel(dlg.SwitchModeFromDevice(frame[6]));
    ShowStatus(dlg, "Read Switch Setting Done!");
}

// The reply carries the parameters in its own order, not in the command's.
void TakeCopterParameters(CComDlgDlg& dlg, const BYTE* frame) {
    // Payload byte k belongs to the parameter whose index is kCopterParamReplyOrder[k], and
    // kCopterParamMembers turns that index into the dialog member that receives the byte.
    for (std::size_t k = 0; k < protocol::kCopterParamCount; ++k) {
        const auto param = static_cast<std::size_t>(protocol::kCopterParamReplyOrder[k]);
        dlg.*kCopterParamMembers[param] = frame[protocol::kOffsetPayload + k];
    }
    dlg.UpdateData(FALSE);
    ShowStatus(dlg, "Read Copter Parameter Done!");
}

void TakeCopterType(CComDlgDlg& dlg, const BYTE* frame) {
    // The raw byte is used directly as the list index. A code the list has no entry for clears the
    // selection, so GetCurSel returns -1 and DrawMixerDiagram draws nothing.
    dlg.m_mixerTypeList.SetCurSel(frame[4]);
    ShowStatus(dlg, "Read Copter Type Setting Done!");
    dlg.DrawMixerDiagram(dlg.m_mixerTypeList.GetCurSel());
}

void TakeGimbal(CComDlgDlg& dlg, const BYTE* frame) {
    dlg.m_gimbalRollReverse = frame[protocol::kGimbalRollReverseOffset];
    dlg.m_gimbalPitchReverse = frame[protocol::kGimbalPitchReverseOffset];
    dlg.m_gimbalRollGain = frame[protocol::kGimbalRollGainOffset];
    dlg.m_gimbalPitchGain = frame[protocol::kGimbalPitchGainOffset];
    // The two neutral values are 16 bits wide; the reverse flags and the gains are single bytes.
    dlg.m_gimbalRollNeutral = protocol::GetU16(frame + protocol::kGimbalRollNeutralOffset);
    dlg.m_gimbalPitchNeutral = protocol::GetU16(frame + protocol::kGimbalPitchNeutralOffset);
    dlg.UpdateData(FALSE);
    ShowStatus(dlg, "Read Pantilt Parameter Done!");
}

void TakeLinkMode(CComDlgDlg& dlg, const BYTE* frame) {
    // The byte is used directly as the link-mode list index; the list is unbound, so no UpdateData
    // follows.
    dlg.m_linkModeList.SetCurSel(frame[4]);
    ShowStatus(dlg, "Read Link Mode Setting Done!");
}

void TakeRadiusSpeed(CComDlgDlg& dlg, const BYTE* frame) {
    // The unit's speed byte is converted to km/h before it is shown, while the radius is taken as
    // it arrives.
    dlg.m_cruisingSpeed = protocol::SpeedDeviceToKmh(frame[protocol::kRadiusSpeedSpeedOffset]);
    dlg.m_circlingRadius = protocol::GetU16(frame + protocol::kRadiusSpeedRadiusOffset);
    dlg.UpdateData(FALSE);
    ShowStatus(dlg, "Read Circling Radius And Cruising Speed Done!");
}

void TakeReverse(CComDlgDlg& dlg, const BYTE* frame) {
    // A single byte of flags is split into the four reverse tick boxes.
    const protocol::ReverseFlags flags = protocol::ReverseFromDevice(frame[4]);
    dlg.m_ailReverse = flags.aileron;
    dlg.m_eleReverse = flags.elevator;
    dlg.m_thrReverse = flags.throttle;
    dlg.m_rudReverse = flags.rudder;
    dlg.UpdateData(FALSE);
    ShowStatus(dlg, "Read Reverse Setting Done!");
}

void TakeMix(CComDlgDlg& dlg, const BYTE* frame) {
    // MixFromDevice maps the unit's code to the mix list index.
    dlg.m_mixList.SetCurSel(protocol::MixFromDevice(frame[4]));
    ShowStatus(dlg, "Read Mix Setting Done!");
}

} // namespace

void CComDlgDlg::OnFrame() {
    const BYTE* frame = g_rxBuffer;
    const BYTE code = frame[protocol::kOffsetCode];
    // A frame too short for its layout would be read from what earlier frames left in the
    // buffer, so it is left alone.
    const protocol::ReplyInfo* layout = protocol::FindReply(code);
    // Codes that FindReply does not know are dropped here, so the switch below only ever sees
    // codes that have a known layout.
    if (layout == nullptr || frame[protocol::kOffsetLength] < layout->leastLength) {
        return;
    }
    switch (code) {
    case protocol::kReplyMaxDistance:
        TakeMaxDistance(*this, frame);
        break;
    case protocol::kReplyInstall:
        TakeInstall(*this, frame);
        break;
    case protocol::kReplyGains:
        TakeGains(*this, frame);
        break;
    case protocol::kReplySwitch:
        TakeSwitch(*this, frame);
        break;
    case protocol::kReplyCopterParameter:
        TakeCopterParameters(*this, frame);
        break;
    case protocol::kReplyCopterType:
        TakeCopterType(*this, frame);
        break;
    case protocol::kReplyGimbal:
        TakeGimbal(*this, frame);
        break;
    case protocol::kReplyLinkMode:
        TakeLinkMode(*this, frame);
        break;
    case protocol::kReplyRadiusSpeed:
        TakeRadiusSpeed(*this, frame);
        break;
    case protocol::kReplyReverse:
        TakeReverse(*this, frame);
        break;
    case protocol::kReplyMix:
        TakeMix(*this, frame);
        break;
    case protocol::kStatus1:
    case protocol::kStatus2:
    case protocol::kStatus3:
        // The count is only ever incremented; OnAutoConnect compares it against a snapshot it
        // takes before probing.
        ++m_signOfLifeCount;
        break;
    case protocol::kAcknowledge:
        OnAcknowledge();
        break;
    // Codes that have a layout but no case here are passed over.
    default:
        break;
    }
}

void CComDlgDlg::OnAcknowledge() {
    // The acknowledgement carries the code of the command the unit took in its first payload byte.
    const BYTE echoed = g_rxBuffer[protocol::kOffsetPayload];
    if (echoed == protocol::kSaveSetting) {
        // Added to what the box shows, normally the acknowledged Set command's text; once.
        std::string shown;
        m_statusEdit.GetWindowText(shown);
        if (shown.find(kSaveNoteMark) == std::string::npos) {
            ShowStatus(*this, (shown + kSaveNote).c_str());
        }
        return;
    }
    // An echoed code that is not in the table leaves the status box as it is.
    for (const AcknowledgeText& entry : kAcknowledgeTexts) {
        if (entry.code == echoed) {
            ShowStatus(*this, entry.text);
            return;
        }
    }
}

int CComDlgDlg::SwitchModeFromDevice(int code) {
    // Forwards to the protocol's mapping; the dialog's own state is not used.
    return protocol::SwitchModeFromDevice(code);
}
