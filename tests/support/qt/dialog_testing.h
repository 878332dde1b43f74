// Running and driving the layer's dialogs in tests: the Qt application, message boxes
// answered in place of the user, and a dialog's modal run around a test's steps.
#pragma once

#include "afxqt.h"
#include "afxtesting.h"
#include "afxwin.h"

#include <qnamespace.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QObject;
class QWidget;

namespace testsupport {

// The process's Qt application, made on first use (run tests with QT_QPA_PLATFORM=offscreen).
QApplication& TestApplication();

// Answers every message box with IDOK while it lives, and records each.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageBoxCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<MessageBoxCall> calls_;
};

// From its making on, message boxes are the window system's own, not recorded; while it lives
// it answers each with `key` pressed in the box as a user presses it. A box that the key leaves
// open is closed all the same, so that the test goes on, and so is every box after the first
// few, so that a key that opens box after box can't go on for ever.
class MessageBoxKeys {
public:
    struct Box {
        std::string text;
        std::string caption;
        bool closedByKey;
    };

    explicit MessageBoxKeys(Qt::Key key);
    ~MessageBoxKeys();
    MessageBoxKeys(const MessageBoxKeys&) = delete;
    MessageBoxKeys& operator=(const MessageBoxKeys&) = delete;

    // The boxes shown, in order.
    const std::vector<Box>& boxes() const { return boxes_; }

private:
    void Watch();
    void AnswerShownBox();

    Qt::Key key_;
    std::vector<Box> boxes_;
    std::unique_ptr<QObject> watching_; // the pending look goes with it
};

// Presses and releases the key in the window that has the keyboard focus, the way the window
// system hands a user's keys to the application; false when no window has the focus.
bool PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The end code that RunModal gives a dialog that the steps left running.
inline constexpr INT_PTR kEndedByTest = 4242;

// Runs the dialog modally; `steps` runs inside the modal run once the dialog is up and active,
// with the dialog's handle. A dialog the steps did not end is then ended with kEndedByTest. Returns
// what DoModal returned.
INT_PTR RunModal(CDialog& dialog, const std::function<void(HWND)>& steps);

// The window's whole text; empty for no window.
std::string TextOf(HWND window);

// The widget of control `id` of the dialog.
QWidget* ControlWidget(HWND dialog, int id);
// Dispatches messages until `done` holds or `timeout` passes; whether it held.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

} // namespace testsupport
