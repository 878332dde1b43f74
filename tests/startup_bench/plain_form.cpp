// Template 102 read as a form file: one Qt widget per control, made in template order, placed
// in pixels from the template's dialog units. The tool's start-up values are set directly.

#include "plain_form.h"

#include "afxres.h"
#include "detail/port_names.h"
#include "resource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entries the tool selects in its lists when it starts: "19200" in the baud rates, "Null"
// in the switch positions, the first entry elsewhere.
struct StartSelection {
    int list;
    int index;
};
constexpr StartSelection kStartSelections[] = {
    {IDC_BAUD_LIST, 4},    {IDC_INSTALL_LIST, 0}, {IDC_MIX_LIST, 0},       {IDC_SWITCH_LIST1, 4},
    {IDC_SWITCH_LIST2, 4}, {IDC_SWITCH_LIST3, 4}, {IDC_LINK_MODE_LIST, 0}, {IDC_MIXER_TYPE_LIST, 0},
};

// The port names the tool tries: COM1 to COM256.
constexpr int kPortCount = 256;

// Whether `path` is a terminal that opens. Only a character device is opened at all, as in the
// tool: opening a FIFO has effects of its own.
bool TerminalOpens(const std::string& path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0 || !S_ISCHR(node.st_mode)) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool terminal = ::isatty(fd) != 0;
    ::close(fd);
    return terminal;
}

QPixmap Picture(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false); // no image plugins to ask
    return QPixmap::fromImage(reader.read());
}

QPixmap Bitmap(UINT id) {
    return Picture(QStringLiteral(":/res/bitmap/%1.png").arg(id));
}

// Dialog units to pixels: a quarter of the font's average letter width across, an eighth of
// its height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        const int letters = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        x_ = std::max(1, (letters / 26 + 1) / 2);
        y_ = std::max(1, metrics.height());
    }

    QRect Map(int x, int y, int cx, int cy) const {
        const int left = Scale(x, x_, 4);
        const int top = Scale(y, y_, 8);
        return QRect(left, top, Scale(x + cx, x_, 4) - left, Scale(y + cy, y_, 8) - top);
    }

private:
    static int Scale(int units, int base, int per) { return (units * base + per / 2) / per; }

    int x_;
    int y_;
};

// The frame-type diagram area: the diagram of the first frame type inside a black frame.
class DiagramArea : public QWidget {
public:
    explicit DiagramArea(QWidget* parent) : QWidget(parent), diagram_(Bitmap(IDB_MIXER_DIAGRAM)) {
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, diagram_);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QPixmap diagram_;
};

