// A Qt input plugin that the main-path test loads into the real program (QT_PLUGIN_PATH and
// QT_QPA_GENERIC_PLUGINS=comdlgkeydriver:<ending>). Once the program's window has the focus it
// prints what the program made of its command line, then ends the program as a user does:
// "escape" presses Esc in the window, "close" asks the window system to close it.

#include <QApplication>
#include <QGenericPlugin>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

class KeyDriver : public QObject {
public:
    explicit KeyDriver(QString ending) : ending_(std::move(ending)) { WaitForTheWindow(); }

private:
    void WaitForTheWindow() {
        QTimer::singleShot(20, this, [this] {
            QWindow* window = QGuiApplication::focusWindow();
            if (window == nullptr || !window->isVisible()) {
                WaitForTheWindow();
                return;
            }
            Report();
            End(window);
        });
    }

    static void Report() {
        std::printf("arguments %lld\n",
                    static_cast<long long>(QCoreApplication::arguments().size()));
        std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
        std::printf("layout %s\n",
                    QGuiApplication::layoutDirection() == Qt::LeftToRight ? "ltr" : "rtl");
        std::printf("style %s\n", qPrintable(QApplication::style()->name()));
        std::printf("stylesheet %s\n", qPrintable(qApp->styleSheet()));
        std::fflush(stdout);
    }

    void End(QWindow* window) {
        if (ending_ == QLatin1String("escape")) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (ending_ == QLatin1String("close")) {
            window->close(); // the close box: the window system's close request
        }
    }

    QString ending_;
};

} // namespace

class KeyDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "key_driver.json")

public:
    QObject* create(const QString&, const QString& ending) override {
        return new KeyDriver(ending);
    }
};

#include "key_driver_plugin.moc"
