#include "controls_qt.h"

#include "control_classes.h"
#include "dialog_window.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace mfcqt {

namespace {

void Place(QWidget* widget, const DialogWindow& dialog, const DialogItemTemplate& item) {
    QRect area = dialog.MapDialogRect(item.x, item.y, item.cx, item.cy);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The template's height is that of the dropped list; the field takes the font's.
        const int fieldHeight = combo->sizeHint().height();
        const int itemHeight = std::max(1, combo->fontMetrics().height() + 2);
        combo->setMaxVisibleItems(std::max(1, (area.height() - fieldHeight) / itemHeight));
        area.setHeight(fieldHeight);
    } else if (auto* picture = qobject_cast<QLabel*>(widget);
               picture != nullptr && (item.style & SS_TYPEMASK) == SS_BITMAP &&
               !HasStyle(item.style, SS_REALSIZEIMAGE)) {
        // A picture that takes its bitmap's size was drawn to fill its template rectangle at
        // the template font's own units. The stand-in font's units differ, so the bitmap is
        // scaled to that rectangle: what the template lays over it stays in place.
        picture->setScaledContents(true);
    }
    widget->setGeometry(area);
}

// Puts a widget made after its dialog was built where creation in template order would have
// put it: below the widgets of the controls that follow it in the template.
void StackInTemplateOrder(QWidget* widget, const Window& control, const DialogWindow& dialog) {
    const auto& controls = dialog.controls();
    auto next = std::find_if(controls.begin(), controls.end(),
                             [&control](const auto& live) { return live.get() == &control; });
    if (next == controls.end()) {
        return; // still being built: the widgets come in template order anyway
    }
    next =
        std::find_if(next + 1, controls.end(), [](const auto& live) { return live->hasWidget(); });
    if (next != controls.end()) {
        widget->stackUnder((*next)->widget());
    }
}

std::unique_ptr<ControlWindow> CreateOfClass(DialogWindow& dialog, const DialogItemTemplate& item) {
    if (std::strcmp(item.windowClass, WC_BUTTON) == 0) {
        return CreateButtonControl(dialog, item);
    }
    if (std::strcmp(item.windowClass, WC_STATIC) == 0) {
        return CreateStaticControl(dialog, item);
    }
    if (std::strcmp(item.windowClass, WC_EDIT) == 0) {
        return CreateEditControl(dialog, item);
    }
    if (std::strcmp(item.windowClass, WC_COMBOBOX) == 0) {
        return CreateComboBoxControl(dialog, item);
    }
    if (std::strcmp(item.windowClass, TRACKBAR_CLASS) == 0) {
        return CreateSliderControl(dialog, item);
    }
    return nullptr;
}

} // namespace

ControlWindow::ControlWindow(DialogWindow& dialog, const DialogItemTemplate& item)
    : Window(dialog, item.id, item.style), item_(item) {}

QWidget* ControlWindow::MakeWidget() {
    QWidget* widget = CreateWidget(dialog().widget());
    if (!HasStyle(item_.style, WS_TABSTOP) && widget->focusPolicy() == Qt::StrongFocus) {
        widget->setFocusPolicy(Qt::ClickFocus);
    }
    // Placed before it is shown: a child shown at no size of its own is first sized to its
    // size hint, which for a wrapping label means laying out its text.
    Place(widget, dialog(), item_);
    widget->setVisible(HasStyle(item_.style, WS_VISIBLE));
    StackInTemplateOrder(widget, *this, dialog());
    return widget;
}

std::unique_ptr<Window> CreateControl(DialogWindow& dialog, const DialogItemTemplate& item) {
    std::unique_ptr<ControlWindow> control = CreateOfClass(dialog, item);
    if (control && HasStyle(item.style, WS_VISIBLE)) {
        control->widget();
    }
    return control;
}

} // namespace mfcqt
