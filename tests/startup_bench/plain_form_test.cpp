// The benchmark's plain-Qt form against the tool: started with no ports present, both show
// the same window, pixel for pixel. A change to how the tool's layer lays out or paints its
// controls, or a form that no longer matches what the tool sets at start-up, shows here.

#include "plain_form.h"

#include "ComDlgApp.h"
#include "ComDlgDlg.h"
#include "dialog_testing.h"
#include "pty_pair.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// How two pictures of one size differ: the number of pixels and the rectangle around them.
struct Difference {
    int pixels = 0;
    QRect where;
};

Difference Compare(const QImage& first, const QImage& second) {
    Difference difference;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) != second.pixel(x, y)) {
                ++difference.pixels;
                difference.where |= QRect(x, y, 1, 1);
            }
        }
    }
    return difference;
}

QImage Shot(QWidget* window) {
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage ToolAtStart() {
    testsupport::PortDirectory ports; // none
    CComDlgApp app;
    testsupport::MessageBoxRecorder boxes;
    CComDlgDlg dialog(nullptr);
    QImage shot;
    testsupport::RunModal(dialog,
                          [&shot](HWND handle) { shot = Shot(AfxWidgetFromHandle(handle)); });
    return shot;
}

QImage PlainFormAtStart() {
    const std::unique_ptr<QDialog> form = BuildPlainForm();
    form->show();
    testsupport::PumpUntil([&form] { return QApplication::activeWindow() == form.get(); });
    return Shot(form.get());
}

TEST(PlainForm, ShowsWhatTheToolShowsAtStart) {
    testsupport::TestApplication();
    // A steady text cursor in the focused list: the two shots may fall in different blinks.
    QApplication::setCursorFlashTime(0);
    const QImage tool = ToolAtStart();
    const QImage plain = PlainFormAtStart();
    ASSERT_FALSE(tool.isNull());
    ASSERT_EQ(tool.size(), plain.size());
    const Difference difference = Compare(tool, plain);
    EXPECT_EQ(difference.pixels, 0)
        << "differing pixels within " << difference.where.x() << "," << difference.where.y() << " "
        << difference.where.width() << "x" << difference.where.height();
}

} // namespace
