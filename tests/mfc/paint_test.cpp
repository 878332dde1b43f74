// The dialog's paint: a paint context draws into the window only while it is painted, icons
// come from the program's resources at the system's icon size, and no context outlives its
// paint.

#include "test_dialog.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using testsupport::RunModal;

// How many pixels of the rectangle differ between the two pictures.
int Differences(const QImage& a, const QImage& b, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

class Paint : public ::testing::Test {
protected:
    void SetUp() override { testsupport::TestApplication(); }

    TestApp app;
    testsupport::MessageBoxRecorder boxes;
    TestDlg dialog;
};

TEST_F(Paint, IconsAreSharedResourcesAtTheSystemsIconSize) {
    const HICON icon = app.LoadIcon(128);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(app.LoadIcon(128), icon); // loaded once, never destroyed
    EXPECT_EQ(app.LoadIcon(4711), nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
}

TEST_F(Paint, APaintContextDrawsTheIconIntoTheWindowDuringAPaint) {
    RunModal(dialog, [&](HWND handle) {
        QWidget* window = AfxWidgetFromHandle(handle);
        const QImage plain = window->grab().toImage();
        dialog.paintIcon = app.LoadIcon(128);
        const QImage withIcon = window->grab().toImage();
        EXPECT_GT(Differences(plain, withIcon, QRect(0, 0, 32, 32)), 0);
        // Nothing beyond the icon's 32 x 32 pixels changes.
        EXPECT_EQ(Differences(plain, withIcon, QRect(32, 0, 32, 32)), 0);
        EXPECT_EQ(AfxLiveDeviceContexts(), 0);
    });
}

TEST_F(Paint, OutsideAPaintTheContextDrawsNothing) {
    RunModal(dialog, [&](HWND) {
        CPaintDC dc(&dialog);
        EXPECT_EQ(AfxLiveDeviceContexts(), 1);
        EXPECT_FALSE(dc.DrawIcon(0, 0, app.LoadIcon(128)));
    });
    EXPECT_EQ(AfxLiveDeviceContexts(), 0);
}

TEST_F(Paint, AMinimisedDialogIsIconic) {
    RunModal(dialog, [&](HWND handle) {
        EXPECT_FALSE(dialog.IsIconic());
        AfxWidgetFromHandle(handle)->showMinimized();
        EXPECT_TRUE(dialog.IsIconic());
        RECT client{};
        dialog.GetClientRect(&client);
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, 0);
        // Nothing is left of the client area but the icon.
        EXPECT_EQ(client.right, 0);
        EXPECT_EQ(client.bottom, 0);
    });
}

} // namespace
