// Port discovery: the ports COM1 to COM256 that open, listed "COM<n>\r\n" in ascending order
// with the first selected.

#include "device_holder.h"
#include "dialog_fixture.h"
#include "win32_testing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>

#include <filesystem>
#include <numeric>

namespace {

using testsupport::Pty;
using Entries = std::vector<std::string>;

// Those the layer keeps for the process's whole run, made by whichever open comes first, do not
// count.
int OpenDescriptors() {
    const auto listed = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                      std::filesystem::directory_iterator{});
    return static_cast<int>(listed) - static_cast<int>(win32_testing::KeptDescriptors());
}

// Drops the list as the user does from the keyboard and gives the height of each entry of
// the dropped list, in order; closes the list again the same way.
std::vector<int> DroppedEntryHeights(HWND list) {
    auto* combo = static_cast<QComboBox*>(AfxWidgetFromHandle(list));
    SetFocus(list);
    EXPECT_TRUE(testsupport::PressKey(Qt::Key_Down, Qt::AltModifier));
    EXPECT_TRUE(combo->view()->isVisible()) << "the list did not drop";
    std::vector<int> heights;
    for (int row = 0; row < combo->count(); ++row) {
        heights.push_back(combo->view()->visualRect(combo->model()->index(row, 0)).height());
    }
    EXPECT_TRUE(testsupport::PressKey(Qt::Key_Escape));
    // The dialog's window has the keys again once the window system has moved them back.
    EXPECT_TRUE(testsupport::PumpUntil([combo] {
        return !combo->view()->isVisible() &&
               QGuiApplication::focusWindow() == combo->window()->windowHandle();
    }));
    return heights;
}

using Ports = DialogTest;

// In the order of their numbers, not of their names: COM9 comes before COM10.
TEST_F(Ports, TheListShowsThePortsThatOpenInAscendingOrder) {
    Pty hundred, ten, nine, two;
    ports.link(100, hundred.devicePath());
    ports.link(10, ten.devicePath());
    ports.link(9, nine.devicePath());
    ports.link(2, two.devicePath());
    ports.link(3, "/nonexistent/tty"); // absent
    Run([&](HWND) {
        EXPECT_EQ(EntriesOf(dialog.m_portList.m_hWnd),
                  (Entries{"COM2\r\n", "COM9\r\n", "COM10\r\n", "COM100\r\n"}));
        EXPECT_EQ(dialog.m_portList.GetCurSel(), 0);
        EXPECT_EQ(TextOf(dialog.m_portList.m_hWnd), "COM2\r\n");
    });
}

// Each entry of the dropped port list is one line high, as high as each of the baud list's,
// whatever its CR LF; the entries keep it.
TEST_F(Ports, TheDroppedListShowsEachPortOneLineHighAndKeepsItsText) {
    Pty three, twelve;
    ports.link(3, three.devicePath());
    ports.link(12, twelve.devicePath());
    Run([&](HWND) {
        const std::vector<int> baudHeights = DroppedEntryHeights(dialog.m_baudList.m_hWnd);
        ASSERT_FALSE(baudHeights.empty());
        const int oneLine = baudHeights.front();
        EXPECT_EQ(baudHeights, std::vector<int>(baudHeights.size(), oneLine));
        EXPECT_EQ(DroppedEntryHeights(dialog.m_portList.m_hWnd),
                  (std::vector<int>{oneLine, oneLine}));

        EXPECT_EQ(EntriesOf(dialog.m_portList.m_hWnd), (Entries{"COM3\r\n", "COM12\r\n"}));
        EXPECT_EQ(TextOf(dialog.m_portList.m_hWnd), "COM3\r\n");
        EXPECT_EQ(dialog.cancels, 0) << "Esc closed the dialog, not the dropped list";
    });
}

TEST_F(Ports, APortHeldOpenIsMissing) {
    Pty held, free;
    ports.link(4, held.devicePath());
    ports.link(6, free.devicePath());
    const HANDLE holder =
        CreateFileA("COM4", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    Run([&](HWND) { EXPECT_EQ(EntriesOf(dialog.m_portList.m_hWnd), Entries{"COM6\r\n"}); });
    CloseHandle(holder);
}

TEST_F(Ports, APortAnotherProgramHoldsWithoutALockIsMissing) {
    Pty held, free;
    ports.link(4, held.devicePath());
    ports.link(6, free.devicePath());
    testsupport::DeviceHolder holder(held.devicePath());
    Run([&](HWND) { EXPECT_EQ(EntriesOf(dialog.m_portList.m_hWnd), Entries{"COM6\r\n"}); });
}

TEST_F(Ports, WithNoPortTheListAndItsTextAreEmpty) {
    Run([&](HWND) {
        EXPECT_EQ(dialog.m_portList.GetCount(), 0);
        EXPECT_EQ(dialog.m_portList.GetCurSel(), CB_ERR);
        EXPECT_EQ(TextOf(dialog.m_portList.m_hWnd), "");
    });
}

TEST_F(Ports, RefillingReplacesTypedTextByTheFirstPortOrByNothing) {
    Pty one;
    Run([&](HWND) {
        SetFocus(dialog.m_portList.m_hWnd);
        QTest::keyClicks(QApplication::focusWidget(), "COM9");
        ports.link(1, one.devicePath());
        dialog.FillPortList();
        EXPECT_EQ(TextOf(dialog.m_portList.m_hWnd), "COM1\r\n");

        QTest::keyClicks(QApplication::focusWidget(), "x");
        ports.unlink(1);
        dialog.FillPortList();
        EXPECT_EQ(dialog.m_portList.GetCount(), 0);
        EXPECT_EQ(TextOf(dialog.m_portList.m_hWnd), "");
    });
}

TEST_F(Ports, TheProbeTriesOneTo256AndLeavesNothingOpen) {
    Pty first, last, beyond;
    ports.link(1, first.devicePath());
    ports.link(256, last.devicePath());
    ports.link(257, beyond.devicePath());
    BYTE present[kProbedPortCount];
    std::fill(std::begin(present), std::end(present), 7);
    const int before = OpenDescriptors();
    dialog.ProbePorts(present);
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(present[0], 1);
    EXPECT_EQ(present[255], 1);
    EXPECT_EQ(std::accumulate(std::begin(present), std::end(present), 0), 2);
}

} // namespace
