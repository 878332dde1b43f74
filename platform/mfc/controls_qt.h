// The control classes of a dialog template on Qt widgets: buttons, tick boxes, radio
// buttons, group boxes, labels, pictures, frames, edit controls, lists and sliders. Each turns
// the user's actions into the notifications its dialog gets, and answers its class's messages.
//
// A control that the template shows gets its widget when it is created. One that the template
// hides gets none until something needs it (a test reaching for the widget, the focus, a
// selection): until then the control keeps its text, tick, entries, selection and position
// itself and answers its messages from them, as the widget would. Dialogs that carry many
// controls they never show start faster and smaller that way.
#pragma once

#include "afxres.h"
#include "window.h"

#include <memory>

class QWidget;

namespace mfcqt {

class ControlWindow : public Window {
public:
    ControlWindow(DialogWindow& dialog, const DialogItemTemplate& item);

    const DialogItemTemplate& item() const { return item_; }

protected:
    // Makes the control's Qt widget as a child of `parent`, showing the state kept so far.
    virtual QWidget* CreateWidget(QWidget* parent) = 0;

private:
    // The widget with what every control's widget has: focus policy, visibility, place in the
    // dialog and place in the stacking order.
    QWidget* MakeWidget() final;

    const DialogItemTemplate& item_;
};

// Creates the control of the template item, with its widget when the item is visible; nullptr
// for a window class or style this layer does not know. The dialog's base units must be
// known.
std::unique_ptr<Window> CreateControl(DialogWindow& dialog, const DialogItemTemplate& item);

} // namespace mfcqt
