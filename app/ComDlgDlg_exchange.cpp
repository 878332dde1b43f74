// The settings dialog's data exchange, initialisation, timer and slider handling.

#include "ComDlgDlg.h"

#include "resource.h"

// UpdateData(TRUE) reads the controls into the members and runs the DDV range checks;
// UpdateData(FALSE) writes the members to the controls, and the DDV checks apply only to the
// reading direction. Radius, distance, speed and the navigation values are read without any range
// check.
void CComDlgDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // DDX_Control attaches each control member on the first exchange, which runs inside
    // CDialog::OnInitDialog. Before that point these members must not be used.
    DDX_Control(pDX, IDC_MIXER_TYPE_LIST, m_mixerTypeList);
    DDX_Control(pDX, IDC_LINK_MODE_LIST, m_linkModeList);
    DDX_Control(pDX, IDC_THR_SLIDER, m_thrSlider);
    DDX_Control(pDX, IDC_RUD_SLIDER, m_rudSlider);
    DDX_Control(pDX, IDC_ELE_SLIDER, m_eleSlider);
    DDX_Control(pDX, IDC_AIL_SLIDER, m_ailSlider);
    DDX_Control(pDX, IDC_SWITCH_LIST2, m_switchList2);
    DDX_Control(pDX, IDC_SWITCH_LIST3, m_switchList3);
    DDX_Control(pDX, IDC_SWITCH_LIST1, m_switchList1);
    DDX_Control(pDX, IDC_MIX_LIST, m_mixList);
    DDX_Control(pDX, IDC_INSTALL_LIST, m_installList);
    DDX_Control(pDX, IDC_BAUD_LIST, m_baudList);
    DDX_Control(pDX, IDC_PORT_LIST, m_portList);
    DDX_Control(pDX, IDC_STATUS, m_statusEdit);
    DDX_Control(pDX, IDC_SPARE_EDIT, m_spareEdit);
    DDX_Text(pDX, IDC_AIL_GAIN, m_ailGain);
    DDV_MinMaxUInt(pDX, m_ailGain, 0, 100);
    DDX_Text(pDX, IDC_ELE_GAIN, m_eleGain);
    DDV_MinMaxUInt(pDX, m_eleGain, 0, 100);
    DDX_Text(pDX, IDC_RUD_GAIN, m_rudGain);
    DDV_MinMaxUInt(pDX, m_rudGain, 0, 100);
    DDX_Text(pDX, IDC_THR_GAIN, m_thrGain);
    DDV_MinMaxUInt(pDX, m_thrGain, 0, 100);
    DDX_Check(pDX, IDC_AIL_REVERSE, m_ailReverse);
    DDX_Check(pDX, IDC_ELE_REVERSE, m_eleReverse);
    DDX_Check(pDX, IDC_THR_REVERSE, m_thrReverse);
    DDX_Check(pDX, IDC_RUD_REVERSE, m_rudReverse);
    // IDC_INSTALL_FRONT must be the first button of its group. The member holds the zero-based
    // index of the checked button, or -1 when none is checked.
    DDX_Radio(pDX, IDC_INSTALL_FRONT, m_installDirection);
    DDX_Text(pDX, IDC_CIRCLING_RADIUS, m_circlingRadius);
    DDX_Text(pDX, IDC_MAX_DISTANCE, m_maxDistance);
    DDX_Text(pDX, IDC_CRUISING_SPEED, m_cruisingSpeed);
    DDX_Text(pDX, IDC_ROLL_RC_GAIN, m_rollRcGain);
    DDV_MinMaxUInt(pDX, m_rollRcGain, 0, 100);
    DDX_Text(pDX, IDC_ROLL_AUX, m_rollAux);
    DDV_MinMaxUInt(pDX, m_rollAux, 0, 100);
    DDX_Text(pDX, IDC_ROLL_P, m_rollP);
    DDV_MinMaxUInt(pDX, m_rollP, 0, 100);
    DDX_Text(pDX, IDC_ROLL_I, m_rollI);
    DDV_MinMaxUInt(pDX, m_rollI, 0, 100);
    DDX_Text(pDX, IDC_PITCH_RC_GAIN, m_pitchRcGain);
    DDV_MinMaxUInt(pDX, m_pitchRcGain, 0, 100);
    DDX_Text(pDX, IDC_PITCH_AUX, m_pitchAux);
    DDV_MinMaxUInt(pDX, m_pitchAux, 0, 100);
    DDX_Text(pDX, IDC_PITCH_P, m_pitchP);
    DDV_MinMaxUInt(pDX, m_pitchP, 0, 100);
    DDX_Text(pDX, IDC_PITCH_I, m_pitchI);
    DDV_MinMaxUInt(pDX, m_pitchI, 0, 100);
    DDX_Text(pDX, IDC_YAW_RC_GAIN, m_yawRcGain);
    DDV_MinMaxUInt(pDX, m_yawRcGain, 0, 100);
    DDX_Text(pDX, IDC_YAW_AUX, m_yawAux);
    DDV_MinMaxUInt(pDX, m_yawAux, 0, 100);
    DDX_Text(pDX, IDC_YAW_P, m_yawP);
    DDV_MinMaxUInt(pDX, m_yawP, 0, 100);
    DDX_Text(pDX, IDC_YAW_I, m_yawI);
    DDV_MinMaxUInt(pDX, m_yawI, 0, 100);
    DDX_Text(pDX, IDC_VERTICAL_P, m_verticalP);
    DDV_MinMaxUInt(pDX, m_verticalP, 0, 100);
    DDX_Text(pDX, IDC_VERTICAL_I, m_verticalI);
    DDV_MinMaxUInt(pDX, m_verticalI, 0, 100);
    DDX_Text(pDX, IDC_VERTICAL_AUX, m_verticalAux);
    DDV_MinMaxUInt(pDX, m_verticalAux, 0, 100);
    DDX_Check(pDX, IDC_GIMBAL_PITCH_REVERSE, m_gimbalPitchReverse);
    DDX_Check(pDX, IDC_GIMBAL_ROLL_REVERSE, m_gimbalRollReverse);
    DDX_Text(pDX, IDC_GIMBAL_PITCH_GAIN, m_gimbalPitchGain);
    DDV_MinMaxUInt(pDX, m_gimbalPitchGain, 0, 100);
    DDX_Text(pDX, IDC_GIMBAL_ROLL_GAIN, m_gimbalRollGain);
    DDV_MinMaxUInt(pDX, m_gimbalRollGain, 0, 100);
    DDX_Text(pDX, IDC_GIMBAL_PITCH_NEUTRAL, m_gimbalPitchNeutral);
    // The neutral values accept only 1020 to 2020, unlike the 0 to 100 range used for every gain.
    DDV_MinMaxUInt(pDX, m_gimbalPitchNeutral, 1020, 2020);
    DDX_Text(pDX, IDC_GIMBAL_ROLL_NEUTRAL, m_gimbalRollNeutral);
    DDV_MinMaxUInt(pDX, m_gimbalRollNeutral, 1020, 2020);
    DDX_Text(pDX, IDC_NAV_P, m_navP);
    DDX_Text(pDX, IDC_NAV_I, m_navI);
}

