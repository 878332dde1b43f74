// Dialogs built from a template and run modally, and the message wait that handlers use to
// stay live while they give the other side time to answer.
#pragma once

#include "afxwnd.h"

// Takes the user-interface thread's next message, waiting as long as it takes for one to
// arrive, and dispatches it (and any others that arrived with it) to its window. While it
// runs, the dialogs' keyboard interface (Tab, Enter, Esc, arrows between buttons) is
// inactive, and a dialog ended by a handler ends only once its outermost handler returns.
void WaitAndDispatchMessage();

class CDialog : public CWnd {
public:
    // The dialog of template `nIDTemplate`, owned by `pParentWnd` (nullptr: none).
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Destroys the dialog window if it still exists.
    ~CDialog() override;

    // Creates the window from the template, initialises it, dispatches messages until the
    // dialog is ended, destroys the window and returns the end code; -1 when the window
    // can't be created.
    virtual INT_PTR DoModal();
    // Ends the modal run with `nResult` once no handler of the dialog is running.
    void EndDialog(int nResult);
    // Converts a rectangle from this dialog's units into pixels.
    void MapDialogRect(LPRECT lpRect) const;

    // Fills the lists from the template's list data, then fills the controls from the
    // members; TRUE puts the focus on the first control that takes it.
    virtual BOOL OnInitDialog();

    // Commands that the dialog's maps leave go on to the application.
    BOOL OnCmdMsg(UINT nID, int nCode) override;

protected:
    // Reads and checks the controls, then ends the dialog with IDOK.
    virtual void OnOK();
    // Ends the dialog with IDCANCEL.
    virtual void OnCancel();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
};
