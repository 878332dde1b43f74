// Dialog data exchange: moving values between a dialog's controls and its members, with the
// checks and prompts of the reading direction.
#pragma once

#include "afxwnd.h"

// String-table numbers of the prompts.
inline constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714; // a number outside %1 to %2
inline constexpr UINT AFX_IDP_PARSE_UINT = 61719;      // text that holds no unsigned number

// One exchange in one direction: TRUE reads and checks the controls, FALSE fills them.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control `nIDC` of the dialog, remembered as the one a failure concerns.
    HWND PrepareCtrl(int nIDC);
    // The same for an edit control, whose text a failure selects.
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange as failed: the focus goes to the last prepared control (its whole text
    // selected when it is an edit control) and UpdateData returns FALSE.
    [[noreturn]] void Fail();

private:
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// Attaches `rControl` to control `nIDC` on the first exchange; later ones leave it.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// An unsigned number as decimal text; the parse prompt when the text holds no number.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
// When reading: the range prompt when the value just read lies outside minVal..maxVal.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
// A tick box: 0 cleared, 1 ticked; a value outside 0..2 is first set to 0 when filling.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The radio group that starts at `nIDC`: the index of the button that is on, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
