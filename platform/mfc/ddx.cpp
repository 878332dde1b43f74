/*
 * Moves values between a dialog's controls and the program's variables, and checks them.
 * UpdateData runs DoDataExchange with a CDataExchange whose direction each DDX_ function follows:
 * saving reads the control and loading writes it. Each DDX_ function first prepares its control,
 * which records it as the last one. A failed read or range check shows a prompt and calls Fail,
 * which returns focus to that control and throws, ending the exchange; a DDV_ check must therefore
 * follow the DDX_ call of its own control.
 */
#include "afxapp.h"
#include "afxdd.h"
#include "afxres.h"
#include "dialog_window.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Thrown by CDataExchange::Fail and caught by UpdateData.
struct DataExchangeFailure {};

// The blanks of the C locale: the space and the characters from tab to carriage return.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The unsigned decimal reading of "%u": blanks skipped, one sign, the run of digits, the rest
// ignored; a minus sign gives the two's complement. A number too large for 32 bits reads as
// the largest one, so that a range check refuses it. Nothing when no digit is found.
std::optional<UINT> ReadUnsigned(const char* text) {
    while (IsBlank(*text)) {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    if (!IsDigit(*text)) {
        return std::nullopt;
    }
    constexpr unsigned long long kLargest = 0xFFFFFFFFull;
    unsigned long long magnitude = 0;
    for (; IsDigit(*text); ++text) {
        // Capping at one past the largest keeps the product from overflowing on long runs of
        // digits: "99999999999" stays at 4294967296 and reads as 4294967295.
        magnitude = std::min(magnitude * 10 + static_cast<unsigned>(*text - '0'), kLargest + 1);
    }
    if (magnitude > kLargest) {
        return static_cast<UINT>(kLargest);
    }
    const UINT value = static_cast<UINT>(magnitude);
    // "-1" reads as 4294967295; a negative number too large for 32 bits has already read as the
    // largest.
    return negative ? 0u - value : value;
}

// The prompt with %1 and %2 replaced by the two texts.
std::string FormatPrompt(const char* prompt, const std::string& first, const std::string& second) {
    std::string text;
    for (const char* p = prompt != nullptr ? prompt : ""; *p != '\0'; ++p) {
        // Any other % is copied as it is, and the increment skips the digit of a replaced pair:
        // "from %1 to %2" with "1" and "10" gives "from 1 to 10".
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            text += p[1] == '1' ? first : second;
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

void ShowPrompt(const char* text) {
    AfxMessageBox(text != nullptr ? text : "", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// Only DataExchangeFailure is caught; the logic_error of a missing control passes on to the
// caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange exchange(this, bSaveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const DataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (control == nullptr) {
        // A binding to a control the template lacks is a fault of the program, not of input.
        throw std::logic_error("data exchange with a missing control " + std::to_string(nIDC));
    }
    // Fail uses these to find the control again and to decide whether to select its text.
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    const HWND control = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return control;
}

// Throws in every case, so the code after a call to Fail never runs.
void CDataExchange::Fail() {
    if (const HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
        ::SetFocus(control);
        if (m_bEditLastControl) {
            ::SendMessage(control, EM_SETSEL, 0, -1);
        }
    }
    throw DataExchangeFailure{};
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd == nullptr) {
        rControl.SubclassWindow(pDX->PrepareCtrl(nIDC));
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        char text[64];
        ::GetWindowText(control, text, sizeof text);
        const std::optional<UINT> number = ReadUnsigned(text);
        if (!number) {
            ShowPrompt(AfxLoadString(AFX_IDP_PARSE_UINT));
            pDX->Fail();
        }
        // Reached only with a number, since Fail throws.
        value = *number;
    } else {
        // A UINT has at most ten digits, so 16 bytes hold it with its terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%u", value);
        ::SetWindowText(control, text);
    }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) {
        return;
    }
    ShowPrompt(FormatPrompt(AfxLoadString(AFX_IDP_PARSE_INT_RANGE), std::to_string(minVal),
                            std::to_string(maxVal))
                   .c_str());
    pDX->Fail();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // Only BST_CHECKED reads as 1; an indeterminate state reads as 0.
        value = ::SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        return;
    }
    // A value outside 0..2 is reset in the variable too, and is then written as unchecked.
    if (value < 0 || value > 2) {
        value = 0;
    }
    ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    const HWND first = pDX->PrepareCtrl(nIDC);
    mfcqt::Window* start = mfcqt::FindWindow(first);
    const std::vector<mfcqt::Window*> group = start->dialog().GroupOf(start);
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no counted button is checked.
        value = -1;
    }
    // Counts only radio buttons, from the one of nIDC to the end of its group; members before it
    // and other controls get no index.
    int index = 0;
    bool counting = false;
    for (mfcqt::Window* member : group) {
        counting = counting || member == start;
        if (!counting || !member->IsRadioButton()) {
            continue;
        }
        if (pDX->m_bSaveAndValidate) {
            // When several buttons are checked, the last one wins.
            if (member->ClassProc(BM_GETCHECK, 0, 0) == BST_CHECKED) {
                value = index;
            }
        } else {
            ::SendMessage(member->handle(), BM_SETCHECK, index == value ? BST_CHECKED : 0, 0);
        }
        ++index;
    }
}
