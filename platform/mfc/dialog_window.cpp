/*
 * Dialogs are built and run here on Qt widgets. Create makes a widget with the template's font and
 * caption, measures base units from that font, fixes the size from the template's dialog units and
 * makes one control per template item. It then hands ownership to a static list. RunModal sends
 * WM_INITDIALOG, shows the window and spins a local event loop until RequestEnd, with no handler
 * running, quits it; Destroy then drops the list entry. The destructor unregisters every window,
 * quits any loop, clears the application's main-window pointer and tears down the widgets.
 * EnterHandler and LeaveHandler keep a depth count so that ending waits until no handler runs.
 */
#include "dialog_window.h"

#include "afxapp.h"
#include "controls_qt.h"
#include "gdi_qt.h"
#include "resources_qt.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace mfcqt {

// The top-level widget of a dialog: paints through the window procedure, turns the close box
// into WM_CLOSE and delivers the messages posted to the dialog's windows.
class DialogWidget : public QWidget {
public:
    DialogWidget() = default;
    // This must be set before any paint or close event, because both dereference owner_; the
    // DialogWindow constructor sets it.
    void SetOwner(DialogWindow* owner) { owner_ = owner; }

protected:
    bool event(QEvent* event) override {
        // Events that DeliverPosted claims are consumed here, and the rest get the normal widget
        // handling.
        if (DeliverPosted(event)) {
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override { owner_->Paint(); }

    void closeEvent(QCloseEvent* event) override {
        event->ignore(); // the dialog decides when it ends
        // The window procedure gets WM_CLOSE, and ClassProc turns it into a posted IDCANCEL
        // command.
        Deliver(owner_->handle(), WM_CLOSE, 0, 0);
    }

private:
    DialogWindow* owner_ = nullptr;
};

namespace {

// The dialogs that exist, owned by the window system as a dialog's window is.
std::vector<std::unique_ptr<DialogWindow>>& LiveDialogs() {
    // This is a function-local static, built on first use; an entry lives until Destroy erases it.
    static std::vector<std::unique_ptr<DialogWindow>> dialogs;
    return dialogs;
}

// The template's typeface, or the installed CJK font that stands in for the one the template
// was made with.
QString Typeface(const char* typeface) {
    // Either of two template face names maps to one fixed substitute face; any other name is used
    // as UTF-8 text.
    if (std::strcmp(typeface, "宋体") == 0 || std::strcmp(typeface, "SimSun") == 0) {
        return QStringLiteral("WenQuanYi Micro Hei");
    }
    return QString::fromUtf8(typeface);
}

// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // Widening to 64 bits keeps a * b from overflowing. For example, MulDiv(7, 6, 4) gives (42 +
    // 2) / 4 = 11, and MulDiv(-3, 6, 4) gives (-18 - 2) / 4 = -5, so -4.5 rounds away from zero.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

DialogWindow::DialogWindow(std::unique_ptr<DialogWidget> widget,
                           const DialogTemplate& dialogTemplate)
    : Window(widget.get(), nullptr, 0, dialogTemplate.style), widget_(std::move(widget)),
      template_(dialogTemplate) {
    widget_->SetOwner(this);
}

DialogWindow* DialogWindow::Create(const DialogTemplate& dialogTemplate, HWND owner) {
    // Without an application object no widget can be made, so creation fails.
    if (QCoreApplication::instance() == nullptr) {
        return nullptr;
    }
    EnsureWindowSystem();
    auto widget = std::make_unique<DialogWidget>();
    QFont font(Typeface(dialogTemplate.typeface));
    font.setPointSize(dialogTemplate.pointSize);
    widget->setFont(font);
    // With CustomizeWindowHint, only the listed decorations appear: title, system menu, minimize
    // and close, and no maximize button.
    widget->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    widget->setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    if (Window* ownerWindow = FindWindow(owner)) {
        // Passing the Window flags keeps the widget a separate top-level window that belongs to
        // its owner, not a child drawn inside it.
        widget->setParent(ownerWindow->widget(), widget->windowFlags());
    }

    std::unique_ptr<DialogWindow> dialog(new DialogWindow(std::move(widget), dialogTemplate));
    // MapDialogRect scales by the base units, so they must be measured before the size is fixed.
    dialog->MeasureBaseUnits(font);
    dialog->widget_->setFixedSize(
        dialog->MapDialogRect(0, 0, dialogTemplate.cx, dialogTemplate.cy).size());
    dialog->CreateControls();
    // CreateControls stops at the first control that fails, so a short list means failure;
    // returning here frees the half-built dialog before it is listed.
    if (dialog->controls_.size() != dialogTemplate.items.size()) {
        return nullptr;
    }
    LiveDialogs().push_back(std::move(dialog));
    return LiveDialogs().back().get();
}

void DialogWindow::MeasureBaseUnits(const QFont& font) {
    // As the original platform takes them: the average width of the 52 letters and the
    // height of the font.
    const QFontMetrics metrics(font);
    // For example, if the 52 letters span 312 pixels, then 312 / 26 = 12, (12 + 1) / 2 = 6, and
    // the unit is 6; this is their average width, rounded.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Both units are at least 1, so MapDialogRect never scales to zero.
    baseUnitX_ = std::max(1, (letters / 26 + 1) / 2);
    baseUnitY_ = std::max(1, metrics.height());
}

void DialogWindow::CreateControls() {
    controls_.reserve(template_.items.size());
    for (const DialogItemTemplate& item : template_.items) {
        std::unique_ptr<Window> control = CreateControl(*this, item);
        if (!control) {
            return;
        }
        controls_.push_back(std::move(control));
    }
}

void DialogWindow::Destroy(DialogWindow* dialog) {
    auto& dialogs = LiveDialogs();
    const auto it = std::find_if(dialogs.begin(), dialogs.end(),
                                 [dialog](const auto& live) { return live.get() == dialog; });
    if (it == dialogs.end()) {
        return;
    }
    // Ownership leaves the list before the erase, so the destructor runs only when doomed goes out
    // of scope, and no lookup of the list during teardown sees a dialog that is half destroyed.
    std::unique_ptr<DialogWindow> doomed = std::move(*it);
    dialogs.erase(it);
}

DialogWindow::~DialogWindow() {
    // Nothing may find or post to the windows while they go.
    for (const auto& control : controls_) {
        control->Unregister();
    }
    Unregister();
    // When the dialog is destroyed during RunModal's loop, quitting lets exec return; RunModal
    // then finds no window and returns -1 without touching the freed object.
    if (modalLoop_ != nullptr) {
        modalLoop_->quit();
    }
    CWinApp* app = AfxGetApp();
    // This clears the application's main-window pointer only when it names the object attached to
    // this dialog, so it is not left dangling.
    if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd == attached()) {
        app->m_pMainWnd = nullptr;
    }
    widget_->hide();
    widget_.reset(); // the controls' widgets go with it
    // The Window objects of the controls are freed last, after their widgets have gone with the
    // parent widget.
    controls_.clear();
}

Window* DialogWindow::Control(int id) const {
    // With duplicate IDs, the first control in template order wins; a miss gives nullptr.
    for (const auto& control : controls_) {
        if (control->id() == id) {
            return control.get();
        }
    }
    return nullptr;
}

void DialogWindow::DestroyControl(Window* control) {
    // Only a control of this dialog is removed; it is unregistered before its widget is deleted,
    // and the erase frees the Window object.
    const auto it = std::find_if(controls_.begin(), controls_.end(),
                                 [control](const auto& live) { return live.get() == control; });
    if (it == controls_.end()) {
        return;
    }
    control->Unregister();
    if (control->hasWidget()) {
        delete control->widget();
    }
    controls_.erase(it);
}

QRect DialogWindow::MapDialogRect(int x, int y, int cx, int cy) const {
    // Each edge is converted on its own and the size is taken as the difference, so rects that
    // meet in dialog units also meet in pixels. With baseUnitX 6, x = 10 and cx = 3, the left edge
    // is 15 and the right edge 20, so the width is 5.
    const int left = MulDiv(x, baseUnitX_, 4);
    const int top = MulDiv(y, baseUnitY_, 8);
    const int right = MulDiv(x + cx, baseUnitX_, 4);
    const int bottom = MulDiv(y + cy, baseUnitY_, 8);
    return QRect(left, top, right - left, bottom - top);
}

INT_PTR DialogWindow::RunModal(HWND handle) {
    DialogWindow* dialog = &FindWindow(handle)->dialog();
    Window* first = dialog->FirstTabStop();
    const HWND firstHandle = first != nullptr ? first->handle() : nullptr;
    // The first tab stop's handle goes in wParam, and a nonzero result asks for it to be focused.
    const LRESULT focusFirst =
        Send(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstHandle), 0);
    // A WM_INITDIALOG handler may have destroyed the dialog.
    if (FindWindow(handle) == nullptr) {
        return -1;
    }
    // The first control is looked up again, because a handler may have destroyed it.
    if (focusFirst && FindWindow(firstHandle) != nullptr) {
        FindWindow(firstHandle)->widget()->setFocus(Qt::TabFocusReason);
    }
    dialog->widget_->show();
    dialog->widget_->activateWindow();
    // A handler that ended the dialog during WM_INITDIALOG skips the loop entirely.
    if (!dialog->endRequested_) {
        QEventLoop loop;
        // modalLoop_ points at a stack object, so it is valid only while exec runs and is cleared
        // afterwards.
        dialog->modalLoop_ = &loop;
        loop.exec();
        if (FindWindow(handle) == nullptr) {
            return -1; // destroyed by a handler
        }
        dialog->modalLoop_ = nullptr;
    }
    const INT_PTR result = dialog->endResult_;
    Destroy(dialog);
    return result;
}

void DialogWindow::RequestEnd(INT_PTR result) {
    endRequested_ = true;
    endResult_ = result;
    // Inside a handler the depth is at least 1, so quitting waits until LeaveHandler brings the
    // depth back to 0; for example, an end requested while handling a command takes effect when
    // that handler returns.
    if (handlerDepth_ == 0 && modalLoop_ != nullptr) {
        modalLoop_->quit();
    }
}

void DialogWindow::LeaveHandler() {
    // Every call must pair with an earlier EnterHandler.
    --handlerDepth_;
    if (handlerDepth_ == 0 && endRequested_ && modalLoop_ != nullptr) {
        modalLoop_->quit();
    }
}

void DialogWindow::Paint() {
    // CPaintDC opens a painter on the widget only while this flag is set, which is during this
    // delivery alone.
    painting_ = true;
    Deliver(handle(), WM_PAINT, 0, 0);
    painting_ = false;
}

LRESULT DialogWindow::ClassProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: {
        // The close box asks the dialog to cancel, as Esc does.
        Window* cancel = Control(IDCANCEL);
        // The command is posted, not delivered, and carries the Cancel button's handle, or nullptr
        // when there is none.
        Post(handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
             reinterpret_cast<LPARAM>(cancel != nullptr ? cancel->handle() : nullptr));
        return 0;
    }
    case WM_SETICON: {
        // ICON_BIG selects the big slot and any other wParam the small one; the previous handle is
        // returned.
        HICON& slot = wParam == ICON_BIG ? bigIcon_ : smallIcon_;
        const HICON previous = slot;
        slot = reinterpret_cast<HICON>(lParam);
        UpdateIcon();
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_ICONERASEBKGND: {
        // The background is filled only when the context has a painter, and TRUE is returned
        // either way.
        if (auto* painter = PainterOf(reinterpret_cast<HDC>(wParam))) {
            painter->fillRect(widget()->rect(), widget()->palette().window());
        }
        return TRUE;
    }
    default:
        return Window::ClassProc(message, wParam, lParam);
    }
}

