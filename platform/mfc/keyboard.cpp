// The dialogs' keyboard interface (Tab, Enter, Esc, F1, arrows between buttons) and the
// message wait, during which that interface rests.

#include "afxdlg.h"
#include "dialog_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace mfcqt {

namespace {

int g_waitDepth = 0;

// The dialog whose own top-level window holds `target`. A message box that a dialog owns is a
// top-level window of its own, and so is a dropped list, which takes every key while it is
// open: their keys are their own, and nullptr is returned for them.
DialogWindow* DialogOfKeyTarget(QWidget* target) {
    QWidget* topLevel = target->window();
    Window* window = FindWindowOfWidget(topLevel);
    return window != nullptr && window->widget() == topLevel ? &window->dialog() : nullptr;
}

// Sees every key press before the widget that has the focus, and hands those meant for one
// of our dialogs to its keyboard interface.
class KeyboardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        DialogWindow* dialog = DialogOfKeyTarget(static_cast<QWidget*>(watched));
        return dialog != nullptr && dialog->HandleKey(*static_cast<QKeyEvent*>(event));
    }
};

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool TakesFocus(const Window& control) {
    return !control.IsHidden() && control.widget()->isEnabled() &&
           control.widget()->focusPolicy() != Qt::NoFocus;
}

} // namespace

bool InMessageWait() {
    return g_waitDepth > 0;
}

void InstallKeyboardInterface() {
    static QPointer<KeyboardFilter> filter;
    if (filter.isNull() && qApp != nullptr) {
        filter = new KeyboardFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

bool DialogWindow::HandleKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int code = key.key();
    Window* focus = FocusedControl();
    const bool tab =
        (code == Qt::Key_Tab || code == Qt::Key_Backtab) && (modifiers & ~Qt::ShiftModifier) == 0;
    const bool enter = code == Qt::Key_Return || code == Qt::Key_Enter;
    const bool escape = code == Qt::Key_Escape;
    const bool arrow = IsArrow(code) && focus != nullptr && focus->IsButton();

    if (code == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        // The help key works in every state, as the window system's own help request does.
        Deliver(handle(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_HELP), 0), 0);
        return true;
    }
    if (InMessageWait()) {
        // A wait dispatches messages without the dialog's keyboard handling: these keys reach
        // the focused control, which does nothing with them.
        return tab || enter || escape || arrow;
    }
    if (tab) {
        const bool forward = code == Qt::Key_Tab && (modifiers & Qt::ShiftModifier) == 0;
        if (Window* next = NextTabStop(focus, forward)) {
            next->widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        return true;
    }
    if (enter) {
        PressButton(focus != nullptr && focus->IsPushButton() ? focus->id() : DefaultButtonId());
        return true;
    }
    if (escape) {
        PressButton(IDCANCEL);
        return true;
    }
    if (arrow) {
        const bool forward = code == Qt::Key_Right || code == Qt::Key_Down;
        MoveInGroup(focus, forward);
        return true;
    }
    return false;
}

Window* DialogWindow::FocusedControl() const {
    Window* focus = FindWindowOfWidget(QApplication::focusWidget());
    return focus != nullptr && focus != this && &focus->dialog() == this ? focus : nullptr;
}

Window* DialogWindow::NextTabStop(const Window* from, bool forward) const {
    const int count = static_cast<int>(controls_.size());
    int start = forward ? -1 : count;
    for (int i = 0; i < count; ++i) {
        if (controls_[i].get() == from) {
            start = i;
        }
    }
    for (int step = 1; step <= count; ++step) {
        const int i = ((start + (forward ? step : -step)) % count + count) % count;
        Window& candidate = *controls_[i];
        if ((candidate.style() & WS_TABSTOP) != 0 && TakesFocus(candidate)) {
            return &candidate;
        }
    }
    return nullptr;
}

bool DialogWindow::MoveInGroup(Window* from, bool forward) {
    const std::vector<Window*> group = GroupOf(from);
    const int count = static_cast<int>(group.size());
    const int at = static_cast<int>(std::find(group.begin(), group.end(), from) - group.begin());
    for (int step = 1; step < count; ++step) {
        Window* candidate = group[((at + (forward ? step : -step)) % count + count) % count];
        if (TakesFocus(*candidate)) {
            candidate->widget()->setFocus(Qt::OtherFocusReason);
            if (candidate->IsRadioButton()) {
                candidate->ClassProc(BM_CLICK, 0, 0); // an automatic radio button follows
            }
            return true;
        }
    }
    return false;
}

void DialogWindow::PressButton(int id) {
    Window* button = Control(id);
    Deliver(handle(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
            reinterpret_cast<LPARAM>(button != nullptr ? button->handle() : nullptr));
}

int DialogWindow::DefaultButtonId() const {
    for (const auto& control : controls_) {
        if (control->IsPushButton() && (control->style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return control->id();
        }
    }
    return IDOK;
}

} // namespace mfcqt

void WaitAndDispatchMessage() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    ++mfcqt::g_waitDepth;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    --mfcqt::g_waitDepth;
}
