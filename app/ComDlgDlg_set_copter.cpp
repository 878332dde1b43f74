// The Set commands of the visible groups: mounting direction, frame type, the copter's
// flight-control parameters and the gimbal.

#include "ComDlgDlg.h"
#include "copter_param_members.h"

#include "protocol.h"

#include <array>

namespace {

constexpr std::size_t PayloadIndex(std::size_t frameOffset) {
    return frameOffset - protocol::kOffsetPayload;
}

} // namespace

void CComDlgDlg::OnSetInstall() {
    if (!UpdateData(TRUE)) {
        return; // the prompt has told the user which box to mend
    }
    const BYTE payload[] = {protocol::InstallToDevice(m_installDirection)};
    SendAndSave(protocol::kSetInstall, payload);
}

void CComDlgDlg::OnSetMixerType() {
    // No data exchange here: the list's selection is all the command needs.
    const std::optional<BYTE> frameType = SelectedEntry(m_mixerTypeList, "No frame type selected!");
    if (!frameType) {
        return;
    }
    const BYTE payload[] = {*frameType};
    SendAndSave(protocol::kSetCopterType, payload);
}

void CComDlgDlg::OnSetParameters() {
    if (!UpdateData(TRUE)) {
        return;
    }
    std::array<BYTE, protocol::kCopterParamCount> payload{};
    for (std::size_t i = 0; i < payload.size(); ++i) {
        const auto param = static_cast<std::size_t>(protocol::kCopterParamCommandOrder[i]);
        payload[i] = static_cast<BYTE>(this->*kCopterParamMembers[param]);
    }
    SendAndSave(protocol::kSetCopterParameter, payload);
}

void CComDlgDlg::OnSetGimbal() {
    if (!UpdateData(TRUE)) {
        return;
    }
    std::array<BYTE, protocol::kGimbalPayloadSize> payload{};
    // The gimbal flags go unshifted, 0 or 1.
    payload[PayloadIndex(protocol::kGimbalRollReverseOffset)] =
        static_cast<BYTE>(m_gimbalRollReverse);
    payload[PayloadIndex(protocol::kGimbalPitchReverseOffset)] =
        static_cast<BYTE>(m_gimbalPitchReverse);
    payload[PayloadIndex(protocol::kGimbalRollGainOffset)] = static_cast<BYTE>(m_gimbalRollGain);
    payload[PayloadIndex(protocol::kGimbalPitchGainOffset)] = static_cast<BYTE>(m_gimbalPitchGain);
    protocol::PutU16(&payload[PayloadIndex(protocol::kGimbalRollNeutralOffset)],
                     m_gimbalRollNeutral);
    protocol::PutU16(&payload[PayloadIndex(protocol::kGimbalPitchNeutralOffset)],
                     m_gimbalPitchNeutral);
    SendAndSave(protocol::kSetGimbal, payload);
}
