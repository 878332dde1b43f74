// The settings dialog under test: a fresh port directory, the application object, message
// boxes answered in place of the user, and a dialog that records what reaches it.
#pragma once

#include "ComDlgApp.h"
#include "ComDlgDlg.h"
#include "dialog_testing.h"
#include "pty_pair.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// The settings dialog with a map in front of its own that records commands and timer ticks
// before they go on to the dialog's handlers.
class ObservedDlg : public CComDlgDlg {
public:
    std::vector<UINT> commands; // the ids of default-button and other push-button clicks
    std::vector<UINT_PTR> timerTicks;
    std::vector<std::chrono::steady_clock::time_point> timerTimes; // of each tick
    int cancels = 0;

protected:
    void OnCancel() override;
    afx_msg void OnOpenCloseClicked() { commands.push_back(IDC_OPEN_CLOSE); }
    afx_msg void OnReadAllClicked() { commands.push_back(IDC_READ_ALL); }
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    // Runs the dialog modally around the steps.
    INT_PTR Run(const std::function<void(HWND)>& steps) {
        return testsupport::RunModal(dialog, steps);
    }

    testsupport::PortDirectory ports; // COMDLG_PORTS: only the ports a test links
    CComDlgApp app;
    testsupport::MessageBoxRecorder boxes;
    ObservedDlg dialog;
};

// The window text of a control.
using testsupport::TextOf;
// The entries of a list, in their order.
std::vector<std::string> EntriesOf(HWND list);
