// The frame-type diagram: the picture of the chosen frame in the diagram area, drawn again on
// every change of the frame-type list and every paint; the icon of the minimised dialog.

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

void CComDlgDlg::OnMixerTypeChanged() {
    DrawMixerDiagram(m_mixerTypeList.GetCurSel());
}

void CComDlgDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        RECT client;
        GetClientRect(&client);
        // Centred; the division truncates toward zero, so an empty client area puts a 32 x 32
        // icon at (-15, -15).
        const int x = (client.right - client.left - cxIcon + 1) / 2;
        const int y = (client.bottom - client.top - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
    // The dialog's paint may have covered the area: every paint ends with a fresh drawing.
    DrawMixerDiagram(m_mixerTypeList.GetCurSel());
}

HCURSOR CComDlgDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}
