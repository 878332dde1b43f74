#include "afxres.h"
#include "resources_qt.h"

#include <QImageReader>
#include <QString>

#include <map>
#include <memory>

namespace {

// The tables fill while the program loads, before main(); they are made on first use.
std::map<UINT, const DialogTemplate*>& DialogTemplates() {
    static std::map<UINT, const DialogTemplate*> templates;
    return templates;
}

std::map<UINT, const char*>& Strings() {
    static std::map<UINT, const char*> strings;
    return strings;
}

} // namespace

void AfxRegisterDialogTemplate(UINT id, const DialogTemplate* dialog) {
    DialogTemplates()[id] = dialog;
}

const DialogTemplate* AfxFindDialogTemplate(UINT id) {
    const auto it = DialogTemplates().find(id);
    return it != DialogTemplates().end() ? it->second : nullptr;
}

void AfxRegisterStrings(std::span<const StringResource> strings) {
    for (const StringResource& entry : strings) {
        Strings()[entry.id] = entry.text;
    }
}

const char* AfxLoadString(UINT id) {
    const auto it = Strings().find(id);
    return it != Strings().end() ? it->second : nullptr;
}

namespace mfcqt {

namespace {

// The program's pictures are PNG files. Naming the format keeps Qt from loading its image
// format plugins (and their libraries) to ask each whether it reads the file.
QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QImage LoadBitmapResource(UINT id) {
    return ReadPng(QStringLiteral(":/res/bitmap/%1.png").arg(id));
}

HICON LoadIconResource(UINT id) {
    // Icons are shared and never destroyed: each is loaded once.
    static std::map<UINT, std::unique_ptr<HICON__>> icons;
    auto it = icons.find(id);
    if (it == icons.end()) {
        const QImage image = ReadPng(QStringLiteral(":/res/icon/%1.png").arg(id));
        it = icons.emplace(id, image.isNull() ? nullptr : new HICON__{image}).first;
    }
    return it->second.get();
}

} // namespace mfcqt
