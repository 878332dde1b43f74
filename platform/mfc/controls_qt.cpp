#include "controls_qt.h"

#include "dialog_window.h"
#include "resources_qt.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <cstring>
#include <utility>

namespace mfcqt {

namespace {

bool HasStyle(DWORD style, DWORD bits) {
    return (style & bits) == bits;
}

// --- Buttons, tick boxes and radio buttons ------------------------------------------------

class ButtonWindow : public Window {
public:
    ButtonWindow(QAbstractButton* button, DialogWindow& dialog, const DialogItemTemplate& item)
        : Window(button, &dialog, item.id, item.style), button_(button),
          type_(item.style & BS_TYPEMASK) {
        QObject::connect(button_, &QAbstractButton::clicked, [this] { OnClicked(); });
    }

    bool IsButton() const override { return true; }
    bool IsPushButton() const override {
        return type_ == BS_PUSHBUTTON || type_ == BS_DEFPUSHBUTTON;
    }
    bool IsRadioButton() const override { return type_ == BS_AUTORADIOBUTTON; }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case BM_GETCHECK:
            return button_->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // A two-state box shows any state but "unchecked" as ticked.
            button_->setChecked(wParam != BST_UNCHECKED);
            return 0;
        case BM_CLICK:
            button_->click();
            return 0;
        default:
            return Window::ClassProc(message, wParam, lParam);
        }
    }

protected:
    QString Text() const override { return button_->text(); }
    void SetText(const QString& text) override { button_->setText(text); }

private:
    void OnClicked() {
        if (IsRadioButton()) {
            // An automatic radio button stays on when clicked again and turns the other radio
            // buttons of its group off.
            for (Window* member : dialog().GroupOf(this)) {
                if (member != this && member->IsRadioButton()) {
                    member->ClassProc(BM_SETCHECK, BST_UNCHECKED, 0);
                }
            }
            button_->setChecked(true);
        }
        Notify(BN_CLICKED);
    }

    QAbstractButton* button_;
    DWORD type_;
};

