// The dialog's receive handler on a real port: frames from the simulated unit arrive through
// the watcher's notifications, in pieces and among noise; a notification with nothing to read
// changes nothing; and one notification takes at most 255 bytes.

#include "link_fixture.h"

#include "receiver.h"
#include "win32.h"

namespace {

using namespace std::chrono_literals;
using testsupport::StatusSchedule;
using testsupport::UnitOptions;

using Receive = LinkTest;

struct ReceiverState {
    std::size_t writePos;
    std::int32_t state;
    std::int32_t remaining;
    bool operator==(const ReceiverState&) const = default;
};

ReceiverState CurrentReceiverState() {
    return {g_rxWritePos, g_rxState, g_rxRemaining};
}

void Notify(const CComDlgDlg& dialog) {
    SendMessage(dialog.m_hWnd, WM_COM_RECEIVE, 1, 0);
}

TEST_F(Receive, ANotificationWithNoPortOrNothingWaitingChangesNothing) {
    AddUnit(1, UnitOptions{.silent = true});
    Run([&](HWND) {
        // Half a frame in the receiver, as a closed port can leave it.
        for (std::uint8_t b : {0xA5, 0x5A, 0x08, 0x70}) {
            RxByteStep(dialog, b);
        }
        const ReceiverState halfFrame = CurrentReceiverState();
        SetStatus("kept");

        Notify(dialog); // no port open
        EXPECT_EQ(CurrentReceiverState(), halfFrame);

        ASSERT_TRUE(OpenShownPort());
        Notify(dialog); // nothing waiting
        EXPECT_EQ(CurrentReceiverState(), halfFrame);
        EXPECT_EQ(Status(), "kept");
        EXPECT_EQ(dialog.m_signOfLifeCount, 0u);
    });
}

TEST_F(Receive, FramesInPiecesAndAmongNoiseArriveThroughTheWatchersNotices) {
    constexpr std::size_t kStatusFrames = 20;
    auto& unit = AddUnit(2, UnitOptions{.pieceSize = 2, .noise = {0x13, 0xA5, 0x5A, 0x01, 0xAA}});
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort());
        unit.startStatus(StatusSchedule{.code = 0xF2, .period = 5ms, .count = kStatusFrames});
        EXPECT_TRUE(
            testsupport::PumpUntil([&] { return dialog.m_signOfLifeCount == kStatusFrames; }, 10s));

        Click(IDC_READ_INSTALL);
        EXPECT_TRUE(PumpUntilStatus("Read Install Setting Done!"));
        EXPECT_EQ(dialog.m_signOfLifeCount, kStatusFrames);
    });
}

TEST_F(Receive, ASpoiltFrameIsDroppedAndTheNextOneArrives) {
    auto& unit = AddUnit(3, UnitOptions{.corruptChecksum = true});
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort());
        Click(IDC_READ_INSTALL); // answered with a bad checksum
        ASSERT_TRUE(unit.waitForFramesSent(1, 5s));
        unit.setOptions(UnitOptions{.corruptTrailer = true});
        Click(IDC_READ_PARAMETERS); // answered with a bad trailer
        ASSERT_TRUE(unit.waitForFramesSent(2, 5s));
        unit.setOptions({});
        unit.startStatus(StatusSchedule{.count = 1});
        // The status frame comes after both spoilt answers, so they have been seen by now.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return dialog.m_signOfLifeCount == 1; }));
        EXPECT_EQ(Status(), "");
        EXPECT_EQ(dialog.m_rollRcGain, 0u);
    });
}

TEST_F(Receive, ANotificationTakesAtMost255BytesAndLeavesTheRestWaiting) {
    constexpr std::size_t kFrames = 100; // 600 bytes
    auto& line = AddSilentLine(4);
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort());
        dialog.m_port.notify_window = nullptr; // only this test's notifications
        Bytes burst;
        for (std::size_t i = 0; i < kFrames; ++i) {
            const Bytes status = testsupport::buildUnitFrame(0xF1, {});
            burst.insert(burst.end(), status.begin(), status.end());
        }
        ASSERT_TRUE(line.write(burst));
        ASSERT_TRUE(testsupport::PumpUntil([&] {
            DWORD errors = 0;
            COMSTAT status{};
            ClearCommError(dialog.m_port.port_handle, &errors, &status);
            return status.cbInQue == burst.size();
        }));
        Notify(dialog);
        EXPECT_EQ(dialog.m_signOfLifeCount, 42u); // 255 bytes: 42 frames and half of one
        Notify(dialog);
        EXPECT_EQ(dialog.m_signOfLifeCount, 85u);
        Notify(dialog);
        EXPECT_EQ(dialog.m_signOfLifeCount, kFrames);
    });
}

} // namespace
