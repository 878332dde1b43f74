// Linked into a program whose start-up the benchmark times: when the program's first window
// has been painted, prints the moment (CLOCK_MONOTONIC, in nanoseconds) on standard output
// and closes that window, so the program ends as its user would end it. With it, the entries
// of the list that has the keyboard focus (the port list, in the tool and in its plain form),
// so that the benchmark can tell whether the programs it compares listed the same ports.

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

// `text` in double quotes, with backslash, quote, CR and LF escaped: one line per list.
std::string Quoted(const QString& text) {
    std::string quoted = "\"";
    for (const char c : text.toStdString()) {
        switch (c) {
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\n':
            quoted += "\\n";
            break;
        default:
            quoted += c;
        }
    }
    return quoted + "\"";
}

// "focused-list" and the entries of the list that has the focus; nothing without such a list.
std::string FocusedListLine() {
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        if (const auto* list = qobject_cast<QComboBox*>(widget)) {
            std::string line = "focused-list";
            for (int i = 0; i < list->count(); ++i) {
                line += ' ' + Quoted(list->itemText(i));
            }
            return line + '\n';
        }
    }
    return {};
}

class FirstPaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // The window's controls are painted in the same pass: report once it is over.
            QPointer<QWidget> window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [window] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-paint %lld\n%s",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            FocusedListLine().c_str());
                std::fflush(stdout);
                if (!window.isNull()) {
                    window->close();
                }
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void WatchFirstPaint() {
    qApp->installEventFilter(new FirstPaintWatch(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchFirstPaint)