std::unique_ptr<Window> CreateButton(DialogWindow& dialog, QWidget* parent,
                                     const DialogItemTemplate& item) {
    const QString caption = QString::fromUtf8(item.caption);
    QAbstractButton* button = nullptr;
    switch (item.style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: {
        auto* push = new QPushButton(caption, parent);
        // The dialog's keyboard interface presses the buttons, not Qt's; Qt only draws the
        // default button's frame.
        push->setAutoDefault(false);
        push->setDefault((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        button = push;
        break;
    }
    case BS_AUTOCHECKBOX: {
        auto* check = new QCheckBox(caption, parent);
        if (HasStyle(item.style, BS_LEFTTEXT)) {
            check->setLayoutDirection(Qt::RightToLeft);
        }
        button = check;
        break;
    }
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(caption, parent);
        // The group is the template's, from WS_GROUP to WS_GROUP, not Qt's siblings.
        radio->setAutoExclusive(false);
        button = radio;
        break;
    }
    default:
        return nullptr;
    }
    button->setFocusPolicy(Qt::StrongFocus);
    return std::make_unique<ButtonWindow>(button, dialog, item);
}

// --- Group boxes, labels, pictures and frames ----------------------------------------------

class GroupBoxWindow : public Window {
public:
    GroupBoxWindow(QGroupBox* box, DialogWindow& dialog, const DialogItemTemplate& item)
        : Window(box, &dialog, item.id, item.style), box_(box) {}

protected:
    QString Text() const override { return box_->title(); }
    void SetText(const QString& text) override { box_->setTitle(text); }

private:
    QGroupBox* box_;
};

class LabelWindow : public Window {
public:
    LabelWindow(QLabel* label, DialogWindow& dialog, const DialogItemTemplate& item)
        : Window(label, &dialog, item.id, item.style), label_(label) {}

protected:
    QString Text() const override { return label_->text(); }
    void SetText(const QString& text) override { label_->setText(text); }

private:
    QLabel* label_;
};

// A static control with a one-pixel black frame. What is drawn into it outside a paint stays
// in its backing image, which every paint shows under the frame. It fills its own background,
// so that showing a new drawing repaints the control alone and not the dialog behind it (whose
// paint may draw into the control again).
class BlackFrame : public QWidget {
public:
    explicit BlackFrame(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

    // The backing image at the control's size; what no drawing reached is transparent.
    QImage& Backing() {
        if (backing_.size() != size()) {
            QImage resized(size(), QImage::Format_ARGB32_Premultiplied);
            resized.fill(Qt::transparent);
            QPainter(&resized).drawImage(0, 0, backing_);
            backing_ = std::move(resized);
        }
        return backing_;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, backing_);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QImage backing_;
};

class FrameWindow : public Window {
public:
    FrameWindow(BlackFrame* frame, DialogWindow& dialog, const DialogItemTemplate& item)
        : Window(frame, &dialog, item.id, item.style), frame_(frame) {}

    QImage* BackingImage() override { return &frame_->Backing(); }

private:
    BlackFrame* frame_;
};

std::unique_ptr<Window> CreateStatic(DialogWindow& dialog, QWidget* parent,
                                     const DialogItemTemplate& item) {
    switch (item.style & SS_TYPEMASK) {
    case SS_LEFT: {
        auto* label = new QLabel(QString::fromUtf8(item.caption), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        return std::make_unique<LabelWindow>(label, dialog, item);
    }
    case SS_BITMAP: {
        auto* picture = new QLabel(parent);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setPixmap(QPixmap::fromImage(LoadBitmapResource(item.image)));
        return std::make_unique<LabelWindow>(picture, dialog, item);
    }
    case SS_BLACKFRAME:
        return std::make_unique<FrameWindow>(new BlackFrame(parent), dialog, item);
    default:
        return nullptr;
    }
}

// --- Edit controls ----------------------------------------------------------------------------

// A one-line edit. Without automatic horizontal scrolling it takes no typing beyond its
// width, and it shows a text that is set from its start.
class LineEdit : public QLineEdit {
public:
    LineEdit(bool autoScroll, QWidget* parent) : QLineEdit(parent), autoScroll_(autoScroll) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString before = text();
        const int cursor = cursorPosition();
        QLineEdit::keyPressEvent(event);
        if (!autoScroll_ && text() != before && !Fits(text())) {
            setText(before);
            setCursorPosition(cursor);
        }
    }

private:
    bool Fits(const QString& candidate) const {
        const QRect room = contentsRect().adjusted(2, 0, -2, 0); // the frame's inner margin
        return fontMetrics().horizontalAdvance(candidate) < room.width();
    }

    bool autoScroll_;
};

class EditWindow : public Window {
public:
    EditWindow(LineEdit* edit, DialogWindow& dialog, const DialogItemTemplate& item)
        : Window(edit, &dialog, item.id, item.style), edit_(edit) {}

    bool IsEdit() const override { return true; }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == EM_SETSEL) {
            const int start = static_cast<int>(wParam);
            const int end = static_cast<int>(lParam);
            if (start == 0 && end == -1) {
                edit_->selectAll();
            } else {
                edit_->setSelection(start, (end < 0 ? edit_->text().size() : end) - start);
            }
            return 0;
        }
        return Window::ClassProc(message, wParam, lParam);
    }

protected:
    QString Text() const override { return edit_->text(); }
    void SetText(const QString& text) override {
        edit_->setText(text);
        edit_->setCursorPosition(0);
    }

private:
    LineEdit* edit_;
};

// A multi-line edit; its lines end in CR LF as the program sees them.
class MultiLineEditWindow : public Window {
public:
    MultiLineEditWindow(QPlainTextEdit* edit, DialogWindow& dialog, const DialogItemTemplate& item)
        : Window(edit, &dialog, item.id, item.style), edit_(edit) {}

