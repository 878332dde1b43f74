// Every picture is in the program's resources, at its path, with its size and pixel format.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

// PNG colour types of the header chunk.
constexpr int kTrueColour = 2;
constexpr int kTrueColourWithAlpha = 6;

// One expected picture: its resource path, its size in pixels and the PNG colour type its header
// must give.
struct PictureCase {
    std::string path;
    int width;
    int height;
    int colour_type;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.path;
}

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bit_depth = 0;
    // -1 is no PNG colour type, so an unread header can never match a case by accident.
    int colour_type = -1;
};

// Reads four bytes from `at`, most significant first; for example, bytes 00 00 00 B9 give 185.
// Each byte goes through uint8_t before the shift so that a byte of 0x80 or more is not
// sign-extended over the bytes above it. The caller must supply at least at + 4 bytes.
std::uint32_t bigEndian(const QByteArray& bytes, int at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

// The header chunk, which a PNG file must begin with after its signature.
bool readPngHeader(const QString& path, PngHeader& header) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // 26 bytes cover the 8-byte signature, the chunk's length and type (bytes 8 to 15), then the
    // width at 16, the height at 20, the bit depth at 24 and the colour type at 25.
    const QByteArray bytes = file.read(26);
    // A short read, a wrong signature or a first chunk other than IHDR returns false and leaves
    // the header untouched.
    if (bytes.size() < 26 || !bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.mid(12, 4) != "IHDR") {
        return false;
    }
    header.width = bigEndian(bytes, 16);
    header.height = bigEndian(bytes, 20);
    header.bit_depth = static_cast<std::uint8_t>(bytes[24]);
    header.colour_type = static_cast<std::uint8_t>(bytes[25]);
    return true;
}

class Pictures : public testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, HaveTheirSizeAndPixelFormat) {
    const PictureCase& c = GetParam();
    const QString path = QString::fromStdString(c.path);
    PngHeader header;
    // Stops here, so an unreadable file is not compared field by field against the header's
    // defaults.
    ASSERT_TRUE(readPngHeader(path, header)) << c.path;
    EXPECT_EQ(header.width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(header.height, static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(header.bit_depth, 8); // per channel: 24 bits for RGB, 32 with alpha
    EXPECT_EQ(header.colour_type, c.colour_type);

    // Decoding with Qt is a second check, because a correct header does not prove that the rest of
    // the file loads.
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
    // Only colour type 6 carries alpha; type 2 pictures must load without it.
    EXPECT_EQ(image.hasAlphaChannel(), c.colour_type == kTrueColourWithAlpha);
}

INSTANTIATE_TEST_SUITE_P(
    AllPictures, Pictures,
    testing::Values(PictureCase{":/res/icon/128.png", 48, 48, kTrueColourWithAlpha},
                    PictureCase{":/res/bitmap/151.png", 65, 65, kTrueColour},
                    PictureCase{":/res/bitmap/153.png", 22, 58, kTrueColour},
                    PictureCase{":/res/bitmap/159.png", 185, 190, kTrueColour},
                    PictureCase{":/res/bitmap/162.png", 185, 190, kTrueColour},
                    PictureCase{":/res/bitmap/163.png", 185, 190, kTrueColour},
                    PictureCase{":/res/bitmap/164.png", 185, 190, kTrueColour},
                    PictureCase{":/res/bitmap/165.png", 185, 190, kTrueColour},
                    PictureCase{":/res/bitmap/166.png", 185, 190, kTrueColour},
                    PictureCase{":/res/bitmap/167.png", 185, 190, kTrueColour},
                    PictureCase{":/res/bitmap/168.png", 185, 190, kTrueColour}),
    [](const testing::TestParamInfo<PictureCase>& info) {
        // Test names may hold only letters, digits and underscores, so ":/res/bitmap/151.png"
        // becomes "bitmap_151_png".
        std::string name = info.param.path.substr(6); // after ":/res/"
        for (char& c : name) {
            if (c == '/' || c == '.') {
                c = '_';
            }
        }
        return name;
    });

TEST(Resources, HoldNothingButThePictures) {
    QStringList found;
    // Walks every level below ":/res"; directories are passed over by the isFile check.
    for (QDirIterator it(":/res", QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (it.fileInfo().isFile()) {
            found << path;
        }
    }
    // Sorting makes the iterator's order irrelevant; the expected list is already in sorted order.
    found.sort();
    const QStringList expected{
        ":/res/bitmap/151.png", ":/res/bitmap/153.png", ":/res/bitmap/159.png",
        ":/res/bitmap/162.png", ":/res/bitmap/163.png", ":/res/bitmap/164.png",
        ":/res/bitmap/165.png", ":/res/bitmap/166.png", ":/res/bitmap/167.png",
        ":/res/bitmap/168.png", ":/res/icon/128.png",
    };
    EXPECT_EQ(found, expected);
}

} // namespace
