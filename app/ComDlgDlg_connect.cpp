// Reaching the unit: the Open/Close button opens the port that the port list names at the
// baud list's rate, or closes the open one; Auto Connect tries each port until the unit shows
// a sign of life.

#include "ComDlgDlg.h"

#include "resource.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

bool g_portOpen = false;

namespace {

// Indexed by the baud list's selection, whose entries show the same rates.
constexpr std::array<DWORD, 8> kBaudRates = {115200, 57600, 56000, 38400, 19200, 14400, 9600, 4800};
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 1024;

// Auto Connect watches each port this long for a status frame, and gives the unit this long
// after it answered before reading its settings.
constexpr UINT kConnectWatchMs = 3000;
constexpr UINT kConnectSettleMs = 1500;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "COM" at the very start, optional blanks, an optional sign and decimal digits; reading stops
// at the first other character, so a list entry's CR LF does not matter. 0 when there is no
// number, and also for one too large for 32 bits, which would otherwise name some other port.
int ParsePortNumber(std::string_view text) {
    constexpr std::string_view kPrefix = "COM";
    constexpr std::int64_t kMagnitudeLimit = std::int64_t{1} << 31;
    if (!text.starts_with(kPrefix)) {
        return 0;
    }
    std::size_t at = kPrefix.size();
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > kMagnitudeLimit) {
            return 0;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX || value < INT32_MIN) {
        return 0;
    }
    return static_cast<int>(value);
}

} // namespace

int CComDlgDlg::GetPortNumber() {
    std::string text;
    m_portList.GetWindowText(text);
    return ParsePortNumber(text);
}

void CComDlgDlg::OnOpenClose() {
    // A text that names no port leaves the button without effect, an open port included.
    const int number = GetPortNumber();
    if (number == 0) {
        return;
    }
    if (g_portOpen) {
        ClosePort();
    } else {
        OpenPort(number);
    }
}

bool CComDlgDlg::OpenPort(int number) {
    const int rate = m_baudList.GetCurSel();
    const bool rateListed = rate >= 0 && static_cast<std::size_t>(rate) < kBaudRates.size();
    if (rateListed && number >= kLowestPort && number <= kHighestPort) {
        m_port.line_settings.BaudRate = kBaudRates[static_cast<std::size_t>(rate)];
        m_port.line_settings.ByteSize = 8;
        m_port.line_settings.Parity = NOPARITY;
        m_port.line_settings.StopBits = ONESTOPBIT;
        m_port.port_number = number;
        if (m_port.open()) {
            m_port.notify_window = m_hWnd;
            g_portOpen = true;
            GetDlgItem(IDC_OPEN_CLOSE)->SetWindowText("Close");
            return true;
        }
    }
    std::string portText;
    m_portList.GetWindowText(portText);
    MessageBox("open fail", portText.c_str(), MB_OK);
    return false;
}

void CComDlgDlg::ClosePort() {
    m_port.close();
    g_portOpen = false;
    GetDlgItem(IDC_OPEN_CLOSE)->SetWindowText("Open");
}

void CComDlgDlg::OnAutoConnect() {
    // The probe would miss a port that this dialog holds open.
    if (g_portOpen) {
        ClosePort();
    }
    FillPortList();
    const int count = m_portList.GetCount();
    const UINT signsBefore = m_signOfLifeCount;
    for (int i = 0; i < count; ++i) {
        m_portList.SetCurSel(i);
        OpenPort(GetPortNumber());
        PumpMessages(kConnectWatchMs);
        // The count only grows, so any change is a sign of life, also across its wrap.
        if (m_signOfLifeCount != signsBefore) {
            m_statusEdit.SetWindowText("Connect OK!");
            PumpMessages(kConnectSettleMs);
            OnReadAll();
            return;
        }
        if (g_portOpen) {
            ClosePort();
        }
    }
    m_statusEdit.SetWindowText("Connect Fail!");
}