void DialogWindow::UpdateIcon() {
    // The icon is rebuilt each time; when both slots are null, the window gets an empty icon.
    QIcon icon;
    if (bigIcon_ != nullptr) {
        icon.addPixmap(QPixmap::fromImage(bigIcon_->image));
    }
    // A small icon that is the big one needs no second copy of the image.
    if (smallIcon_ != nullptr && smallIcon_ != bigIcon_) {
        icon.addPixmap(QPixmap::fromImage(smallIcon_->image));
    }
    widget_->setWindowIcon(icon);
}

Window* DialogWindow::FirstTabStop() const {
    for (const auto& control : controls_) {
        // This picks the first control in template order that has WS_TABSTOP and is visible and
        // enabled.
        if ((control->style() & WS_TABSTOP) != 0 && !control->IsHidden() &&
            control->widget()->isEnabled()) {
            return control.get();
        }
    }
    return nullptr;
}

std::vector<Window*> DialogWindow::GroupOf(const Window* control) const {
    const auto at = std::find_if(controls_.begin(), controls_.end(),
                                 [control](const auto& live) { return live.get() == control; });
    if (at == controls_.end()) {
        return {};
    }
    auto first = at;
    // The walk goes back to the nearest control with WS_GROUP, or to the first control. For
    // example, with styles [G, -, -, G, -] and the control at index 2, the group is indexes 0 to
    // 2; a control that has WS_GROUP itself starts its own group.
    while (first != controls_.begin() && ((*first)->style() & WS_GROUP) == 0) {
        --first;
    }
    std::vector<Window*> group{first->get()};
    for (auto next = first + 1; next != controls_.end() && ((*next)->style() & WS_GROUP) == 0;
         ++next) {
        group.push_back(next->get());
    }
    return group;
}

} // namespace mfcqt
