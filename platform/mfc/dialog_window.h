// A dialog window built from its template: the top-level widget, its controls in template
// order, the conversion of dialog units, the modal run and the keyboard interface.
#pragma once

#include "afxres.h"
#include "window.h"

#include <QRect>

#include <memory>
#include <vector>

class QEventLoop;
class QFont;
class QKeyEvent;

namespace mfcqt {

class DialogWidget;

class DialogWindow : public Window {
public:
    // Creates the window and its controls from the template, hidden; nullptr when it can't.
    // The window system owns it until Destroy.
    static DialogWindow* Create(const DialogTemplate& dialogTemplate, HWND owner);
    // Destroys the dialog window and its controls.
    static void Destroy(DialogWindow* dialog);
    ~DialogWindow() override;

    const DialogTemplate& dialogTemplate() const { return template_; }
    const std::vector<std::unique_ptr<Window>>& controls() const { return controls_; }
    Window* Control(int id) const;
    // Destroys one control.
    void DestroyControl(Window* control);

    // Dialog units to pixels, from the template font's base units.
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    int baseUnitX() const { return baseUnitX_; }
    int baseUnitY() const { return baseUnitY_; }

    // Sends WM_INITDIALOG, shows the window, dispatches until the dialog is ended, destroys it
    // and returns the end code (-1 when it was destroyed otherwise).
    static INT_PTR RunModal(HWND dialog);
    // Ends the modal run with `result` as soon as no handler of the dialog runs.
    void RequestEnd(INT_PTR result);
    bool endRequested() const { return endRequested_; }
    // Whether a message from the user or the system is taken now: after the end, only while a
    // handler of the dialog still runs.
    bool TakesMessages() const { return !endRequested_ || handlerDepth_ > 0; }
    // Brackets every run of a window procedure of the dialog or its controls.
    void EnterHandler() { ++handlerDepth_; }
    void LeaveHandler();

    // The keyboard interface; true when the key was taken.
    bool HandleKey(const QKeyEvent& key);
    // The first control that takes the focus from the keyboard, in template order.
    Window* FirstTabStop() const;
    // The controls of the group (WS_GROUP to the next WS_GROUP) that `control` is in.
    std::vector<Window*> GroupOf(const Window* control) const;

    bool painting() const { return painting_; }
    // Paints the dialog: its window procedure gets WM_PAINT.
    void Paint();

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    DialogWindow(std::unique_ptr<DialogWidget> widget, const DialogTemplate& dialogTemplate);
    void CreateControls();
    void MeasureBaseUnits(const QFont& font);
    Window* FocusedControl() const;
    Window* NextTabStop(const Window* from, bool forward) const;
    bool MoveInGroup(Window* from, bool forward);
    void PressButton(int id);
    int DefaultButtonId() const;
    void UpdateIcon();

    std::unique_ptr<DialogWidget> widget_;
    const DialogTemplate& template_;
    std::vector<std::unique_ptr<Window>> controls_;
    int baseUnitX_ = 1;
    int baseUnitY_ = 1;
    bool endRequested_ = false;
    INT_PTR endResult_ = -1;
    int handlerDepth_ = 0;
    QEventLoop* modalLoop_ = nullptr;
    bool painting_ = false;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
};

// Whether a message wait is running on the user-interface thread.
bool InMessageWait();
// Installs the keyboard interface of the dialogs on the application.
void InstallKeyboardInterface();

} // namespace mfcqt