    bool IsEdit() const override { return true; }

protected:
    QString Text() const override {
        return edit_->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    void SetText(const QString& text) override {
        edit_->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }

private:
    QPlainTextEdit* edit_;
};

std::unique_ptr<Window> CreateEdit(DialogWindow& dialog, QWidget* parent,
                                   const DialogItemTemplate& item) {
    if (HasStyle(item.style, ES_MULTILINE)) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setVerticalScrollBarPolicy(HasStyle(item.style, WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                          : Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(false);
        edit->setPlainText(QString::fromUtf8(item.caption));
        return std::make_unique<MultiLineEditWindow>(edit, dialog, item);
    }
    auto* edit = new LineEdit(HasStyle(item.style, ES_AUTOHSCROLL), parent);
    edit->setFrame(HasStyle(item.style, WS_BORDER));
    edit->setAlignment(HasStyle(item.style, ES_CENTER) ? Qt::AlignCenter
                                                       : Qt::AlignLeft | Qt::AlignVCenter);
    edit->setText(QString::fromUtf8(item.caption));
    edit->setCursorPosition(0);
    return std::make_unique<EditWindow>(edit, dialog, item);
}

// --- Lists --------------------------------------------------------------------------------

// An editable drop-down list. The selection is kept here rather than in the Qt widget: text
// typed into the edit field leaves the list without a selection while the text stays, which
// a Qt combo box can't express.
class ComboWindow : public Window {
public:
    ComboWindow(QComboBox* combo, DialogWindow& dialog, const DialogItemTemplate& item)
        : Window(combo, &dialog, item.id, item.style), combo_(combo),
          sorted_(HasStyle(item.style, CBS_SORT)) {
        QObject::connect(combo_, &QComboBox::activated, [this](int index) { OnChosen(index); });
        QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited,
                         [this](const QString& text) { OnTyped(text); });
    }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case CB_ADDSTRING:
            return AddString(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
        case CB_RESETCONTENT:
            combo_->clear();
            combo_->lineEdit()->clear();
            selection_ = -1;
            return 0;
        case CB_SETCURSEL:
            return Select(static_cast<int>(wParam));
        case CB_GETCURSEL:
            return selection_;
        case CB_GETCOUNT:
            return combo_->count();
        default:
            return Window::ClassProc(message, wParam, lParam);
        }
    }

protected:
    QString Text() const override { return combo_->lineEdit()->text(); }
    void SetText(const QString& text) override {
        ShowText(text);
        OnTyped(text);
    }

private:
    int AddString(const QString& text) {
        int index = combo_->count();
        if (sorted_) {
            index = 0;
            while (index < combo_->count() &&
                   QString::compare(combo_->itemText(index), text, Qt::CaseInsensitive) <= 0) {
                ++index;
            }
        }
        // Qt selects the first entry of an empty list; the list keeps what it showed.
        const QString shown = combo_->lineEdit()->text();
        combo_->insertItem(index, text);
        ShowText(shown);
        if (selection_ >= index) {
            ++selection_;
        }
        return index;
    }

    LRESULT Select(int index) {
        if (index < 0 || index >= combo_->count()) {
            selection_ = -1;
            ShowText(QString());
            return CB_ERR;
        }
        selection_ = index;
        combo_->setCurrentIndex(index);
        ShowText(combo_->itemText(index));
        return index;
    }

    void OnChosen(int index) {
        selection_ = index;
        ShowText(combo_->itemText(index));
        Notify(CBN_SELCHANGE);
    }

    void OnTyped(const QString& text) {
        selection_ = combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }

    void ShowText(const QString& text) {
        QLineEdit* edit = combo_->lineEdit();
        if (edit->text() != text) {
            edit->setText(text);
        }
        edit->setCursorPosition(0);
    }

    QComboBox* combo_;
    bool sorted_;
    int selection_ = -1;
};

std::unique_ptr<Window> CreateComboBox(DialogWindow& dialog, QWidget* parent,
                                       const DialogItemTemplate& item) {
    if ((item.style & 0x3) != CBS_DROPDOWN) {
        return nullptr;
    }
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setDuplicatesEnabled(true);
    combo->setCompleter(nullptr);
    combo->setFocusPolicy(Qt::StrongFocus);
    return std::make_unique<ComboWindow>(combo, dialog, item);
}

// --- Sliders ------------------------------------------------------------------------------

