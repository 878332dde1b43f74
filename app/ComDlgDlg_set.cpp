// What every Set command shares: the send followed by the save, and the refusal of a list
// that has no entry selected.

#include "ComDlgDlg.h"

void CComDlgDlg::SendAndSave(BYTE code, std::span<const BYTE> payload) {
    SendCommand(code, payload);
    SaveAfterSet();
}

std::optional<BYTE> CComDlgDlg::SelectedEntry(const CComboBox& list, LPCTSTR refusal) {
    // The lists are editable: typing leaves them without a selection, and then no code that
    // the unit knows can be sent.
    const int index = list.GetCurSel();
    if (index == CB_ERR) {
        m_statusEdit.SetWindowText(refusal);
        return std::nullopt;
    }
    return static_cast<BYTE>(index);
}
