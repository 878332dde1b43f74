// The Qt side of the layer's windows, for tests.

#include "afxqt.h"
#include "dialog_window.h"

using mfcqt::FindWindow;
using mfcqt::Window;

QWidget* AfxWidgetFromHandle(HWND hWnd) {
    Window* window = FindWindow(hWnd);
    if (window == nullptr) {
        return nullptr;
    }
    if (window == &window->dialog()) {
        // A test that walks the dialog's widgets finds those of the hidden controls too.
        for (const auto& control : window->dialog().controls()) {
            control->widget();
        }
    }
    return window->widget();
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
