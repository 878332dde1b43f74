// The Qt side of the layer's windows, for tests that drive a dialog as a user would.
#pragma once

#include "afxtypes.h"

class QWidget;

// The Qt widget of a window; nullptr when the handle names none. A hidden control's widget is
// made when it is first asked for; a dialog's comes with the widgets of all its controls.
QWidget* AfxWidgetFromHandle(HWND hWnd);
// The window whose widget this is (or contains it); nullptr when none.
HWND AfxHandleFromWidget(const QWidget* widget);
// Whether the dialog has been ended and waits for its handlers to return.
bool AfxDialogEndRequested(HWND hDlg);
// Gives a Qt application that a test made itself the look that AfxWinMain gives the program.
void AfxUseClassicLook();
