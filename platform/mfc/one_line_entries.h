// How a drop-down list draws the entries of its dropped list.
#pragma once

class QComboBox;

namespace mfcqt {

// Makes the dropped list of `combo` draw each entry one line high, showing its text without
// the characters that would start a new line, as a Win32 list draws any entry. The entries'
// texts stay as they are. Makes the list's view if it has none yet.
void DrawEntriesOnOneLine(QComboBox& combo);

} // namespace mfcqt
