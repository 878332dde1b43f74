/*
 * Runs a watcher thread beside the overlapped port. open starts the thread once the port is open;
 * the thread waits on serial events through wait_overlapped and posts WM_COM_RECEIVE to
 * notify_window whenever more bytes than notify_threshold wait. close clears run_flag and empties
 * the event mask so the wait ends. It then gives the thread 100 ms to leave before ending it by
 * force, and closes both handles.
 */
#include "thread_com.h"

_thread_com::_thread_com()
    : watch_thread_handle(nullptr), notify_window(nullptr), notify_threshold(0),
      run_flag(false), wait_overlapped{} {
    wait_overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}

_thread_com::~_thread_com() {
    _thread_com::close();
    CloseHandle(wait_overlapped.hEvent);
}

bool _thread_com::open() {
    if (!_asyn_com::open()) {
        return false;
    }
    // Set before the thread exists, so its first test sees it.
    run_flag = true;
    DWORD thread_id = 0;
    watch_thread_handle = CreateThread(nullptr, 0, watch_thread, this, 0, &thread_id);
    if (watch_thread_handle == nullptr) {
        // close() isn't used here because it would wait on and close watch_thread_handle, which is
        // null at this point.
        CloseHandle(port_handle);
        port_handle = INVALID_HANDLE_VALUE;
        return false;
    }
    return true;
}

void _thread_com::close() {
    if (port_handle == INVALID_HANDLE_VALUE) {
        return;
    }
    run_flag = false;
    // Ends the watcher's wait at once; it then finds run_flag clear.
    SetCommMask(port_handle, 0);
    ResetEvent(wait_overlapped.hEvent);
    // Past 100 ms the watcher is ended by force.
    if (WaitForSingleObject(watch_thread_handle, 100) != WAIT_OBJECT_0) {
        TerminateThread(watch_thread_handle, 0);
    }
    // The port is closed only after the watcher has stopped, so the watcher never waits on a
    // closed handle.
    CloseHandle(port_handle);
    CloseHandle(watch_thread_handle);
    watch_thread_handle = nullptr;
    port_handle = INVALID_HANDLE_VALUE;
}

void _thread_com::notify() {
    const HWND window = notify_window;
    if (window != nullptr) {
        PostMessageA(window, WM_COM_RECEIVE, static_cast<WPARAM>(port_number), 0);
    }
}

DWORD _thread_com::watch_thread(LPVOID object) {
    auto* com = static_cast<_thread_com*>(object);
    if (!SetCommMask(com->port_handle, EV_RXCHAR | EV_ERR)) {
        return 0;
    }
    DWORD event_mask = 0;
    while (com->run_flag && com->port_handle != INVALID_HANDLE_VALUE) {
        if (!WaitCommEvent(com->port_handle, &event_mask, &com->wait_overlapped) &&
            GetLastError() == ERROR_IO_PENDING) {
            DWORD transferred = 0;
            GetOverlappedResult(com->port_handle, &com->wait_overlapped, &transferred, TRUE);
        }
        DWORD errors = 0;
        COMSTAT status{};
        if (event_mask & EV_ERR) {
            // Reading the errors also clears them; until they are cleared, the port's further I/O
            // fails.
            ClearCommError(com->port_handle, &errors, &status);
        }
        if (event_mask & EV_RXCHAR) {
            // The test is strictly greater: with a threshold of 0 any waiting byte posts, and with
            // 4 a fifth byte is needed.
            if (ClearCommError(com->port_handle, &errors, &status) &&
                status.cbInQue > com->notify_threshold) {
                com->notify();
            }
        }
        // Cleared so that a wait ending with no event, such as when close sets the mask to 0,
        // finds no bit left over from the last round.
        event_mask = 0;
    }
    return 0;
}
