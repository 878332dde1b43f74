// The yardsticks of the start-up benchmark: an empty Qt dialog, run modally, and with the
// argument "label" the same dialog showing one line of text, which brings in the font
// database and glyph rendering that any dialog with text needs.

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <cstring>

int main(int argc, char* argv[]) {
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "label") == 0;
    QApplication application(argc, argv);
    QDialog dialog;
    if (withLabel) {
        new QLabel(QStringLiteral("Port"), &dialog);
    }
    dialog.exec();
    return 0;
}
