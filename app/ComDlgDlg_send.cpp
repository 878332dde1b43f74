// The send path every request and command goes out by, the message waits that keep the
// dialog live while the unit answers, and the save that ends every Set command.

#include "ComDlgDlg.h"

#include "protocol.h"
#include "win32.h"

BYTE g_txFrame[kTxFrameSize] = {};

void CComDlgDlg::SendFrame(BYTE code, std::span<const BYTE> payload) {
    const std::size_t size = protocol::BuildFrame(g_txFrame, code, payload);
    if (m_port.port_handle == INVALID_HANDLE_VALUE) {
        return;
    }
    // The write has finished when it returns, so g_txFrame is free for the next frame.
    m_port.write(g_txFrame, static_cast<DWORD>(size));
}

void CComDlgDlg::SendCommand(BYTE code, std::span<const BYTE> payload) {
    SendFrame(code, payload);
    // Replies are handled only when their notification is dispatched, so none is wiped here.
    m_statusEdit.SetWindowText("");
}

void CComDlgDlg::PumpMessages(UINT ms) {
    const DWORD start = GetTickCount();
    do {
        WaitAndDispatchMessage();
    } while (GetTickCount() - start < ms); // unsigned: a wrap of the count is harmless
}

void CComDlgDlg::SaveAfterSet() {
    PumpMessages(kSaveDelayMs);
    OnSaveAll();
}

void CComDlgDlg::OnSaveAll() {
    SendFrame(protocol::kSaveSetting, {});
}
