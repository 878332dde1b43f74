// Drawing outside a paint: bitmaps of the program's resources by number, memory contexts, and
// copies into a control's client area that land in its backing image, clipped to the area,
// and stay through later paints. Every context and bitmap is counted while it lives.

#include "test_dialog.h"

#include <QImage>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>

namespace {

using testsupport::ControlWidget;
using testsupport::RunModal;

constexpr UINT IDD_DRAWING = 9002;
constexpr int IDC_AREA = 100;   // a black frame, smaller than the bitmap
constexpr int IDC_BUTTON = 101; // a push button: keeps no backing image
constexpr UINT kBitmap = 162;   // 185 x 190
constexpr UINT kMissingBitmap = 4711;
constexpr DWORD kSourcePaint = 0x00EE0086; // SRCPAINT: ORs the pixels, which we don't do

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const std::array kItems = {
    DialogItemTemplate{WC_STATIC, kChild | SS_BLACKFRAME, 10, 10, 80, 70, IDC_AREA, ""},
    DialogItemTemplate{WC_BUTTON, kChild | WS_TABSTOP, 100, 10, 40, 12, IDC_BUTTON, "Button"},
};
const DialogTemplate kTemplate = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    150,
    90,
    "Drawing test",
    9,
    "宋体",
    kItems,
    {},
};
const bool kRegistered = [] {
    AfxRegisterDialogTemplate(IDD_DRAWING, &kTemplate);
    return true;
}();

class DrawingDlg : public CDialog {
public:
    DrawingDlg() : CDialog(IDD_DRAWING) {}
};

QImage BitmapPixels(UINT id) {
    return QImage(QStringLiteral(":/res/bitmap/%1.png").arg(id))
        .convertToFormat(QImage::Format_RGB32);
}

QImage Shown(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::TestApplication();
        ASSERT_TRUE(kRegistered);
    }

    // Runs the dialog modally around the steps.
    void Run(const std::function<void(HWND)>& steps) {
        EXPECT_EQ(RunModal(dialog, steps), testsupport::kEndedByTest);
    }

    TestApp app;
    DrawingDlg dialog;
};

TEST_F(Drawing, ABitmapLoadsByResourceNumberAndTellsItsSize) {
    const int bitmaps = AfxLiveBitmaps();
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(kBitmap));
        EXPECT_EQ(AfxLiveBitmaps(), bitmaps + 1);
        EXPECT_FALSE(bitmap.LoadBitmap(kBitmap)); // already holds one
        EXPECT_EQ(AfxLiveBitmaps(), bitmaps + 1);

        BITMAP size{};
        EXPECT_EQ(bitmap.GetObject(sizeof(size), &size), static_cast<int>(sizeof(size)));
        EXPECT_EQ(size.bmWidth, 185);
        EXPECT_EQ(size.bmHeight, 190);
        BITMAP untouched{-1, -1};
        EXPECT_EQ(bitmap.GetObject(sizeof(untouched) - 1, &untouched), 0);
        EXPECT_EQ(untouched.bmWidth, -1);

        EXPECT_TRUE(bitmap.DeleteObject());
        EXPECT_EQ(AfxLiveBitmaps(), bitmaps);
        EXPECT_FALSE(bitmap.DeleteObject());
        ASSERT_TRUE(bitmap.LoadBitmap(kBitmap));
    } // deleted with its object
    EXPECT_EQ(AfxLiveBitmaps(), bitmaps);
}

TEST_F(Drawing, AMissingBitmapLoadsAsNone) {
    const int bitmaps = AfxLiveBitmaps();
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadBitmap(kMissingBitmap));
    EXPECT_EQ(bitmap.m_hObject, nullptr);
    EXPECT_EQ(AfxLiveBitmaps(), bitmaps);
    BITMAP size{};
    EXPECT_EQ(bitmap.GetObject(sizeof(size), &size), 0);
}

TEST_F(Drawing, ContextsAreCountedWhileTheyLive) {
    const int contexts = AfxLiveDeviceContexts();
    Run([&](HWND) {
        {
            CClientDC area(dialog.GetDlgItem(IDC_AREA));
            CDC memory;
            EXPECT_TRUE(memory.CreateCompatibleDC(&area));
            EXPECT_FALSE(memory.CreateCompatibleDC(&area)); // already holds one
            EXPECT_EQ(AfxLiveDeviceContexts(), contexts + 2);
            EXPECT_TRUE(memory.DeleteDC());
            EXPECT_FALSE(memory.DeleteDC());
            EXPECT_EQ(AfxLiveDeviceContexts(), contexts + 1);
            EXPECT_TRUE(memory.CreateCompatibleDC(nullptr));
        } // deleted and released with their objects
        EXPECT_EQ(AfxLiveDeviceContexts(), contexts);
    });
}

