#include "message_box.h"

#include "afxtesting.h"
#include "window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace {

std::function<int(const MessageBoxCall&)>& Hook() {
    static std::function<int(const MessageBoxCall&)> hook;
    return hook;
}

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void AfxSetMessageBoxHook(std::function<int(const MessageBoxCall&)> answer) {
    Hook() = std::move(answer);
}

namespace mfcqt {

int ShowMessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    text = text != nullptr ? text : "";
    caption = caption != nullptr ? caption : "";
    if (Hook()) {
        return Hook()(MessageBoxCall{owner, text, caption, type});
    }
    Window* ownerWindow = FindWindow(owner);
    QMessageBox box(IconOf(type), QString::fromUtf8(caption),
                    QString::fromUtf8(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::Ok, ownerWindow != nullptr ? ownerWindow->widget() : nullptr);
    const QPointer<QWidget> wasActive = QApplication::activeWindow();
    box.exec();
    // The window that was active before the box (its owner, as a rule) is active again, with
    // its focus where it was, as the original platform leaves it: the keys are its own again
    // whatever the window manager here does.
    if (!wasActive.isNull() && wasActive->isVisible()) {
        wasActive->activateWindow();
    }
    return IDOK;
}

} // namespace mfcqt
