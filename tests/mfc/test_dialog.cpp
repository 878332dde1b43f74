/*
 * Builds the test dialog's template, list entries and prompt strings, and registers them before
 * any test runs, so that any dialog made with IDD_TEST is built from them. The message maps send
 * clicks, timer ticks, scrolls, paints and the posted test message to handlers that count or
 * record what reached them, and the tests then read those fields. DoDataExchange ties three
 * controls to member objects and moves the values of the others into plain members.
 * WaitWithMessages keeps dispatching messages, driven by the dialog's own timer, until a condition
 * holds or time runs out.
 */
#include "test_dialog.h"

#include <array>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kValueBox = kChild | WS_TABSTOP | WS_BORDER | ES_CENTER | ES_AUTOHSCROLL;
constexpr DWORD kList = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN;

// Each item gives its class, style, position and size in dialog units, control id and text; the
// group box and the label share id -1. WS_GROUP on IDC_RADIO_A opens the radio group and WS_GROUP
// on IDC_AFTER closes it, so DDX_Radio sees exactly the four buttons 400..403. IDC_HIDDEN and
// IDCANCEL lack WS_VISIBLE, which is why they start hidden.
const std::array kItems = {
    DialogItemTemplate{WC_BUTTON, kChild | BS_GROUPBOX, 5, 5, 190, 55, -1, "Values"},
    DialogItemTemplate{WC_STATIC, kChild | SS_LEFT, 10, 17, 30, 8, -1, "Number"},
    DialogItemTemplate{WC_EDIT, kValueBox, 45, 15, 30, 12, IDC_NUMBER, ""},
    DialogItemTemplate{WC_EDIT, kValueBox, 80, 15, 30, 12, IDC_FREE, ""},
    DialogItemTemplate{WC_BUTTON, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 15, 40, 12, IDOK,
                       "OK"},
    DialogItemTemplate{WC_BUTTON, kChild | WS_TABSTOP, 120, 30, 40, 12, IDC_OTHER, "Other"},
    DialogItemTemplate{WC_BUTTON, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 32, 40, 10, IDC_TICK,
                       "Tick"},
    DialogItemTemplate{WC_BUTTON, kChild | WS_GROUP | BS_AUTORADIOBUTTON, 10, 45, 20, 10,
                       IDC_RADIO_A, "A"},
    DialogItemTemplate{WC_BUTTON, kChild | BS_AUTORADIOBUTTON, 35, 45, 20, 10, IDC_RADIO_A + 1,
                       "B"},
    DialogItemTemplate{WC_BUTTON, kChild | BS_AUTORADIOBUTTON, 60, 45, 20, 10, IDC_RADIO_A + 2,
                       "C"},
    DialogItemTemplate{WC_BUTTON, kChild | BS_AUTORADIOBUTTON, 85, 45, 20, 10, IDC_RADIO_A + 3,
                       "D"},
    DialogItemTemplate{WC_BUTTON, kChild | WS_GROUP | WS_TABSTOP, 120, 45, 40, 12, IDC_AFTER,
                       "After"},
    DialogItemTemplate{WC_COMBOBOX, kList | CBS_SORT, 10, 65, 60, 60, IDC_SORTED, ""},
    DialogItemTemplate{WC_COMBOBOX, kList, 80, 65, 60, 60, IDC_LIST, ""},
    DialogItemTemplate{TRACKBAR_CLASS, kChild | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS, 10, 90, 100,
                       15, IDC_SLIDER, ""},
    DialogItemTemplate{WC_EDIT, WS_CHILD | WS_TABSTOP | WS_BORDER, 10, 110, 30, 12, IDC_HIDDEN, ""},
    DialogItemTemplate{WC_EDIT, kChild | WS_TABSTOP | WS_BORDER, 10, 130, 60, 12, IDC_STATUS, ""},
    DialogItemTemplate{WC_BUTTON, WS_CHILD | WS_TABSTOP, 150, 130, 40, 12, IDCANCEL, "Cancel"},
};

// The sorted list's entries are given out of order on purpose, so CBS_SORT has something to
// reorder; IDC_LIST has no CBS_SORT and keeps one, two, three.
const std::array kLists = {
    DialogListEntry{IDC_SORTED, "beta"},  DialogListEntry{IDC_SORTED, "Alpha"},
    DialogListEntry{IDC_SORTED, "gamma"}, DialogListEntry{IDC_LIST, "one"},
    DialogListEntry{IDC_LIST, "two"},     DialogListEntry{IDC_LIST, "three"},
};

