// The control classes of a dialog template on Qt widgets: buttons, tick boxes, radio
// buttons, group boxes, labels, pictures, frames, edit controls, lists and sliders. Each turns
// the user's actions into the notifications its dialog gets, and answers its class's messages.
#pragma once

#include "afxres.h"
#include "window.h"

#include <memory>

class QWidget;

namespace mfcqt {

// Creates the control of the template item as a child of `parent`, shown or hidden as the item
// says; nullptr for a window class or style this layer does not know.
std::unique_ptr<Window> CreateControl(DialogWindow& dialog, QWidget* parent,
                                      const DialogItemTemplate& item);
// Places the control where the item says, in the dialog's units.
void PlaceControl(Window& control, const DialogWindow& dialog, const DialogItemTemplate& item);

} // namespace mfcqt
