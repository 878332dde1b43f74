// Opening and closing the port by the port list's text and the baud list's selection, the
// "open fail" box, and Auto Connect finding the unit by its status frames.

#include "link_fixture.h"

#include "win32.h"

#include <QTimer>

#include <ostream>

namespace {

using namespace std::chrono_literals;
using testsupport::StatusSchedule;
using testsupport::UnitOptions;

// Whether some program holds COM<number> open (our dialog's port is exclusive).
bool Held(int number) {
    const std::string name = "COM" + std::to_string(number);
    const HANDLE port = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        return true;
    }
    CloseHandle(port);
    return false;
}

// --- The port list's text -----------------------------------------------------------------

enum class Outcome { Opens, OpenFail, Nothing };

struct PortTextCase {
    std::string name;
    std::string text;
    Outcome outcome;
    int port = 0; // for Opens
};

void PrintTo(const PortTextCase& c, std::ostream* os) {
    *os << c.name;
}

class PortText : public LinkTest, public testing::WithParamInterface<PortTextCase> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        for (int number : {3, 7, 300, 1025}) {
            AddSilentLine(number);
        }
        ports.link(9, "/nonexistent/tty");
    }
};

TEST_P(PortText, DecidesWhatOpenDoes) {
    const PortTextCase& c = GetParam();
    Run([&](HWND handle) {
        const DWORD baudBefore = dialog.m_port.line_settings.BaudRate;
        TypePortText(c.text.c_str());
        Click(IDC_OPEN_CLOSE);
        switch (c.outcome) {
        case Outcome::Opens:
            EXPECT_TRUE(boxes.calls().empty());
            EXPECT_TRUE(g_portOpen);
            EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Close");
            EXPECT_EQ(dialog.m_port.port_number, c.port);
            EXPECT_EQ(dialog.m_port.notify_window.load(), handle);
            EXPECT_TRUE(Held(c.port));
            break;
        case Outcome::OpenFail:
            ASSERT_EQ(boxes.calls().size(), 1u);
            EXPECT_EQ(boxes.calls()[0].text, "open fail");
            EXPECT_EQ(boxes.calls()[0].caption, c.text);
            EXPECT_EQ(boxes.calls()[0].type, MB_OK);
            EXPECT_EQ(boxes.calls()[0].owner, handle);
            EXPECT_FALSE(g_portOpen);
            EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Open");
            break;
        case Outcome::Nothing:
            EXPECT_TRUE(boxes.calls().empty());
            EXPECT_FALSE(g_portOpen);
            EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Open");
            EXPECT_EQ(dialog.m_port.port_number, 0); // nothing written to the port object
            EXPECT_EQ(dialog.m_port.line_settings.BaudRate, baudBefore);
            break;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortText,
    testing::Values(PortTextCase{"ListEntryWithCrLf", "COM3\r\n", Outcome::Opens, 3},
                    PortTextCase{"AboveTheProbedRange", "COM300", Outcome::Opens, 300},
                    PortTextCase{"BlankAfterTheLetters", "COM 7", Outcome::Opens, 7},
                    PortTextCase{"LettersAfterTheDigits", "COM7abc", Outcome::Opens, 7},
                    PortTextCase{"Above1024", "COM1025", Outcome::OpenFail},
                    PortTextCase{"Negative", "COM-1", Outcome::OpenFail},
                    PortTextCase{"Absent", "COM9", Outcome::OpenFail},
                    PortTextCase{"Zero", "COM0", Outcome::Nothing},
                    PortTextCase{"Empty", "", Outcome::Nothing},
                    PortTextCase{"SmallLetters", "com3", Outcome::Nothing},
                    PortTextCase{"NotAtTheStart", "xCOM3", Outcome::Nothing},
                    // Read modulo 2^32 it would name COM3.
                    PortTextCase{"TooLargeFor32Bits", "COM4294967299", Outcome::Nothing}),
    [](const testing::TestParamInfo<PortTextCase>& info) { return info.param.name; });

using Open = LinkTest;

TEST_F(Open, EachBaudEntryGivesItsRateWithEightBitsNoParityOneStopBit) {
    AddSilentLine(2);
    const DWORD rates[] = {115200, 57600, 56000, 38400, 19200, 14400, 9600, 4800};
    Run([&](HWND) {
        for (int index = 0; index < 8; ++index) {
            dialog.m_baudList.SetCurSel(index);
            ASSERT_TRUE(OpenShownPort()) << index;
            EXPECT_EQ(dialog.m_port.line_settings.BaudRate, rates[index]);
            EXPECT_EQ(dialog.m_port.line_settings.ByteSize, 8);
            EXPECT_EQ(dialog.m_port.line_settings.Parity, NOPARITY);
            EXPECT_EQ(dialog.m_port.line_settings.StopBits, ONESTOPBIT);
            Click(IDC_OPEN_CLOSE);
            ASSERT_FALSE(g_portOpen);
        }
    });
}

TEST_F(Open, WithNoBaudSelectionOpenFailsAndWritesNothing) {
    AddSilentLine(2);
    Run([&](HWND) {
        dialog.m_baudList.SetCurSel(-1);
        Click(IDC_OPEN_CLOSE);
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, "open fail");
        EXPECT_EQ(boxes.calls()[0].caption, "COM2\r\n");
        EXPECT_FALSE(g_portOpen);
        EXPECT_EQ(dialog.m_port.port_number, 0);
        EXPECT_FALSE(Held(2));
    });
}

TEST_F(Open, CloseGoesByTheFlagWhateverPortTheTextNames) {
    AddSilentLine(3);
    AddSilentLine(7);
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort()); // COM3, the first entry
        TypePortText("");
        Click(IDC_OPEN_CLOSE); // a text without a number does nothing, closing included
        EXPECT_TRUE(g_portOpen);
        EXPECT_TRUE(Held(3));

        dialog.m_portList.SetCurSel(1); // COM7
        Click(IDC_OPEN_CLOSE);
        EXPECT_FALSE(g_portOpen);
        EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Open");
        EXPECT_FALSE(Held(3));
        EXPECT_TRUE(boxes.calls().empty());
    });
}

