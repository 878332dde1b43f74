/*
 * Stands in for the skinning library, which does nothing here: each operation fills a SkinCall
 * with its arguments, hands it to the observer a test set through SetSkinCallObserver, and returns
 * FALSE. Null text arguments are reported as empty strings.
 */
#include "skin.h"
#include "skin_testing.h"

#include <utility>

namespace {

std::function<void(const SkinCall&)>& Observer() {
    static std::function<void(const SkinCall&)> observer;
    return observer;
}

void Report(const SkinCall& call) {
    // With no observer set, calls are dropped.
    if (Observer()) {
        Observer()(call);
    }
}

} // namespace

void SetSkinCallObserver(std::function<void(const SkinCall&)> observer) {
    Observer() = std::move(observer);
}

// Without a skinning library there is nothing to initialise, load or apply: every operation
// reports that it changed nothing.
BOOL SkinInitialize(HINSTANCE instance, UINT_PTR reserved1, UINT_PTR reserved2,
                    UINT_PTR reserved3) {
    SkinCall call;
    call.operation = SkinCall::Operation::Initialize;
    call.instance = instance;
    call.reserved[0] = reserved1;
    call.reserved[1] = reserved2;
    call.reserved[2] = reserved3;
    Report(call);
    return FALSE;
}

BOOL SkinLoadFile(const char* path) {
    SkinCall call;
    call.operation = SkinCall::Operation::LoadFile;
    call.text = path != nullptr ? path : "";
    Report(call);
    return FALSE;
}

BOOL SkinSetWindow(HWND window, const char* section) {
    SkinCall call;
    call.operation = SkinCall::Operation::SetWindow;
    call.window = window;
    call.text = section != nullptr ? section : "";
    Report(call);
    return FALSE;
}

BOOL SkinSetDialog(const char* section) {
    SkinCall call;
    call.operation = SkinCall::Operation::SetDialog;
    call.text = section != nullptr ? section : "";
    Report(call);
    return FALSE;
}
