// The Qt side of the layer's windows, for tests.

#include "afxqt.h"
#include "dialog_window.h"

using mfcqt::FindWindow;
using mfcqt::Window;

QWidget* AfxWidgetFromHandle(HWND hWnd) {
    Window* window = FindWindow(hWnd);
    return window != nullptr ? window->widget() : nullptr;
}

HWND AfxHandleFromWidget(const QWidget* widget) {
    Window* window = mfcqt::FindWindowOfWidget(widget);
    return window != nullptr ? window->handle() : nullptr;
}

bool AfxDialogEndRequested(HWND hDlg) {
    Window* window = FindWindow(hDlg);
    return window != nullptr && window->dialog().endRequested();
}

void AfxUseClassicLook() {
    mfcqt::UseClassicLook();
}
