// Push buttons, tick boxes, radio buttons and group boxes.

#include "control_classes.h"
#include "dialog_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace mfcqt {

namespace {

class ButtonWindow : public ControlWindow {
public:
    ButtonWindow(DialogWindow& dialog, const DialogItemTemplate& item)
        : ControlWindow(dialog, item), type_(item.style & BS_TYPEMASK),
          caption_(QString::fromUtf8(item.caption)) {}

    bool IsButton() const override { return true; }
    bool IsPushButton() const override {
        return type_ == BS_PUSHBUTTON || type_ == BS_DEFPUSHBUTTON;
    }
    bool IsRadioButton() const override { return type_ == BS_AUTORADIOBUTTON; }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case BM_GETCHECK:
            return IsChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // A two-state box shows any state but "unchecked" as ticked.
            SetChecked(wParam != BST_UNCHECKED);
            return 0;
        case BM_CLICK:
            Click();
            return 0;
        default:
            return Window::ClassProc(message, wParam, lParam);
        }
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        switch (type_) {
        case BS_AUTOCHECKBOX: {
            auto* check = new QCheckBox(caption_, parent);
            if (HasStyle(item().style, BS_LEFTTEXT)) {
                check->setLayoutDirection(Qt::RightToLeft);
            }
            button_ = check;
            break;
        }
        case BS_AUTORADIOBUTTON: {
            auto* radio = new QRadioButton(caption_, parent);
            // The group is the template's, from WS_GROUP to WS_GROUP, not Qt's siblings.
            radio->setAutoExclusive(false);
            button_ = radio;
            break;
        }
        default: {
            auto* push = new QPushButton(caption_, parent);
            // The dialog's keyboard interface presses the buttons, not Qt's; Qt only draws the
            // default button's frame.
            push->setAutoDefault(false);
            push->setDefault(type_ == BS_DEFPUSHBUTTON);
            button_ = push;
            break;
        }
        }
        if (checked_) {
            button_->setChecked(true);
        }
        button_->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(button_, &QAbstractButton::clicked, [this] { OnClicked(); });
        return button_;
    }

    QString Text() const override { return button_ != nullptr ? button_->text() : caption_; }
    void SetText(const QString& text) override {
        if (button_ != nullptr) {
            button_->setText(text);
        } else {
            caption_ = text;
        }
    }

private:
    bool IsCheckable() const { return type_ == BS_AUTOCHECKBOX || type_ == BS_AUTORADIOBUTTON; }

    bool IsChecked() const { return button_ != nullptr ? button_->isChecked() : checked_; }

    void SetChecked(bool checked) {
        if (button_ != nullptr) {
            button_->setChecked(checked);
        } else if (IsCheckable()) {
            checked_ = checked;
        }
    }

    void Click() {
        if (button_ != nullptr) {
            button_->click();
            return;
        }
        // As a widget's click: a checkable button changes its state, then tells of the click.
        if (IsCheckable()) {
            checked_ = !checked_;
        }
        OnClicked();
    }

    void OnClicked() {
        if (IsRadioButton()) {
            // An automatic radio button stays on when clicked again and turns the other radio
            // buttons of its group off.
            for (Window* member : dialog().GroupOf(this)) {
                if (member != this && member->IsRadioButton()) {
                    member->ClassProc(BM_SETCHECK, BST_UNCHECKED, 0);
                }
            }
            SetChecked(true);
        }
        Notify(BN_CLICKED);
    }

    DWORD type_;
    QString caption_;      // until the widget is made
    bool checked_ = false; // until the widget is made
    QAbstractButton* button_ = nullptr;
};

class GroupBoxWindow : public ControlWindow {
public:
    GroupBoxWindow(DialogWindow& dialog, const DialogItemTemplate& item)
        : ControlWindow(dialog, item), title_(QString::fromUtf8(item.caption)) {}

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        box_ = new QGroupBox(title_, parent);
        box_->setFocusPolicy(Qt::NoFocus);
        return box_;
    }

    QString Text() const override { return box_ != nullptr ? box_->title() : title_; }
    void SetText(const QString& text) override {
        if (box_ != nullptr) {
            box_->setTitle(text);
        } else {
            title_ = text;
        }
    }

private:
    QString title_; // until the widget is made
    QGroupBox* box_ = nullptr;
};

} // namespace

std::unique_ptr<ControlWindow> CreateButtonControl(DialogWindow& dialog,
                                                   const DialogItemTemplate& item) {
    switch (item.style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        return std::make_unique<GroupBoxWindow>(dialog, item);
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_AUTOCHECKBOX:
    case BS_AUTORADIOBUTTON:
        return std::make_unique<ButtonWindow>(dialog, item);
    default:
        return nullptr;
    }
}

} // namespace mfcqt
