// The skinning library's operations, as the tool calls them at start-up. No result is
// examined by the tool.
#pragma once

#include "windef.h"

// Initialises the library for the module `instance`; the three further arguments are 0.
BOOL SkinInitialize(HINSTANCE instance, UINT_PTR reserved1, UINT_PTR reserved2, UINT_PTR reserved3);
// Loads the skin file at `path`.
BOOL SkinLoadFile(const char* path);
// Gives `window` the look of the skin section `section`.
BOOL SkinSetWindow(HWND window, const char* section);
// Names the skin section that dialogs take.
BOOL SkinSetDialog(const char* section);
