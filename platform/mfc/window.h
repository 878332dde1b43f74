// The layer's windows on Qt: each handle names a Window, which holds the Qt widget and gives
// the window class's own handling of messages. Handles are never reused, so a stale handle
// names nothing.
#pragma once

#include "afxwnd.h"

#include <QString>

#include <map>
#include <memory>

class QEvent;
class QImage;
class QTimer;
class QWidget;

namespace mfcqt {

class DialogWindow;

class Window {
public:
    // Registers the window; `dialog` is the dialog it belongs to (nullptr for a dialog).
    Window(QWidget* widget, DialogWindow* dialog, int id, DWORD style);
    // Registers a control whose widget MakeWidget makes, when the widget is first needed.
    Window(DialogWindow& dialog, int id, DWORD style);
    virtual ~Window();
    // Takes the handle out of the table, so nothing finds or posts to the window any more.
    void Unregister();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND handle() const { return handle_; }
    // The Qt widget; a control that has none yet makes it now.
    QWidget* widget() const;
    // Whether the Qt widget has been made.
    bool hasWidget() const { return widget_ != nullptr; }
    // Whether the window is hidden; a control without a widget has never been shown.
    bool IsHidden() const;
    int id() const { return id_; }
    DWORD style() const { return style_; }
    // The dialog this window is part of (itself for a dialog).
    DialogWindow& dialog() const;

    // The CWnd that handles the window's messages, if one is attached.
    CWnd* attached() const { return attached_; }
    void Attach(CWnd* wnd);
    // Lets go of the attached CWnd, whose handle becomes null.
    void Detach();
    // The attached CWnd, else a plain one that lives as long as the window.
    CWnd* Wrapper();

    // The window class's own handling of a message (what DefWindowProc gives).
    virtual LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the window can take the keyboard focus from the dialog's keyboard interface.
    virtual bool IsPushButton() const { return false; }
    virtual bool IsRadioButton() const { return false; }
    virtual bool IsButton() const { return false; }
    virtual bool IsEdit() const { return false; }
    // The image that drawing into the client area outside a paint goes to, at the client
    // area's size, and that the window's paint shows; nullptr for a window that keeps none.
    virtual QImage* BackingImage() { return nullptr; }

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT elapse);
    bool KillTimer(UINT_PTR nIDEvent);

protected:
    // Makes the Qt widget of a window registered without one.
    virtual QWidget* MakeWidget() { return nullptr; }
    virtual QString Text() const { return {}; }
    virtual void SetText(const QString&) {}
    // Tells the dialog of a user action on this control (WM_COMMAND with the code).
    void Notify(WORD code);

private:
    HWND handle_;
    QWidget* widget_ = nullptr;
    DialogWindow* dialog_;
    int id_;
    DWORD style_;
    CWnd* attached_ = nullptr;
    std::unique_ptr<CWnd> wrapper_;
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers_;
};

// The window of a handle; nullptr when it does not exist. User-interface thread only.
Window* FindWindow(HWND hWnd);
// The window whose widget is this one or contains it.
Window* FindWindowOfWidget(const QWidget* widget);

// Runs the message through the window's procedure: the attached CWnd's, else the class's.
LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Hands a message that comes from the user or the system (input, timers, paint, posts) to
// its window. A dialog that has been ended takes no more of them once no handler of it runs.
LRESULT Deliver(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window's thread; FALSE when the window does not exist. Any
// thread.
BOOL Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers a message that Post queued, if its window still exists.
bool DeliverPosted(QEvent* event);

// Sets up what every window needs once: posting from other threads and the keyboard filter.
void EnsureWindowSystem();
// Gives the application the classic look of the platform the dialogs were made for, which is
// also the cheapest to paint.
void UseClassicLook();

} // namespace mfcqt
