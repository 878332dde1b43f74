// One-line and multi-line edit controls.

#include "control_classes.h"
#include "dialog_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace mfcqt {

namespace {

// The most a QLineEdit holds by default: a longer text is cut there.
constexpr int kLineEditMaxLength = 32767;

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

class EditWindow : public ControlWindow {
public:
    EditWindow(DialogWindow& dialog, const DialogItemTemplate& item)
        : ControlWindow(dialog, item),
          text_(QString::fromUtf8(item.caption).left(kLineEditMaxLength)) {}

    bool IsEdit() const override { return true; }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == EM_SETSEL) {
            widget(); // a selection is the widget's own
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
    QWidget* CreateWidget(QWidget* parent) override {
        const DWORD style = item().style;
        edit_ = new LineEdit(HasStyle(style, ES_AUTOHSCROLL), parent);
        edit_->setFrame(HasStyle(style, WS_BORDER));
        edit_->setAlignment(HasStyle(style, ES_CENTER) ? Qt::AlignCenter
                                                       : Qt::AlignLeft | Qt::AlignVCenter);
        edit_->setText(text_);
        edit_->setCursorPosition(0);
        return edit_;
    }

    QString Text() const override { return edit_ != nullptr ? edit_->text() : text_; }
    void SetText(const QString& text) override {
        if (edit_ == nullptr) {
            text_ = text.left(kLineEditMaxLength);
            return;
        }
        edit_->setText(text);
        edit_->setCursorPosition(0);
    }

private:
    QString text_; // until the widget is made
    LineEdit* edit_ = nullptr;
};

// A multi-line edit; its lines end in CR LF as the program sees them. Its text lives in the
// widget alone, which is made when the text is first set or read.
class MultiLineEditWindow : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    bool IsEdit() const override { return true; }

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        edit_ = new QPlainTextEdit(parent);
        edit_->setVerticalScrollBarPolicy(
            HasStyle(item().style, WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit_->setTabChangesFocus(false);
        edit_->setPlainText(QString::fromUtf8(item().caption));
        return edit_;
    }

    QString Text() const override {
        widget();
        return edit_->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    void SetText(const QString& text) override {
        widget();
        edit_->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }

private:
    QPlainTextEdit* edit_ = nullptr;
};

} // namespace

std::unique_ptr<ControlWindow> CreateEditControl(DialogWindow& dialog,
                                                 const DialogItemTemplate& item) {
    if (HasStyle(item.style, ES_MULTILINE)) {
        return std::make_unique<MultiLineEditWindow>(dialog, item);
    }
    return std::make_unique<EditWindow>(dialog, item);
}

} // namespace mfcqt
