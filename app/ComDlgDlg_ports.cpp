// Port discovery: the ports among COM1 to COM256 that open, listed in the port list.

#include "ComDlgDlg.h"

#include <cstdio>

void CComDlgDlg::ProbePorts(BYTE (&present)[kProbedPortCount]) {
    char name[16];
    for (int n = 1; n <= kProbedPortCount; ++n) {
        std::snprintf(name, sizeof name, "COM%d", n);
        HANDLE port =
            CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (port == INVALID_HANDLE_VALUE) {
            // A share mode of 0 asks for exclusive use, so a port that is already held elsewhere
            // fails to open and is recorded as absent.
            present[n - 1] = 0;
        } else {
            present[n - 1] = 1;
            CloseHandle(port);
        }
    }
}

void CComDlgDlg::FillPortList() {
    BYTE present[kProbedPortCount] = {};
    ProbePorts(present);
    m_portList.ResetContent();
    char entry[16];
    for (int n = 1; n <= kProbedPortCount; ++n) {
        if (present[n - 1] == 1) {
            // The CR LF stays in the entry; ParsePortNumber stops reading at the first character
            // that is not a digit.
            std::snprintf(entry, sizeof entry, "COM%d\r\n", n);
            m_portList.AddString(entry);
        }
    }
    // With an empty list nothing is selected, and GetPortNumber then returns 0.
    m_portList.SetCurSel(0);
}
