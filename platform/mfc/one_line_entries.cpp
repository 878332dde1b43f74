#include "one_line_entries.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>

namespace mfcqt {

namespace {

// Draws an entry's text on one line, and so one line high. Qt's item drawing starts a new line
// only at a line separator, to which it turns each LF of the text (a CR it draws as nothing).
class OneLineEntries : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return QStyledItemDelegate::displayText(value, locale).remove(QChar::LineSeparator);
    }
};

} // namespace

void DrawEntriesOnOneLine(QComboBox& combo) {
    // Parented to the view, as the combo box's own drawing is; the combo box deletes the one
    // it replaces.
    combo.setItemDelegate(new OneLineEntries(combo.view()));
}

} // namespace mfcqt