// --- Auto Connect -------------------------------------------------------------------------

// Samples, while the dialog waits, which port is open and what the status box says.
class ConnectTrace {
public:
    struct Change {
        Clock::time_point time;
        int openPort; // 0: none
        std::string status;
        bool operator==(const Change& other) const {
            return openPort == other.openPort && status == other.status;
        }
    };

    ConnectTrace(const CComDlgDlg& dialog, QObject& owner) : dialog_(dialog) {
        auto* timer = new QTimer(&owner);
        QObject::connect(timer, &QTimer::timeout, [this] { Sample(); });
        timer->start(10);
    }
    void Sample() {
        const Change now{Clock::now(), g_portOpen ? dialog_.m_port.port_number : 0,
                         TextOfControl(dialog_, IDC_STATUS)};
        if (changes_.empty() || !(changes_.back() == now)) {
            changes_.push_back(now);
        }
    }
    const std::vector<Change>& changes() const { return changes_; }

private:
    const CComDlgDlg& dialog_;
    std::vector<Change> changes_;
};

using AutoConnect = LinkTest;

TEST_F(AutoConnect, FindsTheUnitOnTheThirdPortAndReadsItsSettings) {
    AddSilentLine(2);
    AddSilentLine(5);
    auto& unit = AddUnit(6);
    testsupport::UnitSettings settings;
    settings.frameType = 5; // OCTA +
    settings.copter.rollRcGain = 77;
    settings.gimbal.pitchNeutral = 1999;
    unit.setWorking(settings);
    unit.startStatus(StatusSchedule{.period = 200ms});
    Run([&](HWND) {
        ConnectTrace trace(dialog, timers);
        SetStatus("kept until the end");
        Click(IDC_AUTO_CONNECT);
        trace.Sample();

        // Each port opened in list order, watched its 3000 ms; the third one answered.
        std::vector<std::pair<int, std::string>> seen;
        for (const auto& change : trace.changes()) {
            seen.emplace_back(change.openPort, change.status);
        }
        ASSERT_GE(seen.size(), 5u);
        EXPECT_EQ(seen[0], (std::pair<int, std::string>{2, "kept until the end"}));
        EXPECT_EQ(seen[1], (std::pair<int, std::string>{5, "kept until the end"}));
        EXPECT_EQ(seen[2], (std::pair<int, std::string>{6, "kept until the end"}));
        EXPECT_EQ(seen[3], (std::pair<int, std::string>{6, "Connect OK!"}));
        // The samples come a little after the changes, later under load: generous bounds.
        const auto& changes = trace.changes();
        EXPECT_GE(changes[1].time - changes[0].time, 2800ms);
        EXPECT_GE(changes[2].time - changes[1].time, 2800ms);

        // 1500 ms after "Connect OK!" the four requests of Read All.
        ASSERT_TRUE(unit.waitForFrames(4, 5s));
        const auto received = unit.received();
        EXPECT_EQ(CodesOf(received), (std::vector<std::uint8_t>{0x84, 0x9B, 0x99, 0x9D}));
        EXPECT_GE(received[0].time - changes[3].time, 1400ms);

        EXPECT_TRUE(g_portOpen);
        EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Close");
        EXPECT_TRUE(boxes.calls().empty());
        EXPECT_TRUE(PumpUntilStatus("Read Pantilt Parameter Done!"));
        EXPECT_EQ(Selected(dialog.m_mixerTypeList), "OCTA +");
        EXPECT_EQ(TextOfControl(dialog, IDC_ROLL_RC_GAIN), "77");
        EXPECT_EQ(TextOfControl(dialog, IDC_GIMBAL_PITCH_NEUTRAL), "1999");
    });
}

