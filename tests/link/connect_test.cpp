// Opening and closing the port by the port list's text and the baud list's selection, the
// "open fail" box, and Auto Connect finding the unit by its status frames.

#include "link_fixture.h"

#include "device_holder.h"

#include "afxqt.h"
#include "win32.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <optional>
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

// Refused: the "open fail" box before anything is written to the port object. OpenFail: the
// box after the open was tried, the port number and line settings written for it kept.
enum class Outcome { Opens, Refused, OpenFail, Nothing };

struct PortTextCase {
    std::string name;
    std::string text;
    Outcome outcome;
    int port = 0; // for Opens and OpenFail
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
        const int byteSizeBefore = dialog.m_port.line_settings.ByteSize;
        ASSERT_NE(baudBefore, 19200u); // so that a rate written shows
        ASSERT_NE(byteSizeBefore, 8);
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
        case Outcome::Refused:
        case Outcome::OpenFail:
            ASSERT_EQ(boxes.calls().size(), 1u);
            EXPECT_EQ(boxes.calls()[0].text, "open fail");
            EXPECT_EQ(boxes.calls()[0].caption, c.text);
            EXPECT_EQ(boxes.calls()[0].type, MB_OK);
            EXPECT_EQ(boxes.calls()[0].owner, handle);
            EXPECT_FALSE(g_portOpen);
            EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Open");
            if (c.outcome == Outcome::Refused) {
                EXPECT_EQ(dialog.m_port.port_number, 0);
                EXPECT_EQ(dialog.m_port.line_settings.BaudRate, baudBefore);
                EXPECT_EQ(int{dialog.m_port.line_settings.ByteSize}, byteSizeBefore);
            } else {
                EXPECT_EQ(dialog.m_port.port_number, c.port);
                EXPECT_EQ(dialog.m_port.line_settings.BaudRate, 19200u);
                EXPECT_EQ(int{dialog.m_port.line_settings.ByteSize}, 8);
            }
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
                    PortTextCase{"Above1024", "COM1025", Outcome::Refused},
                    PortTextCase{"Negative", "COM-1", Outcome::Refused},
                    PortTextCase{"Absent", "COM9", Outcome::OpenFail, 9},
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

// Watches Auto Connect from inside the dialog: which port is open and what the status box
// says, sampled while the dialog waits; and the moment each text first shows in the port list
// and in the status box, taken as the text changes.
class ConnectTrace {
public:
    struct Sample {
        int openPort; // 0: none
        std::string status;
        bool operator==(const Sample&) const = default;
        friend void PrintTo(const Sample& sample, std::ostream* out) {
            *out << "COM" << sample.openPort << " \"" << sample.status << "\"";
        }
    };

    // Watches until it goes.
    explicit ConnectTrace(const CComDlgDlg& dialog) : dialog_(dialog) {
        auto* timer = new QTimer(&watching_);
        QObject::connect(timer, &QTimer::timeout, [this] { Take(); });
        timer->start(10);
        WatchText(
            static_cast<QComboBox*>(AfxWidgetFromHandle(dialog.m_portList.m_hWnd))->lineEdit(),
            portTexts_);
        WatchText(static_cast<QLineEdit*>(AfxWidgetFromHandle(dialog.m_statusEdit.m_hWnd)),
                  statusTexts_);
    }
    void Take() {
        const Sample now{g_portOpen ? dialog_.m_port.port_number : 0,
                         TextOfControl(dialog_, IDC_STATUS)};
        if (samples_.empty() || !(samples_.back() == now)) {
            samples_.push_back(now);
        }
    }
    const std::vector<Sample>& samples() const { return samples_; }
    // When the port list first showed the text; the end of time if it never did.
    Clock::time_point PortShown(const std::string& text) const { return When(portTexts_, text); }
    // When the status box first showed the text; the end of time if it never did.
    Clock::time_point StatusShown(const std::string& text) const {
        return When(statusTexts_, text);
    }

private:
    using Shown = std::vector<std::pair<Clock::time_point, std::string>>;

    void WatchText(QLineEdit* edit, Shown& shown) {
        QObject::connect(edit, &QLineEdit::textChanged, &watching_, [&shown](const QString& text) {
            shown.emplace_back(Clock::now(), text.toStdString());
        });
    }
    static Clock::time_point When(const Shown& shown, const std::string& text) {
        for (const auto& [time, what] : shown) {
            if (what == text) {
                return time;
            }
        }
        return Clock::time_point::max();
    }

