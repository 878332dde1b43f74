// The frame receiver's side of the dialog: the data notification reads what waits on the port
// and feeds it byte by byte to the receive state machine, which hands each good frame on.

#include "ComDlgDlg.h"

#include "receiver.h"

namespace {

// One notification takes at most 255 bytes (the port's read leaves room for a closing zero);
// the rest waits for a later notification.
constexpr int kReceiveChunk = 256;

} // namespace

LRESULT CComDlgDlg::OnComReceive(WPARAM, LPARAM) {
    BYTE bytes[kReceiveChunk];
    const int count = m_port.read(bytes, kReceiveChunk);
    for (int i = 0; i < count; ++i) {
        RxByteStep(*this, bytes[i]);
    }
    return 0;
}

void CComDlgDlg::ResetReceiveBuffer() {
    RxResetWritePosition();
}

int CComDlgDlg::ChecksumFails() {
    return RxChecksumFails();
}
