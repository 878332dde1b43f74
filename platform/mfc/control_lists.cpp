// Editable drop-down lists.

#include "control_classes.h"
#include "dialog_window.h"
#include "one_line_entries.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStringList>

namespace mfcqt {

namespace {

// The most a combo box's edit field holds: a longer text is cut there.
constexpr int kEditMaxLength = 32767;

// A combo box makes a completer for an edit field that comes without one, and this layer
// takes it away again at once. One completer, shared by the lists of a dialog and taken away
// the same way, spares making one for each list.
QCompleter* StandInCompleter(QWidget* dialog) {
    static const QString kName = QStringLiteral("mfcqt.standInCompleter");
    auto* completer = dialog->findChild<QCompleter*>(kName, Qt::FindDirectChildrenOnly);
    if (completer == nullptr) {
        completer = new QCompleter(dialog);
        completer->setObjectName(kName);
    }
    return completer;
}

// A combo box whose dropped list draws every entry one line high, whatever characters it
// holds (the port list's entries end in CR LF). That drawing is set up when the list first
// drops: a list never dropped makes no list view.
class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        if (!entriesOnOneLine_) {
            DrawEntriesOnOneLine(*this);
            entriesOnOneLine_ = true;
        }
        QComboBox::showPopup();
    }

private:
    bool entriesOnOneLine_ = false;
};

// An editable drop-down list. The selection is kept here rather than in the Qt widget: text
// typed into the edit field leaves the list without a selection while the text stays, which
// a Qt combo box can't express. The widget's current entry always follows the selection, so
// that the list's own keys (Up, Down, the dropped list) move from the entry reported here.
// Until the widget is made, the entries and the shown text are kept here too.
class ComboWindow : public ControlWindow {
public:
    ComboWindow(DialogWindow& dialog, const DialogItemTemplate& item)
        : ControlWindow(dialog, item), sorted_(HasStyle(item.style, CBS_SORT)) {}

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case CB_ADDSTRING:
            return AddString(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
        case CB_RESETCONTENT:
            ResetContent();
            return 0;
        case CB_SETCURSEL:
            return Select(static_cast<int>(wParam));
        case CB_GETCURSEL:
            return selection_;
        case CB_GETCOUNT:
            return Count();
        default:
            return Window::ClassProc(message, wParam, lParam);
        }
    }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        combo_ = new ComboWidget(parent);
        // What setEditable(true) does in the classic look, with the stand-in completer on the
        // new field.
        auto* field = new QLineEdit(combo_);
        field->setPalette(combo_->palette());
        field->setCompleter(StandInCompleter(parent));
        combo_->setLineEdit(field);
        combo_->setInsertPolicy(QComboBox::NoInsert);
        combo_->setDuplicatesEnabled(true);
        combo_->setCompleter(nullptr);
        combo_->setFocusPolicy(Qt::StrongFocus);
        if (!entries_.isEmpty()) {
            combo_->addItems(entries_);
        }
        FollowSelection();
        ShowText(shown_);
        QObject::connect(combo_, &QComboBox::activated, [this](int index) { OnChosen(index); });
        QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited,
                         [this](const QString& text) { OnTyped(text); });
        return combo_;
    }

    QString Text() const override {
        return combo_ != nullptr ? combo_->lineEdit()->text() : shown_;
    }
    void SetText(const QString& text) override {
        ShowText(text);
        OnTyped(text);
    }

private:
    int Count() const {
        return combo_ != nullptr ? combo_->count() : static_cast<int>(entries_.size());
    }
    QString EntryText(int index) const {
        return combo_ != nullptr ? combo_->itemText(index) : entries_[index];
    }

    int AddString(const QString& text) {
        int index = Count();
        if (sorted_) {
            index = 0;
            while (index < Count() &&
                   QString::compare(EntryText(index), text, Qt::CaseInsensitive) <= 0) {
                ++index;
            }
        }
        if (selection_ >= index) {
            ++selection_;
        }
        if (combo_ != nullptr) {
            // Qt selects the first entry of an empty list; the list keeps what it showed.
            const QString shown = combo_->lineEdit()->text();
            combo_->insertItem(index, text);
            FollowSelection();
            ShowText(shown);
        } else {
            entries_.insert(index, text);
        }
        return index;
    }

    void ResetContent() {
        if (combo_ != nullptr) {
            combo_->clear();
            combo_->lineEdit()->clear();
        } else {
            entries_.clear();
            shown_.clear();
        }
        selection_ = -1;
    }

    LRESULT Select(int index) {
        if (index < 0 || index >= Count()) {
            selection_ = -1;
            FollowSelection();
            ShowText(QString());
            return CB_ERR;
        }
        selection_ = index;
        if (combo_ != nullptr) {
            combo_->setCurrentIndex(index);
        }
        ShowText(EntryText(index));
        return index;
    }

    void OnChosen(int index) {
        selection_ = index;
        ShowText(combo_->itemText(index));
        Notify(CBN_SELCHANGE);
    }

    void OnTyped(const QString& text) {
        selection_ = combo_ != nullptr
                         ? combo_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive)
                         : static_cast<int>(entries_.indexOf(text));
        FollowSelection();
    }

    // Makes the widget's current entry the selection without touching the shown text, which
    // Qt would replace by the entry's (or empty it for none).
    void FollowSelection() {
        if (combo_ == nullptr || combo_->currentIndex() == selection_) {
            return;
        }
        QLineEdit* edit = combo_->lineEdit();
        const QString shown = edit->text();
        const int cursor = edit->cursorPosition();
        combo_->setCurrentIndex(selection_);
        if (edit->text() != shown) {
            edit->setText(shown);
            edit->setCursorPosition(cursor);
        }
    }

    void ShowText(const QString& text) {
        if (combo_ == nullptr) {
            shown_ = text.left(kEditMaxLength);
            return;
        }
        QLineEdit* edit = combo_->lineEdit();
        if (edit->text() != text) {
            edit->setText(text);
        }
        edit->setCursorPosition(0);
    }

    bool sorted_;
    int selection_ = -1;
    QStringList entries_; // until the widget is made
    QString shown_;       // until the widget is made
    QComboBox* combo_ = nullptr;
};

} // namespace

std::unique_ptr<ControlWindow> CreateComboBoxControl(DialogWindow& dialog,
                                                     const DialogItemTemplate& item) {
    if ((item.style & 0x3) != CBS_DROPDOWN) {
        return nullptr;
    }
    return std::make_unique<ComboWindow>(dialog, item);
}

} // namespace mfcqt
