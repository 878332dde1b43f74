// The plain-Qt reference of the start-up benchmark: the settings dialog's template as a plain
// QDialog, in the tool's look, run modally.

#include "plain_form.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("windows"));
    const std::unique_ptr<QDialog> form = BuildPlainForm();
    form->exec();
    return 0;
}
