// Drawing the frame-type diagram: each frame type's bitmap appears in the diagram area at
// once, any other index leaves the area as it was, and no drawing leaves a device context or
// a bitmap behind.

#include "area_pixels.h"
#include "dialog_fixture.h"

#include <QImage>

#include <climits>

namespace {

using Diagram = DialogTest;

constexpr int kFrameTypes = 7;

TEST_F(Diagram, DrawsTheBitmapOfEachFrameTypeAtOnce) {
    Run([&](HWND handle) {
        const QImage area = AreaPixels(handle);
        // Most of each diagram shows, so that a comparison can't pass on a sliver.
        EXPECT_GE(area.width(), 150);
        EXPECT_GE(area.height(), 150);
        // From the last to the first, so that every drawing changes what the area shows.
        for (int index = kFrameTypes - 1; index >= 0; --index) {
            dialog.DrawMixerDiagram(index);
            EXPECT_EQ(ShownFrameType(handle), index);
        }
    });
}

TEST_F(Diagram, AnIndexThatNamesNoFrameTypeDrawsNothing) {
    Run([&](HWND handle) {
        dialog.DrawMixerDiagram(3);
        const QImage before = AreaPixels(handle);
        for (int index : {-1, kFrameTypes, kFrameTypes + 1, INT_MIN, INT_MAX}) {
            dialog.DrawMixerDiagram(index);
            EXPECT_EQ(AreaPixels(handle), before) << "index " << index;
        }
        EXPECT_EQ(ShownFrameType(handle), 3);
    });
}

TEST_F(Diagram, LeavesNoDeviceContextOrBitmapBehind) {
    Run([&](HWND) {
        const int contexts = AfxLiveDeviceContexts();
        const int bitmaps = AfxLiveBitmaps();
        for (int index = -1; index <= kFrameTypes; ++index) {
            dialog.DrawMixerDiagram(index);
            EXPECT_EQ(AfxLiveDeviceContexts(), contexts) << "index " << index;
            EXPECT_EQ(AfxLiveBitmaps(), bitmaps) << "index " << index;
        }
    });
}

} // namespace
