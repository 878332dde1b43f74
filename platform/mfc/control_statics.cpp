// Labels, pictures and black frames.

#include "control_classes.h"
#include "dialog_window.h"
#include "resources_qt.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace mfcqt {

namespace {

class LabelWindow : public ControlWindow {
public:
    LabelWindow(DialogWindow& dialog, const DialogItemTemplate& item)
        : ControlWindow(dialog, item), text_(QString::fromUtf8(item.caption)) {}

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        label_ = new QLabel(text_, parent);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_->setWordWrap(true);
        return label_;
    }

    QString Text() const override { return label_ != nullptr ? label_->text() : text_; }
    void SetText(const QString& text) override {
        if (label_ != nullptr) {
            label_->setText(text);
        } else {
            text_ = text;
        }
    }

private:
    QString text_; // until the widget is made
    QLabel* label_ = nullptr;
};

// A picture shows its bitmap, which is read when the widget is made.
class PictureWindow : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

protected:
    QWidget* CreateWidget(QWidget* parent) override {
        label_ = new QLabel(parent);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_->setPixmap(QPixmap::fromImage(LoadBitmapResource(item().image)));
        return label_;
    }

    // A picture has no text until one is set, which takes the place of the bitmap.
    QString Text() const override { return label_ != nullptr ? label_->text() : QString(); }
    void SetText(const QString& text) override {
        widget();
        label_->setText(text);
    }

private:
    QLabel* label_ = nullptr;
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

class FrameWindow : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    QImage* BackingImage() override { return &static_cast<BlackFrame*>(widget())->Backing(); }

protected:
    QWidget* CreateWidget(QWidget* parent) override { return new BlackFrame(parent); }
};

} // namespace

std::unique_ptr<ControlWindow> CreateStaticControl(DialogWindow& dialog,
                                                   const DialogItemTemplate& item) {
    switch (item.style & SS_TYPEMASK) {
    case SS_LEFT:
        return std::make_unique<LabelWindow>(dialog, item);
    case SS_BITMAP:
        return std::make_unique<PictureWindow>(dialog, item);
    case SS_BLACKFRAME:
        return std::make_unique<FrameWindow>(dialog, item);
    default:
        return nullptr;
    }
}

} // namespace mfcqt
