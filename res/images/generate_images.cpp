// Paints every picture of the tool and writes it as a PNG file under the directory given:
// icon/128.png and bitmap/<id>.png, the layout of the program's resources.

#include "artwork.h"
#include "frame_layouts.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

struct Picture {
    QString path;
    QImage image;
};

// Four fixed pictures come first, then one per kFrameLayouts entry in table order, named from its
// bitmap field: 11 pictures in all. Every image is painted before any file is written.
std::vector<Picture> allPictures() {
    std::vector<Picture> pictures{
        {"icon/128.png", artwork::paintIcon()},
        {"bitmap/151.png", artwork::paintLogo()},
        {"bitmap/153.png", artwork::paintSwitchPositions()},
        {"bitmap/159.png", artwork::paintInstallDirections()},
    };
    for (const artwork::FrameLayout& frame : artwork::kFrameLayouts) {
        pictures.push_back(
            {QString("bitmap/%1.png").arg(frame.bitmap), artwork::paintFrameDiagram(frame)});
    }
    return pictures;
}

bool write(const QDir& root, const Picture& picture) {
    const QString path = root.filePath(picture.path);
    // mkpath creates the parent folder, such as root/bitmap, if it is missing. If mkpath fails,
    // save is never tried.
    if (!QDir().mkpath(QFileInfo(path).path()) || !picture.image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    // Relative paths resolve against the current directory.
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const Picture& picture : allPictures()) {
        // Stops at the first failed write with status 1; files written before it stay on disk. A
        // wrong argument count gives 2.
        if (!write(root, picture)) {
            return 1;
        }
    }
    return 0;
}
