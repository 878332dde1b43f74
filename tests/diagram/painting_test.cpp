// Painting the dialog and choosing a frame type: a choice in the list draws its diagram at
// once, every paint (minimised or not) ends with the diagram of the list's selection and draws
// none without one, the minimised dialog erases its background and shows its icon centred in
// its client area, empty or not, and no paint leaves a device context or a bitmap behind.

#include "area_pixels.h"
#include "dialog_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <ostream>

namespace {

using testsupport::ControlWidget;

using Painting = DialogTest;

constexpr int kFrameTypes = 7;

QComboBox* MixerTypeList(HWND dialog) {
    return static_cast<QComboBox*>(ControlWidget(dialog, IDC_MIXER_TYPE_LIST));
}

// Chooses the entry from the list's drop-down, as the user does.
void Choose(HWND dialog, int index) {
    QComboBox* list = MixerTypeList(dialog);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Paints the dialog window itself, as the window system does when the dialog is uncovered;
// what the dialog's own paint drew, without its controls.
QImage PaintDialog(HWND dialog) {
    QWidget* window = AfxWidgetFromHandle(dialog);
    QImage image(window->size(), QImage::Format_RGB32);
    window->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

void Minimise(HWND dialog) {
    AfxWidgetFromHandle(dialog)->showMinimized();
}

TEST_F(Painting, ChoosingAFrameTypeDrawsItsDiagramAtOnce) {
    Run([&](HWND handle) {
        // From the last to the first, so that every choice changes what the area shows.
        for (int index = kFrameTypes - 1; index >= 0; --index) {
            Choose(handle, index);
            EXPECT_EQ(ShownFrameType(handle), index) << "no paint came between";
        }
    });
}

TEST_F(Painting, TheFirstPaintDrawsTheFirstFrameType) {
    Run([&](HWND handle) {
        PaintDialog(handle);
        EXPECT_EQ(ShownFrameType(handle), 0);
    });
}

class PaintingEither : public DialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PaintingEither, EveryPaintEndsWithTheDiagramOfTheSelection) {
    Run([&](HWND handle) {
        if (GetParam()) {
            Minimise(handle);
        }
        for (int index : {5, 2}) {
            dialog.m_mixerTypeList.SetCurSel(index); // no notification: only a paint draws
            EXPECT_NE(ShownFrameType(handle), index);
            PaintDialog(handle);
            EXPECT_EQ(ShownFrameType(handle), index);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Minimised, PaintingEither, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Minimised" : "Shown";
                         });

// Ways to leave the frame-type list without a selection.
struct LostSelection {
    const char* name;
    void (*lose)(CComDlgDlg& dialog, HWND handle);
};

void PrintTo(const LostSelection& lost, std::ostream* os) {
    *os << lost.name;
}

const LostSelection kLostSelections[] = {
    {"TextTypedIntoTheList",
     [](CComDlgDlg&, HWND handle) {
         QLineEdit* field = MixerTypeList(handle)->lineEdit();
         field->setFocus();
         field->selectAll();
         QTest::keyClicks(field, "zz");
     }},
    {"IndexSevenSelected", [](CComDlgDlg& dialog, HWND) { dialog.m_mixerTypeList.SetCurSel(7); }},
};

class WithoutSelection : public DialogTest, public ::testing::WithParamInterface<LostSelection> {};

TEST_P(WithoutSelection, APaintDrawsNoDiagram) {
    Run([&](HWND handle) {
        Choose(handle, 3);
        GetParam().lose(dialog, handle);
        ASSERT_EQ(dialog.m_mixerTypeList.GetCurSel(), CB_ERR);
        const QImage before = AreaPixels(handle);
        PaintDialog(handle);
        // Nothing was drawn: the area keeps the last diagram rather than showing the first.
        EXPECT_EQ(AreaPixels(handle), before);
        EXPECT_EQ(ShownFrameType(handle), 3);
    });
}

INSTANTIATE_TEST_SUITE_P(Lists, WithoutSelection, ::testing::ValuesIn(kLostSelections),
                         [](const ::testing::TestParamInfo<LostSelection>& info) {
                             return info.param.name;
                         });

TEST_F(Painting, ManyPaintsUseUpNoDeviceContextsOrBitmaps) {
    Run([&](HWND handle) {
        const int contexts = AfxLiveDeviceContexts();
        const int bitmaps = AfxLiveBitmaps();
        constexpr int kPaints = 500;
        for (int paint = 0; paint < kPaints; ++paint) {
            PaintDialog(handle);
        }
        EXPECT_EQ(AfxLiveDeviceContexts(), contexts);
        EXPECT_EQ(AfxLiveBitmaps(), bitmaps);
        Minimise(handle);
        for (int paint = 0; paint < kPaints; ++paint) {
            PaintDialog(handle);
        }
        EXPECT_EQ(AfxLiveDeviceContexts(), contexts);
        EXPECT_EQ(AfxLiveBitmaps(), bitmaps);
        EXPECT_EQ(ShownFrameType(handle), 0); // and the paints did draw
    });
}

// The dialog's background with the program's icon drawn at its system size at (x, y).
QImage IconOnBackground(const QWidget& window, int x, int y) {
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(window.palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.drawImage(QRect(x, y, 32, 32), QImage(QStringLiteral(":/res/icon/128.png")));
    return image;
}

TEST_F(Painting, TheMinimisedDialogCentresItsIconInItsEmptyClientArea) {
    Run([&](HWND handle) {
        Minimise(handle);
        ASSERT_TRUE(dialog.IsIconic());
        RECT client{1, 1, 1, 1};
        dialog.GetClientRect(&client);
        EXPECT_EQ(client.right - client.left, 0);
        EXPECT_EQ(client.bottom - client.top, 0);
        ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
        ASSERT_EQ(GetSystemMetrics(SM_CYICON), 32);

        // (0 - 32 + 1) / 2 is -15 truncated toward zero, -16 rounded down: the icon's last 17
        // pixels show in the corner, or its last 16.
        const QImage painted = PaintDialog(handle);
        QWidget* window = AfxWidgetFromHandle(handle);
        const QRect corner(0, 0, 17, 17);
        const QImage truncated = IconOnBackground(*window, -15, -15).copy(corner);
        const QImage roundedDown = IconOnBackground(*window, -16, -16).copy(corner);
        ASSERT_NE(truncated, roundedDown);
        EXPECT_EQ(painted.copy(corner), truncated);
    });
}

// A minimised window with a client area of its own, for as long as the object lives.
class MinimisedClientArea {
public:
    MinimisedClientArea(int cx, int cy) { AfxSetMinimisedClientSize(cx, cy); }
    ~MinimisedClientArea() { AfxSetMinimisedClientSize(0, 0); }
    MinimisedClientArea(const MinimisedClientArea&) = delete;
    MinimisedClientArea& operator=(const MinimisedClientArea&) = delete;
};

// Painted over a colour that the dialog never uses, so that the background shows only where
// the dialog's own paint erased it.
TEST_F(Painting, TheMinimisedDialogErasesBehindItsIconAndCentresItInTheClientAreaItHas) {
    const MinimisedClientArea client(101, 60);
    Run([&](HWND handle) {
        Minimise(handle);
        ASSERT_TRUE(dialog.IsIconic());
        QWidget* window = AfxWidgetFromHandle(handle);
        QImage painted(window->size(), QImage::Format_RGB32);
        painted.fill(Qt::magenta);
        window->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());

        // (101 - 32 + 1) / 2 is 35 across, (60 - 32 + 1) / 2 is 14 down.
        const QRect area(0, 0, 101, 60);
        EXPECT_EQ(painted.copy(area), IconOnBackground(*window, 35, 14).copy(area));
    });
}

TEST_F(Painting, DraggingTheMinimisedDialogShowsItsIcon) {
    Run([&](HWND handle) {
        ASSERT_NE(dialog.m_hIcon, nullptr);
        EXPECT_EQ(SendMessage(handle, WM_QUERYDRAGICON, 0, 0),
                  reinterpret_cast<LRESULT>(dialog.m_hIcon));
    });
}

} // namespace