// A copy of part of the bitmap to a place in the area.
struct Copy {
    const char* name;
    int x, y, width, height, xSrc, ySrc;
};

void PrintTo(const Copy& copy, std::ostream* os) {
    *os << copy.name;
}

class Copies : public Drawing, public ::testing::WithParamInterface<Copy> {};

TEST_P(Copies, LandInTheAreaClippedToItAndStayThroughPaints) {
    const Copy copy = GetParam();
    Run([&](HWND handle) {
        QWidget* window = AfxWidgetFromHandle(handle);
        QWidget* area = ControlWidget(handle, IDC_AREA);
        const QRect areaRect = area->geometry();
        ASSERT_LT(areaRect.width(), 185);
        ASSERT_LT(areaRect.height(), 190);
        // Part of the diagram's drawing, not only its paper, lies in the area.
        ASSERT_GE(areaRect.width(), 120);
        ASSERT_GE(areaRect.height(), 100);
        const QImage dialogBefore = Shown(window);
        const QRgb background = area->palette().color(QPalette::Window).rgb();

        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(kBitmap));
        CClientDC dc(dialog.GetDlgItem(IDC_AREA));
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
        EXPECT_EQ(memory.SelectObject(&bitmap), nullptr);
        EXPECT_TRUE(dc.BitBlt(copy.x, copy.y, copy.width, copy.height, &memory, copy.xSrc,
                              copy.ySrc, SRCCOPY));

        // At once, and again after the dialog and the area have been painted.
        for (int look = 0; look < 2; ++look) {
            const QImage shown = Shown(area);
            const QImage source = BitmapPixels(kBitmap);
            const QRect target(copy.x, copy.y, copy.width, copy.height);
            // Inside the black frame, which is drawn over the area's edge.
            for (int y = 1; y < shown.height() - 1; ++y) {
                for (int x = 1; x < shown.width() - 1; ++x) {
                    const QRgb expected =
                        target.contains(x, y)
                            ? source.pixel(copy.xSrc + x - copy.x, copy.ySrc + y - copy.y)
                            : background;
                    ASSERT_EQ(shown.pixel(x, y), expected) << "at " << x << ", " << y;
                }
            }
            window->repaint();
        }
        // Nothing of the dialog beyond the area changed.
        const QImage dialogAfter = Shown(window);
        for (int y = 0; y < dialogAfter.height(); ++y) {
            for (int x = 0; x < dialogAfter.width(); ++x) {
                if (!areaRect.contains(x, y)) {
                    ASSERT_EQ(dialogAfter.pixel(x, y), dialogBefore.pixel(x, y))
                        << "at " << x << ", " << y;
                }
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Drawing, Copies,
                         ::testing::Values(Copy{"WholeBitmapAtTheCorner", 0, 0, 185, 190, 0, 0},
                                           Copy{"PartOfItInside", 5, 7, 60, 50, 70, 60}),
                         [](const ::testing::TestParamInfo<Copy>& info) {
                             return info.param.name;
                         });

TEST_F(Drawing, OnlyACopyOfABitmapIntoAnAreaThatKeepsAnImageIsMade) {
    Run([&](HWND handle) {
        QWidget* area = ControlWidget(handle, IDC_AREA);
        const QImage before = Shown(area);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(kBitmap));
        CDC empty;
        ASSERT_TRUE(empty.CreateCompatibleDC(nullptr));
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        memory.SelectObject(&bitmap);

        CClientDC dc(dialog.GetDlgItem(IDC_AREA));
        EXPECT_FALSE(dc.BitBlt(0, 0, 185, 190, &memory, 0, 0, kSourcePaint));
        EXPECT_FALSE(dc.BitBlt(0, 0, 185, 190, &empty, 0, 0,
                               SRCCOPY)); // no bitmap selected
        EXPECT_FALSE(dc.BitBlt(0, 0, 185, 190, nullptr, 0, 0, SRCCOPY));
        EXPECT_EQ(Shown(area), before);

        CClientDC button(dialog.GetDlgItem(IDC_BUTTON));
        EXPECT_FALSE(button.BitBlt(0, 0, 185, 190, &memory, 0, 0, SRCCOPY));
        CClientDC none(nullptr);
        EXPECT_FALSE(none.BitBlt(0, 0, 185, 190, &memory, 0, 0, SRCCOPY));
        // A window context takes no bitmap, and a memory context shows nowhere.
        EXPECT_EQ(dc.SelectObject(&bitmap), nullptr);
        EXPECT_FALSE(dc.BitBlt(0, 0, 185, 190, &dc, 0, 0, SRCCOPY));
        EXPECT_FALSE(memory.BitBlt(0, 0, 185, 190, &memory, 0, 0, SRCCOPY));
        EXPECT_EQ(Shown(area), before);
    });
}

} // namespace
