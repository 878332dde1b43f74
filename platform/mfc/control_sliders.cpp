// Horizontal sliders.

#include "control_classes.h"
#include "dialog_window.h"

#include <QSlider>

#include <algorithm>

namespace mfcqt {

namespace {

// A horizontal slider. A move by the user sends WM_HSCROLL to the dialog; a position set by a
// message does not. Until the widget is made, the range and position are kept here and bound
// as a Qt slider binds them.
class SliderWindow : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    // Answers the trackbar messages from the widget once it exists and from the kept fields before
    // that; wParam is ignored, and the value always travels in lParam.
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case TBM_GETPOS:
            return slider_ != nullptr ? slider_->value() : value_;
        case TBM_GETRANGEMIN:
            return slider_ != nullptr ? slider_->minimum() : minimum_;
        case TBM_GETRANGEMAX:
            return slider_ != nullptr ? slider_->maximum() : maximum_;
        case TBM_SETPOS:
            SetValue(static_cast<int>(lParam));
            return 0;
        case TBM_SETRANGEMIN: {
            const int minimum = static_cast<int>(lParam);
            // A new minimum above the maximum pulls the maximum up with it: from 0..100, a minimum
            // of 150 gives 150..150.
            SetRange(minimum, std::max(Maximum(), minimum));
            return 0;
        }
        case TBM_SETRANGEMAX: {
            const int maximum = static_cast<int>(lParam);
            // A new maximum below the minimum pulls the minimum down with it: from 20..100, a
            // maximum of 10 gives 10..10.
            SetRange(std::min(Minimum(), maximum), maximum);
            return 0;
        }
        default:
            return Window::ClassProc(message, wParam, lParam);
        }
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        slider_ = new QSlider(Qt::Horizontal, parent);
        // The range is set before the value because a new QSlider's range is 0..99: otherwise a
        // kept value of 150 in a range of 0..200 would be clamped to 99.
        slider_->setRange(minimum_, maximum_);
        slider_->setValue(value_);
        slider_->setTickPosition(HasStyle(item().style, TBS_NOTICKS) ? QSlider::NoTicks
                                                                     : QSlider::TicksBothSides);
        slider_->setFocusPolicy(Qt::StrongFocus);
        // actionTriggered comes before the value changes, so the action is already known when
        // valueChanged reaches OnMoved.
        QObject::connect(slider_, &QSlider::actionTriggered,
                         [this](int action) { lastAction_ = action; });
        QObject::connect(slider_, &QSlider::valueChanged, [this](int) { OnMoved(); });
        // Releasing a dragged thumb reports TB_ENDTRACK, with no position.
        QObject::connect(slider_, &QSlider::sliderReleased, [this] { Scroll(TB_ENDTRACK); });
        return slider_;
    }

private:
    int Minimum() const { return slider_ != nullptr ? slider_->minimum() : minimum_; }
    int Maximum() const { return slider_ != nullptr ? slider_->maximum() : maximum_; }

    // With a widget, QSlider raises the maximum to the minimum and clamps the value itself;
    // without one the same binding is done here, so 10..5 with a value of 7 gives 10..10 with a
    // value of 10.
    void SetRange(int minimum, int maximum) {
        if (slider_ != nullptr) {
            BySelf([&] { slider_->setRange(minimum, maximum); });
            return;
        }
        minimum_ = minimum;
        maximum_ = std::max(minimum, maximum);
        value_ = std::clamp(value_, minimum_, maximum_);
    }

    void SetValue(int value) {
        if (slider_ != nullptr) {
            BySelf([&] { slider_->setValue(value); });
            return;
        }
        value_ = std::clamp(value, minimum_, maximum_);
    }

    // Marks a change as made by a message, so that any valueChanged it emits is dropped by OnMoved
    // and sends no WM_HSCROLL.
    template <class Change> void BySelf(Change change) {
        changingBySelf_ = true;
        change();
        changingBySelf_ = false;
    }

    void OnMoved() {
        if (changingBySelf_) {
            return;
        }
        Scroll(ScrollCode(lastAction_));
    }

    // Maps the last slider action to a trackbar scroll code; a drag (SliderMove) and any other
    // action report TB_THUMBTRACK.
    static WORD ScrollCode(int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return TB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub:
            return TB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return TB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return TB_PAGEUP;
        case QAbstractSlider::SliderToMinimum:
            return TB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return TB_BOTTOM;
        default:
            return TB_THUMBTRACK;
        }
    }

    void Scroll(WORD code) {
        // Only TB_THUMBTRACK carries a position, in the high word of wParam, so just its low 16
        // bits reach the dialog; every other code sends 0.
        const WORD position =
            code == TB_THUMBTRACK ? static_cast<WORD>(slider_->sliderPosition()) : 0;
        Deliver(dialog().handle(), WM_HSCROLL, MAKEWPARAM(code, position),
                reinterpret_cast<LPARAM>(handle()));
    }

    int minimum_ = 0;   // until the widget is made
    int maximum_ = 100; // until the widget is made
    int value_ = 0;     // until the widget is made
    QSlider* slider_ = nullptr;
    // Starts as a drag, so a change seen before any action reports TB_THUMBTRACK.
    int lastAction_ = QAbstractSlider::SliderMove;
    bool changingBySelf_ = false;
};

} // namespace

// Accepts every style, so it never returns nullptr.
std::unique_ptr<ControlWindow> CreateSliderControl(DialogWindow& dialog,
                                                   const DialogItemTemplate& item) {
    return std::make_unique<SliderWindow>(dialog, item);
}

} // namespace mfcqt
