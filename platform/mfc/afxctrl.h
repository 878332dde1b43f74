// The control classes that the dialog binds its members to. Each is constructed unattached,
// is attached to its control by the data exchange, and destroys its window when it is
// destroyed while still attached.
#pragma once

#include "afxwnd.h"

// An editable drop-down list.
class CComboBox : public CWnd {
public:
    // Appends the entry (a sorted list places it by its text); its index.
    int AddString(LPCTSTR lpszString);
    // Removes every entry and empties the shown text.
    void ResetContent();
    // Selects the entry and shows its text; CB_ERR (and no selection) for an index that names
    // no entry.
    int SetCurSel(int nSelect);
    // The selected entry's index; CB_ERR when none is selected.
    int GetCurSel() const;
    // The number of entries.
    int GetCount() const;
};

// An edit control.
class CEdit : public CWnd {};

// A horizontal slider.
class CSliderCtrl : public CWnd {
public:
    // Sets the least and greatest position.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    // Moves the thumb, held within the range; sends no scroll message.
    void SetPos(int nPos);
    int GetPos() const;
};
