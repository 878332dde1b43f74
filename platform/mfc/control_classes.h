// The window classes of the template's controls, one family to a file; each returns nullptr
// for a style it does not know.
#pragma once

#include "controls_qt.h"

namespace mfcqt {

inline bool HasStyle(DWORD style, DWORD bits) {
    return (style & bits) == bits;
}

// Push buttons, tick boxes, radio buttons and group boxes (class "Button").
std::unique_ptr<ControlWindow> CreateButtonControl(DialogWindow& dialog,
                                                   const DialogItemTemplate& item);
// Labels, pictures and black frames (class "Static").
std::unique_ptr<ControlWindow> CreateStaticControl(DialogWindow& dialog,
                                                   const DialogItemTemplate& item);
// One-line and multi-line edits (class "Edit").
std::unique_ptr<ControlWindow> CreateEditControl(DialogWindow& dialog,
                                                 const DialogItemTemplate& item);
// Editable drop-down lists (class "ComboBox").
std::unique_ptr<ControlWindow> CreateComboBoxControl(DialogWindow& dialog,
                                                     const DialogItemTemplate& item);
// Horizontal sliders (class "msctls_trackbar32").
std::unique_ptr<ControlWindow> CreateSliderControl(DialogWindow& dialog,
                                                   const DialogItemTemplate& item);

} // namespace mfcqt