    const CComDlgDlg& dialog_;
    std::vector<Sample> samples_;
    Shown portTexts_;
    Shown statusTexts_;
    QObject watching_; // the timer and the connections go with it
};

// The time between two moments lies within the bounds of a wait of `ms`.
void ExpectWaitBetween(Clock::time_point from, Clock::time_point to, std::chrono::milliseconds ms,
                       const char* what) {
    ASSERT_NE(to, Clock::time_point::max()) << what;
    EXPECT_GE(to - from, ShortestWait(ms)) << what;
    EXPECT_LT(to - from, LongestWait(ms)) << what;
}

constexpr auto kWatch = 3000ms;  // each port's watch
constexpr auto kSettle = 1500ms; // from "Connect OK!" to Read All

using AutoConnect = LinkTest;

// Signs of life counted before Auto Connect began are none; the second port, taken by another
// program after the probe, fails to open and is watched all the same; the third one answers.
TEST_F(AutoConnect, FindsTheUnitOnTheThirdPortPastOneThatFailsAndReadsItsSettings) {
    AddSilentLine(2);
    const std::string takenLater = AddSilentLine(5).devicePath();
    auto& unit = AddUnit(6);
    testsupport::UnitSettings settings;
    settings.frameType = 5; // OCTA +
    settings.copter.rollRcGain = 77;
    settings.gimbal.pitchNeutral = 1999;
    unit.setWorking(settings);
    unit.startStatus(StatusSchedule{.period = 200ms});
    Run([&](HWND) {
        ConnectTrace trace(dialog);
        SetStatus("kept until the end");
        dialog.m_signOfLifeCount = 7;                          // from a unit seen earlier
        std::optional<testsupport::DeviceHolder> otherProgram; // takes COM5 while COM2 is watched
        QTimer::singleShot(1000ms, &timers, [&] { otherProgram.emplace(takenLater); });
        Click(IDC_AUTO_CONNECT);
        trace.Take();
        ASSERT_TRUE(otherProgram.has_value());

        // Each port tried in list order; none is open while the second one is watched.
        using Sample = ConnectTrace::Sample;
        const std::vector<Sample>& samples = trace.samples();
        ASSERT_GE(samples.size(), 4u);
        EXPECT_EQ(samples[0], (Sample{2, "kept until the end"}));
        EXPECT_EQ(samples[1], (Sample{0, "kept until the end"}));
        EXPECT_EQ(samples[2], (Sample{6, "kept until the end"}));
        EXPECT_EQ(samples[3], (Sample{6, "Connect OK!"}));
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, "open fail");
        EXPECT_EQ(boxes.calls()[0].caption, "COM5\r\n");

        // Each port its whole watch, the one that failed too; Read All after the settling.
        const Clock::time_point connected = trace.StatusShown("Connect OK!");
        ExpectWaitBetween(trace.PortShown("COM2\r\n"), trace.PortShown("COM5\r\n"), kWatch, "COM2");
        ExpectWaitBetween(trace.PortShown("COM5\r\n"), trace.PortShown("COM6\r\n"), kWatch, "COM5");
        ExpectWaitBetween(trace.PortShown("COM6\r\n"), connected, kWatch, "COM6");
        ASSERT_TRUE(unit.waitForFrames(4, 5s));
        const auto received = unit.received();
        EXPECT_EQ(CodesOf(received), (std::vector<std::uint8_t>{0x84, 0x9B, 0x99, 0x9D}));
        ExpectWaitBetween(connected, received[0].time, kSettle, "Read All");

        EXPECT_TRUE(g_portOpen);
        EXPECT_GT(dialog.m_signOfLifeCount, 7u);
        EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), "Close");
        EXPECT_TRUE(PumpUntilStatus("Read Pantilt Parameter Done!"));
        EXPECT_EQ(Selected(dialog.m_mixerTypeList), "OCTA +");
        EXPECT_EQ(TextOfControl(dialog, IDC_ROLL_RC_GAIN), "77");
        EXPECT_EQ(TextOfControl(dialog, IDC_GIMBAL_PITCH_NEUTRAL), "1999");
    });
}

// With no rate selected every open is refused: a box for each port, each port's watch all the
// same, and the list ends on its last entry.
TEST_F(AutoConnect, WithNoBaudSelectionRefusesEachPortAndEndsOnTheLastEntry) {
    AddSilentLine(3);
    AddSilentLine(8);
    Run([&](HWND) {
        ConnectTrace trace(dialog);
        dialog.m_baudList.SetCurSel(-1);
        dialog.m_signOfLifeCount = 7; // from a unit seen earlier: no sign of life now
        Click(IDC_AUTO_CONNECT);

        ASSERT_EQ(boxes.calls().size(), 2u);
        EXPECT_EQ(boxes.calls()[0].caption, "COM3\r\n");
        EXPECT_EQ(boxes.calls()[1].caption, "COM8\r\n");
        EXPECT_EQ(boxes.calls()[1].text, "open fail");
        EXPECT_EQ(Status(), "Connect Fail!");
        EXPECT_EQ(TextOf(dialog.m_portList.m_hWnd), "COM8\r\n");
        EXPECT_FALSE(g_portOpen);
        EXPECT_EQ(dialog.m_port.port_number, 0); // nothing written to the port object
        ExpectWaitBetween(trace.PortShown("COM3\r\n"), trace.PortShown("COM8\r\n"), kWatch, "COM3");
        ExpectWaitBetween(trace.PortShown("COM8\r\n"), trace.StatusShown("Connect Fail!"), kWatch,
                          "COM8");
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
