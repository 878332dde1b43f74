// The dialog member that holds each copter parameter, in the order of protocol::CopterParam:
// the command and the reply each walk it in their own order.
#pragma once

#include "ComDlgDlg.h"
#include "protocol.h"

#include <array>

inline constexpr std::array<UINT CComDlgDlg::*, protocol::kCopterParamCount> kCopterParamMembers = {
    &CComDlgDlg::m_rollRcGain, &CComDlgDlg::m_rollAux,     &CComDlgDlg::m_rollP,
    &CComDlgDlg::m_rollI,      &CComDlgDlg::m_pitchRcGain, &CComDlgDlg::m_pitchAux,
    &CComDlgDlg::m_pitchP,     &CComDlgDlg::m_pitchI,      &CComDlgDlg::m_yawRcGain,
    &CComDlgDlg::m_yawAux,     &CComDlgDlg::m_yawP,        &CComDlgDlg::m_yawI,
    &CComDlgDlg::m_verticalP,  &CComDlgDlg::m_verticalI,   &CComDlgDlg::m_verticalAux,
    &CComDlgDlg::m_navP,       &CComDlgDlg::m_navI,
};
