// Posting a message to a window from any thread. The window system (the dialog layer) installs
// the target that turns a post into a queued event for the window's thread; the code that
// posts knows nothing of it.
#pragma once

#include "windef.h"

class MessagePostTarget {
public:
    virtual ~MessagePostTarget() = default;
    // Queues the message for the window's thread and returns at once; FALSE when it can't.
    virtual BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Installs the target of every later post (nullptr: posts fail). Set before threads post.
void SetMessagePostTarget(MessagePostTarget* target);

// Queues the message for the window and returns at once; FALSE when nobody can take it.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
