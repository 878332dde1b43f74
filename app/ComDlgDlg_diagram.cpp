// The frame-type diagram: the picture of the chosen frame in the diagram area.

#include "ComDlgDlg.h"

#include "resource.h"

namespace {

// The entries of the frame-type list, each with its diagram.
constexpr int kMixerTypeCount = 7;

} // namespace

void CComDlgDlg::DrawMixerDiagram(int index) {
    if (index < 0 || index >= kMixerTypeCount) {
        return;
    }
    // Loaded afresh for every drawing: nothing is kept between them.
    CBitmap diagram;
    if (!diagram.LoadBitmap(IDB_MIXER_DIAGRAM + index)) {
        return;
    }
    CClientDC area(GetDlgItem(IDC_MIXER_DIAGRAM));
    CDC memory;
    memory.CreateCompatibleDC(&area);
    memory.SelectObject(&diagram);
    BITMAP size{};
    diagram.GetObject(sizeof(size), &size);
    area.BitBlt(0, 0, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.DeleteDC();
    diagram.DeleteObject();
    // The area's context is released as `area` goes.
}
