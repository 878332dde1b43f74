// The start-up benchmark's plain-Qt reference: the settings dialog's template built straight
// from Qt widgets, as a form file would build it, with none of the tool's window layer.
#pragma once

#include <QDialog>

#include <memory>

// Makes the settings dialog as a plain QDialog: every control of template 102 at its place,
// with its caption, list entries and picture, the template's font and size, and the values the
// tool shows when it starts. Not yet shown. The application must have its style set first.
std::unique_ptr<QDialog> BuildPlainForm();
