#include "dialog_testing.h"

#include "afxqt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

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

namespace {

// Marks a box that has had its answer.
constexpr const char* kAnsweredProperty = "testsupport.answered";
// More boxes than any test shows on purpose.
constexpr std::size_t kBoxesAnswered = 8;

} // namespace

MessageBoxKeys::MessageBoxKeys(Qt::Key key) : key_(key), watching_(std::make_unique<QObject>()) {
    AfxSetMessageBoxHook(nullptr);
    Watch();
}

MessageBoxKeys::~MessageBoxKeys() = default;

void MessageBoxKeys::Watch() {
    // A new look each time rather than one repeating timer: a box that an answer opens runs in
    // the answer's own loop, where a repeating timer would not come again.
    QTimer::singleShot(std::chrono::milliseconds(10), watching_.get(), [this] {
        Watch();
        AnswerShownBox();
    });
}

void MessageBoxKeys::AnswerShownBox() {
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Keys go to the box once the window system has given it the focus.
    if (box.isNull() || !box->isVisible() || box->property(kAnsweredProperty).toBool() ||
        QGuiApplication::focusWindow() != box->windowHandle()) {
        return;
    }
    box->setProperty(kAnsweredProperty, true);
    boxes_.push_back(Box{box->text().toStdString(), box->windowTitle().toStdString(), false});
    const std::size_t index = boxes_.size() - 1;
    if (boxes_.size() <= kBoxesAnswered) {
        PressKey(key_);
        boxes_[index].closedByKey = box.isNull() || !box->isVisible();
    }
    if (!box.isNull() && box->isVisible()) {
        box->done(QMessageBox::Ok);
    }
}

bool PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr) {
        return false;
    }
    QTest::keyClick(window, key, modifiers);
    return true;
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
