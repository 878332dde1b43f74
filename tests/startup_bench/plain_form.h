// The start-up benchmark's plain-Qt reference: the settings dialog's template built straight
// from Qt widgets, as a form file would build it, with none of the tool's window layer.
#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

// Makes the settings dialog as a plain QDialog: every control of template 102 at its place,
// with its caption, list entries and picture, the template's font and size, and the values the
// tool shows when it starts, the port list's entries included. Not yet shown. The application
// must have its style set first.
std::unique_ptr<QDialog> BuildPlainForm();

// The port list's entries, worded as the tool words them ("COM<n>\r\n"): each of COM1 to COM256
// whose device, found as the tool maps the name, is a terminal that opens. A plain open and
// close, as any program that lists ports does; the tool's lock, exclusive mode and look for
// other holders are not repeated, so a device that another program holds is listed here while
// the tool leaves it out.
QStringList PlainFormPortEntries();