// The dialog is 200 x 150 dialog units, and DS_SETFONT makes the 9-point font named after the
// caption the one the dialog units are measured in.
const DialogTemplate kTemplate = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    200,
    150,
    "Layer test",
    9,
    "宋体",
    kItems,
    kLists,
};

// The range prompt carries %1 and %2 placeholders for the bounds that the range check fills in.
const std::array kStrings = {
    StringResource{AFX_IDP_PARSE_UINT, "Enter a positive integer."},
    StringResource{AFX_IDP_PARSE_INT_RANGE, "Enter an integer between %1 and %2."},
};

// The lambda runs during static initialisation, so the template and strings are registered before
// main starts any test; the flag itself is never read.
const bool kRegistered = [] {
    AfxRegisterDialogTemplate(IDD_TEST, &kTemplate);
    AfxRegisterStrings(kStrings);
    return true;
}();

} // namespace

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(TestDlg, CDialog)
ON_BN_CLICKED(IDOK, &TestDlg::OnOk)
ON_BN_CLICKED(IDC_OTHER, &TestDlg::OnOther)
ON_BN_CLICKED(IDC_AFTER, &TestDlg::OnAfter)
ON_CBN_SELCHANGE(IDC_LIST, &TestDlg::OnListChanged)
ON_WM_TIMER()
ON_WM_HSCROLL()
ON_WM_PAINT()
ON_MESSAGE(WM_TEST_POST, &TestDlg::OnTestPost)
END_MESSAGE_MAP()

void TestDlg::DoDataExchange(CDataExchange* pDX) {
    // DDX_Control comes first so the member controls are attached before use. DDV_MinMaxUInt must
    // follow directly after the DDX_Text of IDC_NUMBER, because it checks the field exchanged
    // last; IDC_FREE has no check.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_SLIDER, m_slider);
    DDX_Control(pDX, IDC_STATUS, m_status);
    DDX_Text(pDX, IDC_NUMBER, m_number);
    DDV_MinMaxUInt(pDX, m_number, 0, 100);
    DDX_Text(pDX, IDC_FREE, m_free);
    DDX_Check(pDX, IDC_TICK, m_tick);
    DDX_Radio(pDX, IDC_RADIO_A, m_radio);
}

BOOL TestDlg::OnInitDialog() {
    // Counted before the base runs, so a test sees 1 after a single modal start.
    ++initCount;
    return CDialog::OnInitDialog();
}

void TestDlg::OnCancel() {
    ++cancels;
    // The base ends the dialog with IDCANCEL; this override only counts the call first.
    CDialog::OnCancel();
}

void TestDlg::OnOther() {
    // The click is recorded before onOther runs, so it is in the list even if that callback waits
    // or ends the dialog.
    commands.push_back(IDC_OTHER);
    if (onOther) {
        onOther();
    }
}

void TestDlg::OnTimer(UINT_PTR nIDEvent) {
    ++timerTicks;
    CDialog::OnTimer(nIDEvent);
}

void TestDlg::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
    // The position is read from the slider itself rather than taken from nPos.
    scrolls.push_back(Scroll{nSBCode, m_slider.GetPos(), pScrollBar->GetSafeHwnd()});
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void TestDlg::OnPaint() {
    // The paint context lives until this function returns, which is when it is released and the
    // live-context count drops back to 0.
    CPaintDC dc(this);
    if (paintIcon != nullptr) {
        dc.DrawIcon(0, 0, paintIcon);
    }
    ++paints;
}

LRESULT TestDlg::OnTestPost(WPARAM wParam, LPARAM) {
    posted.push_back(wParam);
    // The thread id lets a test check that a message posted from another thread was handled on the
    // window's thread.
    postedOn = std::this_thread::get_id();
    return 0;
}

bool WaitWithMessages(TestDlg& dialog, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout) {
    // Timer 1 fires every 20 ms, so WaitAndDispatchMessage always has a message to return with and
    // the deadline is checked at least that often.
    dialog.SetTimer(1, 20, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        WaitAndDispatchMessage();
    }
    dialog.KillTimer(1);
    // The condition is tested once more after the loop, so one that came true at the deadline
    // still counts as success.
    return done();
}
