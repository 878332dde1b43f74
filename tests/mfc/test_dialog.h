// A small dialog of every control kind, with handlers that record what reaches them, to test
// the window system's contracts without the tool's own dialog.
#pragma once

#include "afxres.h"
#include "dialog_testing.h"

#include <functional>
#include <thread>
#include <vector>

inline constexpr UINT IDD_TEST = 9001;
inline constexpr int IDC_NUMBER = 100;  // value box, 0..100
inline constexpr int IDC_FREE = 101;    // value box, no range
inline constexpr int IDC_OTHER = 200;   // push button
inline constexpr int IDC_TICK = 300;    // tick box
inline constexpr int IDC_RADIO_A = 400; // first of the radio group 400..403
inline constexpr int IDC_AFTER = 500;   // push button that ends the radio group
inline constexpr int IDC_SORTED = 600;  // sorted list
inline constexpr int IDC_LIST = 601;    // unsorted list
inline constexpr int IDC_SLIDER = 700;  // slider
inline constexpr int IDC_HIDDEN = 800;  // hidden value box
inline constexpr int IDC_STATUS = 900;  // status box without automatic scrolling
inline constexpr UINT WM_TEST_POST = WM_USER + 1;

class TestApp : public CWinApp {
    DECLARE_MESSAGE_MAP()
};

class TestDlg : public CDialog {
public:
    TestDlg() : CDialog(IDD_TEST) {}

    UINT m_number = 0;
    UINT m_free = 0;
    int m_tick = 0;
    int m_radio = -1;
    CComboBox m_list;
    CSliderCtrl m_slider;
    CEdit m_status;

    struct Scroll {
        UINT code;
        int position; // the slider's position as the handler reads it
        HWND from;
    };
    int initCount = 0;
    std::vector<UINT> commands;
    std::vector<Scroll> scrolls;
    std::vector<WPARAM> posted;
    std::thread::id postedOn;
    int timerTicks = 0;
    int paints = 0;
    int cancels = 0;
    int selectionChanges = 0;
    std::function<void()> onOther; // runs inside the handler of button 200
    HICON paintIcon = nullptr;     // drawn at (0, 0) by every paint when set

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    afx_msg void OnOk() { commands.push_back(IDOK); }
    afx_msg void OnOther();
    afx_msg void OnAfter() { commands.push_back(IDC_AFTER); }
    afx_msg void OnListChanged() { ++selectionChanges; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg void OnPaint();
    afx_msg LRESULT OnTestPost(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// Dispatches with the message wait until `done` holds; false after `timeout`. The dialog's
// timer 1 keeps messages coming, so the wait never blocks for long.
bool WaitWithMessages(TestDlg& dialog, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));
