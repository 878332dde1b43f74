#include "dialog_testing.h"

#include "afxqt.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace testsupport {

QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "dialog-tests";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt objects outlive the tests that made them.
    static QApplication* application = [] {
        auto* made = new QApplication(argc, argv);
        AfxUseClassicLook();
        return made;
    }();
    return *application;
}

MessageBoxRecorder::MessageBoxRecorder() {
    AfxSetMessageBoxHook([this](const MessageBoxCall& call) {
        calls_.push_back(call);
        return IDOK;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    AfxSetMessageBoxHook(nullptr);
}

INT_PTR RunModal(CDialog& dialog, const std::function<void(HWND)>& steps) {
    TestApplication();
    QObject guard; // a run that never starts takes its steps with it
    QTimer::singleShot(0, &guard, [&dialog, &steps] {
        const HWND handle = dialog.m_hWnd;
        // The window system activates a shown window in its own time; keys need the focus.
        PumpUntil([handle] { return QApplication::activeWindow() == AfxWidgetFromHandle(handle); },
                  std::chrono::seconds(5));
        steps(handle);
        if (IsWindow(handle) && !AfxDialogEndRequested(handle)) {
            EndDialog(handle, kEndedByTest);
        }
    });
    return dialog.DoModal();
}

std::string TextOf(HWND window) {
    std::string text;
    if (CWnd* wnd = CWnd::FromHandle(window)) {
        wnd->GetWindowText(text);
    }
    return text;
}

QWidget* ControlWidget(HWND dialog, int id) {
    return AfxWidgetFromHandle(GetDlgItem(dialog, id));
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
}

} // namespace testsupport
