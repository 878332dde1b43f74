// Lets a test see the calls made to the skinning library, in their order.
#pragma once

#include "windef.h"

#include <functional>
#include <string>

struct SkinCall {
    enum class Operation { Initialize, LoadFile, SetWindow, SetDialog };
    Operation operation = Operation::Initialize;
    HINSTANCE instance = nullptr; // Initialize
    UINT_PTR reserved[3] = {};    // Initialize
    std::string text;             // LoadFile: the path; SetWindow, SetDialog: the section
    HWND window = nullptr;        // SetWindow
};

// Reports every later call to `observer` (an empty function stops the reports).
void SetSkinCallObserver(std::function<void(const SkinCall&)> observer);
