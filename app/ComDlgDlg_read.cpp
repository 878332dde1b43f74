// The read requests: each button asks the unit for one group of settings, whose reply the
// dispatch shows when it arrives; Read All asks for the four groups the dialog shows.

#include "ComDlgDlg.h"

#include "protocol.h"

namespace {

// Read All gives each reply this long before it asks for the next group.
constexpr UINT kReadAllSpacingMs = 100;

} // namespace

void CComDlgDlg::OnReadInstall() {
    SendCommand(protocol::kReadInstall, {});
}

void CComDlgDlg::OnReadMixerType() {
    SendCommand(protocol::kReadCopterType, {});
}

void CComDlgDlg::OnReadParameters() {
    SendCommand(protocol::kReadCopterParameter, {});
}

void CComDlgDlg::OnReadGimbal() {
    SendCommand(protocol::kReadGimbal, {});
}

void CComDlgDlg::OnReadGains() {
    SendCommand(protocol::kReadGains, {});
}

void CComDlgDlg::OnReadReverse() {
    SendCommand(protocol::kReadReverse, {});
}

void CComDlgDlg::OnReadMix() {
    SendCommand(protocol::kReadMix, {});
}

void CComDlgDlg::OnReadSwitch() {
    SendCommand(protocol::kReadSwitch, {});
}

void CComDlgDlg::OnReadRadiusSpeed() {
    SendCommand(protocol::kReadRadiusSpeed, {});
}

// One reply carries both the circling radius and the cruising speed.
void CComDlgDlg::OnReadSpeed() {
    OnReadRadiusSpeed();
}

void CComDlgDlg::OnReadLinkMode() {
    SendCommand(protocol::kReadLinkMode, {});
}

void CComDlgDlg::OnReadMaxDistance() {
    SendCommand(protocol::kReadMaxDistance, {});
}

void CComDlgDlg::OnReadAll() {
    OnReadInstall();
    PumpMessages(kReadAllSpacingMs);
    OnReadMixerType();
    PumpMessages(kReadAllSpacingMs);
    OnReadParameters();
    PumpMessages(kReadAllSpacingMs);
    OnReadGimbal();
    PumpMessages(kReadAllSpacingMs);
}
