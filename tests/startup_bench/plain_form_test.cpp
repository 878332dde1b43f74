// The benchmark's plain-Qt form against the tool: started with the same ports present, both
// list the same ports and show the same window, pixel for pixel. A change to how the tool's
// layer lays out or paints its controls, or a form that no longer matches what the tool sets
// at start-up or lists as its ports, shows here.

#include "plain_form.h"

#include "ComDlgApp.h"
#include "ComDlgDlg.h"
#include "dialog_testing.h"
#include "pty_pair.h"
#include "resource.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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

std::vector<std::string> EntriesOf(const QComboBox* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.push_back(list->itemText(i).toStdString());
    }
    return entries;
}

std::vector<std::string> EntriesOf(const QStringList& list) {
    std::vector<std::string> entries;
    for (const QString& entry : list) {
        entries.push_back(entry.toStdString());
    }
    return entries;
}

// The tool's window when it has started with the ports of COMDLG_PORTS, and its port list.
struct ToolStart {
    QImage shot;
    std::vector<std::string> ports;
};

ToolStart ToolAtStart() {
    CComDlgApp app;
    testsupport::MessageBoxRecorder boxes;
    CComDlgDlg dialog(nullptr);
    ToolStart start;
    testsupport::RunModal(dialog, [&start](HWND handle) {
        start.shot = Shot(AfxWidgetFromHandle(handle));
        start.ports =
            EntriesOf(static_cast<QComboBox*>(testsupport::ControlWidget(handle, IDC_PORT_LIST)));
    });
    return start;
}

QImage PlainFormAtStart() {
    const std::unique_ptr<QDialog> form = BuildPlainForm();
    form->show();
    testsupport::PumpUntil([&form] { return QApplication::activeWindow() == form.get(); });
    return Shot(form.get());
}

void ExpectSamePictures(const QImage& tool, const QImage& plain) {
    ASSERT_FALSE(tool.isNull());
    ASSERT_EQ(tool.size(), plain.size());
    const Difference difference = Compare(tool, plain);
    EXPECT_EQ(difference.pixels, 0)
        << "differing pixels within " << difference.where.x() << "," << difference.where.y() << " "
        << difference.where.width() << "x" << difference.where.height();
}

TEST(PlainForm, ShowsWhatTheToolShowsAtStart) {
    testsupport::TestApplication();
    // A steady text cursor in the focused list: the two shots may fall in different blinks.
    QApplication::setCursorFlashTime(0);
    testsupport::PortDirectory ports; // none
    const QImage tool = ToolAtStart().shot;
    const QImage plain = PlainFormAtStart();
    ExpectSamePictures(tool, plain);
}

// Ports brought in through COMDLG_PORTS: pseudo-terminals at some numbers, other nodes at
// others, and the entries the tool lists for them.
struct PortSetup {
    const char* name;
    std::vector<int> terminals;
    std::vector<std::pair<int, std::string>> otherNodes;
    std::vector<std::string> listed;
};

const PortSetup kPortSetups[] = {
    {"OneTerminal", {1}, {}, {"COM1\r\n"}},
    // Numbers in order, not names; COM256 is the last tried.
    {"TerminalsUpToTheLastNumber",
     {256, 10, 2, 9, 257},
     {},
     {"COM2\r\n", "COM9\r\n", "COM10\r\n", "COM256\r\n"}},
    // A link to nothing, a character device that is no terminal, a directory.
    {"NodesThatAreNoTerminals",
     {5},
     {{1, "/nonexistent/tty"}, {2, "/dev/null"}, {3, "/dev"}},
     {"COM5\r\n"}},
};

void PrintTo(const PortSetup& setup, std::ostream* out) {
    *out << setup.name;
}

class PlainFormPorts : public testing::TestWithParam<PortSetup> {};

TEST_P(PlainFormPorts, ListsThePortsTheToolListsAndShowsTheSameWindow) {
    testsupport::TestApplication();
    QApplication::setCursorFlashTime(0);
    const PortSetup& setup = GetParam();
    testsupport::PortDirectory ports;
    std::vector<std::unique_ptr<testsupport::Pty>> terminals;
    for (int number : setup.terminals) {
        terminals.push_back(std::make_unique<testsupport::Pty>());
        ports.link(number, terminals.back()->devicePath());
    }
    for (const auto& [number, target] : setup.otherNodes) {
        ports.link(number, target);
    }

    const ToolStart tool = ToolAtStart();
    EXPECT_EQ(tool.ports, setup.listed);
    EXPECT_EQ(EntriesOf(PlainFormPortEntries()), setup.listed);
    ExpectSamePictures(tool.shot, PlainFormAtStart());
}

INSTANTIATE_TEST_SUITE_P(Setups, PlainFormPorts, testing::ValuesIn(kPortSetups),
                         [](const testing::TestParamInfo<PortSetup>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
