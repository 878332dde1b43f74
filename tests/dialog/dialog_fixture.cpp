/*
 * Sends the dialog's two push-button clicks and its timer through the observing dialog's map, so
 * that each one is recorded before the dialog's own handling runs. It also reads a list control's
 * entries through the widget behind the list's handle.
 */
#include "dialog_fixture.h"

#include "afxqt.h"

#include <QComboBox>

BEGIN_MESSAGE_MAP(ObservedDlg, CComDlgDlg)
ON_BN_CLICKED(IDC_OPEN_CLOSE, &ObservedDlg::OnOpenCloseClicked)
ON_BN_CLICKED(IDC_READ_ALL, &ObservedDlg::OnReadAllClicked)
ON_WM_TIMER()
END_MESSAGE_MAP()

void ObservedDlg::OnCancel() {
    ++cancels;
    CComDlgDlg::OnCancel();
}

void ObservedDlg::OnTimer(UINT_PTR nIDEvent) {
    timerTicks.push_back(nIDEvent);
    timerTimes.push_back(std::chrono::steady_clock::now());
    CComDlgDlg::OnTimer(nIDEvent);
}

std::vector<std::string> EntriesOf(HWND list) {
    auto* combo = static_cast<QComboBox*>(AfxWidgetFromHandle(list));
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries.push_back(combo->itemText(i).toStdString());
    }
    return entries;
}