BOOL CComDlgDlg::OnInitDialog() {
    // The base call must come first: its exchange attaches the controls that the code below uses.
    CDialog::OnInitDialog();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // The count is zeroed here, before the timer is set or any receive notification can increment
    // it.
    m_signOfLifeCount = 0;
    // Timer 1 keeps the message waits moving; whether it could be set is not looked at.
    SetTimer(1, 100, NULL);
    // FillPortList opens each port in turn to see which exist, and selects the first one found.
    FillPortList();

    // Index 4 of the baud list matches kBaudRates[4], which is 19200.
    m_baudList.SetCurSel(4); // "19200"
    m_installList.SetCurSel(0);
    m_mixList.SetCurSel(0);
    m_switchList1.SetCurSel(4); // "Null"
    m_switchList2.SetCurSel(4);
    m_switchList3.SetCurSel(4);
    m_linkModeList.SetCurSel(0);
    m_mixerTypeList.SetCurSel(0);

    // The sliders share the 0 to 100 range that the gain boxes enforce; FALSE skips the redraw.
    m_ailSlider.SetRange(0, 100, FALSE);
    m_eleSlider.SetRange(0, 100, FALSE);
    m_thrSlider.SetRange(0, 100, FALSE);
    m_rudSlider.SetRange(0, 100, FALSE);

    // Zero checks the first radio button, in step with install-list entry 0. UpdateData then
    // writes all the members to their controls.
    m_installDirection = 0;
    UpdateData(FALSE);
    return TRUE;
}

void CComDlgDlg::OnTimer(UINT_PTR nIDEvent) {
    // Timer ticks are passed straight to the base class; the timer only exists to produce
    // messages.
    CDialog::OnTimer(nIDEvent);
}

void CComDlgDlg::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    // All four sliders are read back, whichever one moved, and UpdateData(FALSE) copies them into
    // the gain boxes. It also rewrites every other bound control from its member.
    m_ailGain = static_cast<UINT>(GetDlgItem(IDC_AIL_SLIDER)->SendMessage(TBM_GETPOS));
    m_eleGain = static_cast<UINT>(GetDlgItem(IDC_ELE_SLIDER)->SendMessage(TBM_GETPOS));
    m_thrGain = static_cast<UINT>(GetDlgItem(IDC_THR_SLIDER)->SendMessage(TBM_GETPOS));
    m_rudGain = static_cast<UINT>(GetDlgItem(IDC_RUD_SLIDER)->SendMessage(TBM_GETPOS));
    UpdateData(FALSE);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}