QWidget* MakeButton(const DialogItemTemplate& item, QWidget* form) {
    const QString caption = QString::fromUtf8(item.caption);
    switch (item.style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        return new QGroupBox(caption, form);
    case BS_AUTOCHECKBOX: {
        auto* tick = new QCheckBox(caption, form);
        if ((item.style & BS_LEFTTEXT) != 0) {
            tick->setLayoutDirection(Qt::RightToLeft);
        }
        return tick;
    }
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(caption, form);
        radio->setChecked(item.id == IDC_INSTALL_FRONT); // the mounting direction starts at 0
        return radio;
    }
    default: {
        auto* push = new QPushButton(caption, form);
        push->setAutoDefault(false);
        push->setDefault((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return push;
    }
    }
}

QWidget* MakeStatic(const DialogItemTemplate& item, QWidget* form) {
    switch (item.style & SS_TYPEMASK) {
    case SS_BITMAP: {
        auto* picture = new QLabel(form);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setPixmap(Bitmap(item.image));
        // The pictures without their real size fill their place.
        picture->setScaledContents((item.style & SS_REALSIZEIMAGE) == 0);
        return picture;
    }
    case SS_BLACKFRAME:
        return new DiagramArea(form);
    default: {
        auto* label = new QLabel(QString::fromUtf8(item.caption), form);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        return label;
    }
    }
}

QWidget* MakeEdit(const DialogItemTemplate& item, QWidget* form) {
    if ((item.style & ES_MULTILINE) != 0) {
        auto* edit = new QPlainTextEdit(form);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return edit;
    }
    auto* edit = new QLineEdit(form);
    edit->setFrame((item.style & WS_BORDER) != 0);
    edit->setAlignment((item.style & ES_CENTER) != 0 ? Qt::AlignCenter
                                                     : Qt::AlignLeft | Qt::AlignVCenter);
    if ((item.style & ES_AUTOHSCROLL) != 0) {
        edit->setText(QStringLiteral("0")); // the value boxes: every setting starts at 0
    }
    return edit;
}

QComboBox* MakeList(const DialogItemTemplate& item, const DialogTemplate& dialog, QWidget* form) {
    auto* list = new QComboBox(form);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    for (const DialogListEntry& entry : dialog.listData) {
        if (entry.id == item.id) {
            list->addItem(QString::fromUtf8(entry.text));
        }
    }
    if (item.id == IDC_PORT_LIST) {
        list->addItems(PlainFormPortEntries()); // the first, if any, is shown
    }
    for (const StartSelection& selection : kStartSelections) {
        if (selection.list == item.id) {
            list->setCurrentIndex(selection.index);
        }
    }
    // The tool shows a list's text from its start, with the text cursor there.
    list->lineEdit()->setCursorPosition(0);
    return list;
}

QWidget* MakeSlider(QWidget* form) {
    auto* slider = new QSlider(Qt::Horizontal, form);
    slider->setRange(0, 100);
    return slider;
}

QWidget* MakeControl(const DialogItemTemplate& item, const DialogTemplate& dialog, QWidget* form) {
    const char* kind = item.windowClass;
    if (std::strcmp(kind, WC_BUTTON) == 0) {
        return MakeButton(item, form);
    }
    if (std::strcmp(kind, WC_STATIC) == 0) {
        return MakeStatic(item, form);
    }
    if (std::strcmp(kind, WC_EDIT) == 0) {
        return MakeEdit(item, form);
    }
    if (std::strcmp(kind, WC_COMBOBOX) == 0) {
        return MakeList(item, dialog, form);
    }
    return MakeSlider(form);
}

void Place(QWidget* control, const DialogItemTemplate& item, const DialogUnits& units) {
    QRect area = units.Map(item.x, item.y, item.cx, item.cy);
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // The template gives the height of the dropped list; the field keeps its own.
        const int fieldHeight = list->sizeHint().height();
        const int entryHeight = list->fontMetrics().height() + 2;
        list->setMaxVisibleItems(std::max(1, (area.height() - fieldHeight) / entryHeight));
        area.setHeight(fieldHeight);
    }
    control->setGeometry(area);
}

} // namespace

std::unique_ptr<QDialog> BuildPlainForm() {
    const DialogTemplate& dialog = *AfxFindDialogTemplate(IDD_COMDLG_DIALOG);
    auto form = std::make_unique<QDialog>();
    // The CJK font installed in place of the template's.
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPointSize(dialog.pointSize);
    form->setFont(font);
    form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint);
    form->setWindowTitle(QString::fromUtf8(dialog.caption));
    form->setWindowIcon(QIcon(Picture(QStringLiteral(":/res/icon/%1.png").arg(IDR_MAINFRAME))));
    const DialogUnits units(font);
    form->setFixedSize(units.Map(0, 0, dialog.cx, dialog.cy).size());
    for (const DialogItemTemplate& item : dialog.items) {
        QWidget* control = MakeControl(item, dialog, form.get());
        Place(control, item, units);
        control->setVisible((item.style & WS_VISIBLE) != 0);
    }
    return form;
}

QStringList PlainFormPortEntries() {
    QStringList entries;
    for (int n = 1; n <= kPortCount; ++n) {
        const std::string device = win32_detail::DevicePathForPort(n);
        if (!device.empty() && TerminalOpens(device)) {
            entries.append(QStringLiteral("COM%1\r\n").arg(n));
        }
    }
    return entries;
}
