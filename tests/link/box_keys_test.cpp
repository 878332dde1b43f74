// Message boxes shown by the window system, answered from the keyboard: Enter, Space and Esc
// close the box that has them, whatever box it is, and the dialog behind it gets none of them.

#include "link_fixture.h"

#include "afxqt.h"

#include <QApplication>

#include <ostream>

namespace {

using namespace std::chrono_literals;
using testsupport::MessageBoxKeys;
using testsupport::PressKey;

// What shows the box: the range prompt of the data exchange after "Set" (the gimbal neutral
// boxes hold 0 at start), Enter in the dialog on a port that can't be opened, the About
// command, F1.
enum class Trigger { RangePrompt, OpenFail, About, Help };

struct BoxCase {
    std::string name;
    Trigger trigger;
    bool portOpen;
    Qt::Key key;
    std::string text;
    std::string caption;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kRangePrompt = "请输入一个 1020 至 2020 之间的整数。";
const std::string kAbout = "                     Version 0.1\n More Infomation " COMDLG_WEB_ADDRESS;
const std::string kNoHelp = "No help is available for this program.";

class BoxKeys : public LinkTest, public testing::WithParamInterface<BoxCase> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        app.m_pMainWnd = &dialog; // as start-up makes it: the owner of the framework's prompts
    }

    void Show(Trigger trigger, HWND handle) {
        switch (trigger) {
        case Trigger::RangePrompt:
            Click(IDC_SET_PARAMETERS);
            break;
        case Trigger::OpenFail:
            TypePortText("COM9");
            SetFocus(dialog.m_portList.m_hWnd);
            PressKey(Qt::Key_Return);
            break;
        case Trigger::About:
            SendMessage(handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_ABOUT_US), 0), 0);
            break;
        case Trigger::Help:
            PressKey(Qt::Key_F1);
            break;
        }
    }

    bool PortOpen() const {
        return g_portOpen && dialog.m_port.port_handle.load() != INVALID_HANDLE_VALUE;
    }
};

TEST_P(BoxKeys, CloseTheBoxAndNothingReachesTheDialog) {
    const BoxCase& c = GetParam();
    AddSilentLine(3);
    ports.link(9, "/nonexistent/tty");
    const INT_PTR result = Run([&](HWND handle) {
        if (c.portOpen) {
            ASSERT_TRUE(OpenShownPort());
        }
        MessageBoxKeys answers(c.key);
        Show(c.trigger, handle);

        ASSERT_EQ(answers.boxes().size(), 1u); // a key that pressed Open again shows another
        EXPECT_EQ(answers.boxes()[0].text, c.text);
        EXPECT_EQ(answers.boxes()[0].caption, c.caption);
        EXPECT_TRUE(answers.boxes()[0].closedByKey);
        EXPECT_EQ(PortOpen(), c.portOpen);
        EXPECT_EQ(TextOfControl(dialog, IDC_OPEN_CLOSE), c.portOpen ? "Close" : "Open");
        EXPECT_FALSE(AfxDialogEndRequested(handle));
        // The dialog has its keys again once the window system has activated it.
        EXPECT_TRUE(testsupport::PumpUntil(
            [&] { return QApplication::activeWindow() == AfxWidgetFromHandle(handle); }));
        PressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
}

std::vector<BoxCase> Cases() {
    const struct {
        const char* name;
        Trigger trigger;
        std::string text;
        std::string caption;
        std::vector<bool> portStates;
    } boxes[] = {
        {"RangePrompt", Trigger::RangePrompt, kRangePrompt, "link_tests", {false, true}},
        {"OpenFail", Trigger::OpenFail, "open fail", "COM9", {false}},
        {"About", Trigger::About, kAbout, "About us", {false, true}},
        {"Help", Trigger::Help, kNoHelp, "link_tests", {true}},
    };
    const struct {
        const char* name;
        Qt::Key key;
    } keys[] = {{"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space}, {"Esc", Qt::Key_Escape}};
    std::vector<BoxCase> cases;
    for (const auto& box : boxes) {
        for (bool open : box.portStates) {
            for (const auto& key : keys) {
                cases.push_back(BoxCase{std::string(box.name) + key.name +
                                            (open ? "WithThePortOpen" : "WithThePortClosed"),
                                        box.trigger, open, key.key, box.text, box.caption});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BoxKeys, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                             return info.param.name;
                         });

using BoxKeysMidCommand = LinkTest;

TEST_F(BoxKeysMidCommand, ABoxShownWhileTheDialogWaitsIsClosedByEnter) {
    AddSilentLine(3);
    ports.link(9, "/nonexistent/tty");
    Run([&](HWND handle) {
        MessageBoxKeys answers(Qt::Key_Return);
        TypePortText("COM9");
        ClickDuring(IDC_OPEN_CLOSE, 50ms); // inside Read All's first wait
        Click(IDC_READ_ALL);

        ASSERT_EQ(answers.boxes().size(), 1u);
        EXPECT_EQ(answers.boxes()[0].text, "open fail");
        EXPECT_TRUE(answers.boxes()[0].closedByKey);
        EXPECT_FALSE(g_portOpen);
        EXPECT_FALSE(AfxDialogEndRequested(handle));
    });
}

TEST_F(BoxKeysMidCommand, AutoConnectsOpenFailBoxIsClosedByEnter) {
    AddSilentLine(3);
    Run([&](HWND handle) {
        MessageBoxKeys answers(Qt::Key_Return);
        dialog.m_baudList.SetCurSel(-1); // the open step is refused
        Click(IDC_AUTO_CONNECT);

        ASSERT_EQ(answers.boxes().size(), 1u);
        EXPECT_EQ(answers.boxes()[0].text, "open fail");
        EXPECT_TRUE(answers.boxes()[0].closedByKey);
        EXPECT_EQ(Status(), "Connect Fail!");
        EXPECT_FALSE(g_portOpen);
        EXPECT_FALSE(AfxDialogEndRequested(handle));
    });
}

} // namespace
