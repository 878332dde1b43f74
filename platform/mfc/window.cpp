#include "window.h"

#include "dialog_window.h"
#include "winmsg.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <mutex>
#include <unordered_map>

namespace mfcqt {

namespace {

// Every live window by handle. Watcher threads look windows up when they post, so the table
// is guarded; everything else happens on the user-interface thread.
class Registry {
public:
    HWND Add(Window* window) {
        std::lock_guard lock(mutex_);
        const HWND handle = reinterpret_cast<HWND>(++lastHandle_);
        byHandle_[handle] = window;
        return handle;
    }

    void Remove(HWND handle) {
        std::lock_guard lock(mutex_);
        byHandle_.erase(handle);
    }

    Window* Find(HWND handle) {
        std::lock_guard lock(mutex_);
        const auto it = byHandle_.find(handle);
        return it != byHandle_.end() ? it->second : nullptr;
    }

    // The window whose widget this is. A search rather than a mark on every widget: lookups
    // come with key presses and focus queries, while every control of a dialog gets a widget.
    Window* FindByWidget(const QWidget* widget) {
        std::lock_guard lock(mutex_);
        for (const auto& [handle, window] : byHandle_) {
            if (window->hasWidget() && window->widget() == widget) {
                return window;
            }
        }
        return nullptr;
    }

    // Queues the message for the window's dialog while the window is known to exist: its
    // widget can't be destroyed before the lock is released, and Qt drops events queued for a
    // widget that is destroyed later.
    BOOL Post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

private:
    std::mutex mutex_;
    std::uintptr_t lastHandle_ = 0;
    std::unordered_map<HWND, Window*> byHandle_;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry; // outlives every thread that may still post
    return *registry;
}

const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessage : public QEvent {
public:
    PostedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(kPostedMessage), window(window), message(message), wParam(wParam), lParam(lParam) {
    }
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

BOOL Registry::Post(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(mutex_);
    const auto it = byHandle_.find(handle);
    if (it == byHandle_.end() || QCoreApplication::instance() == nullptr) {
        return FALSE;
    }
    QCoreApplication::postEvent(it->second->dialog().widget(),
                                new PostedMessage(handle, message, wParam, lParam));
    return TRUE;
}

class PostToWindows : public MessagePostTarget {
public:
    BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return TheRegistry().Post(window, message, wParam, lParam);
    }
};

} // namespace

Window::Window(QWidget* widget, DialogWindow* dialog, int id, DWORD style)
    : handle_(TheRegistry().Add(this)), widget_(widget), dialog_(dialog), id_(id), style_(style) {}

Window::Window(DialogWindow& dialog, int id, DWORD style)
    : handle_(TheRegistry().Add(this)), dialog_(&dialog), id_(id), style_(style) {}

QWidget* Window::widget() const {
    if (widget_ == nullptr) {
        // Making the widget changes nothing that the window's users can observe.
        auto& self = const_cast<Window&>(*this);
        self.widget_ = self.MakeWidget();
    }
    return widget_;
}

bool Window::IsHidden() const {
    return widget_ == nullptr || widget_->isHidden();
}

Window::~Window() {
    timers_.clear();
    Detach();
    Unregister();
}

void Window::Unregister() {
    TheRegistry().Remove(handle_);
}

DialogWindow& Window::dialog() const {
    return dialog_ != nullptr ? *dialog_ : static_cast<DialogWindow&>(const_cast<Window&>(*this));
}

void Window::Attach(CWnd* wnd) {
    attached_ = wnd;
    wnd->m_hWnd = handle_;
}

void Window::Detach() {
    if (attached_ != nullptr) {
        attached_->m_hWnd = nullptr;
        attached_ = nullptr;
    }
}

CWnd* Window::Wrapper() {
    if (attached_ != nullptr) {
        return attached_;
    }
    if (!wrapper_) {
        wrapper_ = std::make_unique<CWnd>();
        wrapper_->m_hWnd = handle_;
    }
    return wrapper_.get();
}

LRESULT Window::ClassProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        SetText(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
        return TRUE;
    case WM_GETTEXT: {
        const QByteArray text = Text().toUtf8();
        auto* buffer = reinterpret_cast<char*>(lParam);
        const int capacity = static_cast<int>(wParam);
        if (buffer == nullptr || capacity <= 0) {
            return 0;
        }
        int count = std::min<int>(static_cast<int>(text.size()), capacity - 1);
        // Never cut a character in two.
        while (count > 0 && count < text.size() && (text[count] & 0xC0) == 0x80) {
            --count;
        }
        std::copy_n(text.constData(), count, buffer);
        buffer[count] = '\0';
        return count;
    }
    case WM_GETTEXTLENGTH:
        return Text().toUtf8().size();
    default:
        return 0;
    }
}

UINT_PTR Window::SetTimer(UINT_PTR nIDEvent, UINT elapse) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(static_cast<int>(std::max<UINT>(elapse, 1)));
    const HWND handle = handle_;
    QObject::connect(timer.get(), &QTimer::timeout,
                     [handle, nIDEvent] { Deliver(handle, WM_TIMER, nIDEvent, 0); });
    timer->start();
    timers_[nIDEvent] = std::move(timer); // a timer of the same id is replaced
    return nIDEvent;
}

bool Window::KillTimer(UINT_PTR nIDEvent) {
    return timers_.erase(nIDEvent) != 0;
}

void Window::Notify(WORD code) {
    Deliver(dialog().handle(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id_), code),
            reinterpret_cast<LPARAM>(handle_));
}

Window* FindWindow(HWND hWnd) {
    return hWnd != nullptr ? TheRegistry().Find(hWnd) : nullptr;
}

Window* FindWindowOfWidget(const QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (Window* window = TheRegistry().FindByWidget(widget)) {
            return window;
        }
    }
    return nullptr;
}

LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindow(hWnd);
    if (window == nullptr) {
        return 0;
    }
    const HWND dialogHandle = window->dialog().handle();
    window->dialog().EnterHandler();
    const LRESULT result = window->attached() != nullptr
                               ? window->attached()->WindowProc(message, wParam, lParam)
                               : window->ClassProc(message, wParam, lParam);
    // The handler may have destroyed the dialog.
    if (Window* dialog = FindWindow(dialogHandle)) {
        dialog->dialog().LeaveHandler();
    }
    return result;
}

LRESULT Deliver(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindow(hWnd);
    // After the end, messages still queued for the dialog would only have been taken once the
    // modal run was over: they are dropped.
    if (window == nullptr || !window->dialog().TakesMessages()) {
        return 0;
    }
    return Send(hWnd, message, wParam, lParam);
}

BOOL Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return TheRegistry().Post(hWnd, message, wParam, lParam);
}

bool DeliverPosted(QEvent* event) {
    if (event->type() != kPostedMessage) {
        return false;
    }
    const auto* posted = static_cast<PostedMessage*>(event);
    Deliver(posted->window, posted->message, posted->wParam, posted->lParam);
    return true;
}

void UseClassicLook() {
    QApplication::setStyle(QStringLiteral("windows"));
}

void EnsureWindowSystem() {
    static bool ready = false;
    if (ready) {
        return;
    }
    static auto* postTarget = new PostToWindows; // posts may come until the process ends
    SetMessagePostTarget(postTarget);
    InstallKeyboardInterface();
    ready = true;
}

} // namespace mfcqt