// A horizontal slider. A move by the user sends WM_HSCROLL to the dialog; a position set by a
// message does not.
class SliderWindow : public Window {
public:
    SliderWindow(QSlider* slider, DialogWindow& dialog, const DialogItemTemplate& item)
        : Window(slider, &dialog, item.id, item.style), slider_(slider) {
        QObject::connect(slider_, &QSlider::actionTriggered,
                         [this](int action) { lastAction_ = action; });
        QObject::connect(slider_, &QSlider::valueChanged, [this](int) { OnMoved(); });
        QObject::connect(slider_, &QSlider::sliderReleased, [this] { Scroll(TB_ENDTRACK); });
    }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case TBM_GETPOS:
            return slider_->value();
        case TBM_GETRANGEMIN:
            return slider_->minimum();
        case TBM_GETRANGEMAX:
            return slider_->maximum();
        case TBM_SETPOS:
            BySelf([&] { slider_->setValue(static_cast<int>(lParam)); });
            return 0;
        case TBM_SETRANGEMIN:
            BySelf([&] { slider_->setMinimum(static_cast<int>(lParam)); });
            return 0;
        case TBM_SETRANGEMAX:
            BySelf([&] { slider_->setMaximum(static_cast<int>(lParam)); });
            return 0;
        default:
            return Window::ClassProc(message, wParam, lParam);
        }
    }

private:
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
        const WORD position =
            code == TB_THUMBTRACK ? static_cast<WORD>(slider_->sliderPosition()) : 0;
        Deliver(dialog().handle(), WM_HSCROLL, MAKEWPARAM(code, position),
                reinterpret_cast<LPARAM>(handle()));
    }

    QSlider* slider_;
    int lastAction_ = QAbstractSlider::SliderMove;
    bool changingBySelf_ = false;
};

std::unique_ptr<Window> CreateSlider(DialogWindow& dialog, QWidget* parent,
                                     const DialogItemTemplate& item) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setTickPosition(HasStyle(item.style, TBS_NOTICKS) ? QSlider::NoTicks
                                                              : QSlider::TicksBothSides);
    slider->setFocusPolicy(Qt::StrongFocus);
    return std::make_unique<SliderWindow>(slider, dialog, item);
}

// --- Placing --------------------------------------------------------------------------------

std::unique_ptr<Window> CreateOfClass(DialogWindow& dialog, QWidget* parent,
                                      const DialogItemTemplate& item) {
    if (std::strcmp(item.windowClass, WC_BUTTON) == 0) {
        if ((item.style & BS_TYPEMASK) == BS_GROUPBOX) {
            auto* box = new QGroupBox(QString::fromUtf8(item.caption), parent);
            box->setFocusPolicy(Qt::NoFocus);
            return std::make_unique<GroupBoxWindow>(box, dialog, item);
        }
        return CreateButton(dialog, parent, item);
    }
    if (std::strcmp(item.windowClass, WC_STATIC) == 0) {
        return CreateStatic(dialog, parent, item);
    }
    if (std::strcmp(item.windowClass, WC_EDIT) == 0) {
        return CreateEdit(dialog, parent, item);
    }
    if (std::strcmp(item.windowClass, WC_COMBOBOX) == 0) {
        return CreateComboBox(dialog, parent, item);
    }
    if (std::strcmp(item.windowClass, TRACKBAR_CLASS) == 0) {
        return CreateSlider(dialog, parent, item);
    }
    return nullptr;
}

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

} // namespace

std::unique_ptr<Window> CreateControl(DialogWindow& dialog, QWidget* parent,
                                      const DialogItemTemplate& item) {
    std::unique_ptr<Window> control = CreateOfClass(dialog, parent, item);
    if (!control) {
        return nullptr;
    }
    QWidget* widget = control->widget();
    if (!HasStyle(item.style, WS_TABSTOP) && widget->focusPolicy() == Qt::StrongFocus) {
        widget->setFocusPolicy(Qt::ClickFocus);
    }
    widget->setVisible(HasStyle(item.style, WS_VISIBLE));
    return control;
}

void PlaceControl(Window& control, const DialogWindow& dialog, const DialogItemTemplate& item) {
    Place(control.widget(), dialog, item);
}

} // namespace mfcqt
