// The port object the tool uses: an overlapped port with a watcher thread that tells a window
// by a posted WM_COM_RECEIVE whenever received bytes wait to be read.
#pragma once

#include "asyn_com.h"

#include <atomic>

// Posted to notify_window: wParam the port number, lParam 0.
inline constexpr UINT WM_COM_RECEIVE = WM_USER + 618;

class _thread_com : public _asyn_com {
public:
    _thread_com();

    // Opens the port as _asyn_com does and starts the watcher; true when both happened.
    bool open() override;
    ~_thread_com() override;
    // Stops the watcher (at once: changing the event mask ends its wait) and closes the port.
    void close() override;
    // Posts WM_COM_RECEIVE to notify_window, if there is one.
    virtual void notify();

    // The watcher: waits for serial events on the port of `object` (a _thread_com) and
    // notifies while bytes wait, until close clears run_flag. Returns 0.
    static DWORD watch_thread(LPVOID object);

    HANDLE watch_thread_handle;
    // Set by the owner after open, while the new watcher may already run: atomic.
    std::atomic<HWND> notify_window;
    DWORD notify_threshold;
    // Cleared by close while the watcher tests it: atomic.
    std::atomic<bool> run_flag;
    OVERLAPPED wait_overlapped;
};