TEST_F(AutoConnect, WithNoAnswerEndsInConnectFailWithNoPortOpen) {
    AddUnit(4, UnitOptions{.silent = true});
    Run([&](HWND) {
        Click(IDC_AUTO_CONNECT);
        EXPECT_EQ(Status(), "Connect Fail!");
        EXPECT_FALSE(g_portOpen);
        EXPECT_FALSE(Held(4));
        EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Open");
        EXPECT_EQ(TextOf(dialog.m_portList.m_hWnd), "COM4\r\n");
        EXPECT_TRUE(boxes.calls().empty());
    });
}

TEST_F(AutoConnect, WithNoPortFoundFailsAtOnce) {
    Run([&](HWND) {
        const auto start = Clock::now();
        Click(IDC_AUTO_CONNECT);
        EXPECT_LT(Clock::now() - start, 3000ms); // no port, so no 3000 ms watch
        EXPECT_EQ(Status(), "Connect Fail!");
        EXPECT_TRUE(boxes.calls().empty());
    });
}

// The open port is closed first so that the probe finds it again; and the sign-of-life
// count, which only grows, is seen to have grown even when it wraps during the watch.
TEST_F(AutoConnect, ReprobesThePortItHadOpenAndCountsSignsAcrossTheWrap) {
    auto& unit = AddUnit(8);
    unit.startStatus(StatusSchedule{.period = 100ms});
    Run([&](HWND) {
        ASSERT_TRUE(OpenShownPort());
        dialog.m_signOfLifeCount = 0xFFFFFFFFu;
        Click(IDC_AUTO_CONNECT);
        EXPECT_LT(dialog.m_signOfLifeCount, 100u);
        EXPECT_TRUE(g_portOpen);
        EXPECT_EQ(dialog.m_port.port_number, 8);
        EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Close");
        ASSERT_TRUE(unit.waitForCode(0x9D, 5s));
    });
}

} // namespace
