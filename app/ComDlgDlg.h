// The settings dialog: every settings value of the unit bound to its control, the port
// object, and the handlers of the dialog's message map.
#pragma once

#include "afxwin.h"
#include "thread_com.h"

#include <span>

// The ports that the probe tries: COM1 to COM256.
inline constexpr int kProbedPortCount = 256;

// The one transmit buffer: every sender builds its whole frame here from byte 0 just before
// sending it.
inline constexpr std::size_t kTxFrameSize = 256;
extern BYTE g_txFrame[kTxFrameSize];

// How long a Set command gives the unit to answer before it sends the save.
inline constexpr UINT kSaveDelayMs = 1500;

// Whether the Open/Close button has a port open: set by a successful open, cleared by its
// close. The dialog's destructor closes the port without it.
extern bool g_portOpen;

class CComDlgDlg : public CDialog {
public:
    explicit CComDlgDlg(CWnd* pParent = NULL);

    // Tries to open COM1 .. COM256; flag n - 1 is 1 when port n opened, 0 when not.
    void ProbePorts(BYTE (&present)[kProbedPortCount]);
    // Probes the ports and rebuilds the port list with those that opened, the first selected.
    void FillPortList();

    // Handles the thread's messages until at least `ms` milliseconds have passed; at least one
    // message is handled whatever `ms` is.
    void PumpMessages(UINT ms);
    // The end of every Set command: 1500 ms for the acknowledgement, then the save.
    void SaveAfterSet();

    // Receiving and dispatch.

    // The receiver's write position back to the start of g_rxBuffer; nothing else changes.
    void ResetReceiveBuffer();
    // 1 when the frame at the start of g_rxBuffer fails its checksum, 0 when it passes.
    int ChecksumFails();
    // Handles the good frame at the start of g_rxBuffer by its code; waits for nothing.
    void OnFrame();
    // Shows which command the acknowledgement at the start of g_rxBuffer echoes.
    void OnAcknowledge();
    // The switch lists' index (0..4) of a switch-mode code of the unit.
    int SwitchModeFromDevice(int code);

    // Port opening and Auto Connect.

    // The number after "COM" at the start of the port list's text; 0 when there is none.
    int GetPortNumber();

    // The frame-type diagram.

    // Draws the diagram of frame type `index` (0 to 6) into the diagram area at once; nothing
    // for any other index, -1 (no selection) included.
    void DrawMixerDiagram(int index);

    // Set commands.

    // Controls, bound by the data exchange.
    CComboBox m_mixerTypeList;
    CComboBox m_linkModeList;
    CSliderCtrl m_thrSlider;
    CSliderCtrl m_rudSlider;
    CSliderCtrl m_eleSlider;
    CSliderCtrl m_ailSlider;
    CComboBox m_switchList2;
    CComboBox m_switchList3;
    CComboBox m_switchList1;
    CComboBox m_mixList;
    CComboBox m_installList;
    CComboBox m_baudList;
    CComboBox m_portList;
    CEdit m_statusEdit;
    CEdit m_spareEdit;

    // Settings values, bound to their boxes, tick boxes and radio group.
    UINT m_ailGain = 0;
    UINT m_eleGain = 0;
    UINT m_rudGain = 0;
    UINT m_thrGain = 0;
    int m_ailReverse = 0;
    int m_eleReverse = 0;
    int m_thrReverse = 0;
    int m_rudReverse = 0;
    int m_installDirection = -1; // no button of the group on
    UINT m_circlingRadius = 0;
    UINT m_maxDistance = 0;
    UINT m_cruisingSpeed = 0;
    UINT m_rollRcGain = 0;
    UINT m_rollAux = 0;
    UINT m_rollP = 0;
    UINT m_rollI = 0;
    UINT m_pitchRcGain = 0;
    UINT m_pitchAux = 0;
    UINT m_pitchP = 0;
    UINT m_pitchI = 0;
    UINT m_yawRcGain = 0;
    UINT m_yawAux = 0;
    UINT m_yawP = 0;
    UINT m_yawI = 0;
    UINT m_verticalP = 0;
    UINT m_verticalI = 0;
    UINT m_verticalAux = 0;
    int m_gimbalPitchReverse = 0;
    int m_gimbalRollReverse = 0;
    UINT m_gimbalPitchGain = 0;
    UINT m_gimbalRollGain = 0;
    UINT m_gimbalPitchNeutral = 0;
    UINT m_gimbalRollNeutral = 0;

    // Status frames received; OnInitDialog zeroes it before anything reads it.
    UINT m_signOfLifeCount;
    HICON m_hIcon;
    // The port, owned for the dialog's whole life; declared after the controls, so that it is
    // closed (and its watcher stopped) before any control goes.
    _thread_com m_port;

    UINT m_navP = 0;
    UINT m_navI = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    // Builds the frame of `code` and `payload` in g_txFrame and writes it when a port is
    // open; the status box is left as it is.
    void SendFrame(BYTE code, std::span<const BYTE> payload);
    // The send path of requests and commands: SendFrame, then the status box is emptied,
    // whether or not a port is open.
    void SendCommand(BYTE code, std::span<const BYTE> payload);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnAbout();
    afx_msg void OnSaveAll();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);

    // Handlers of receiving and read requests.
    afx_msg LRESULT OnComReceive(WPARAM wParam, LPARAM lParam);
    afx_msg void OnReadInstall();
    afx_msg void OnReadMixerType();
    afx_msg void OnReadParameters();
    afx_msg void OnReadGimbal();
    afx_msg void OnReadGains();
    afx_msg void OnReadReverse();
    afx_msg void OnReadMix();
    afx_msg void OnReadSwitch();
    afx_msg void OnReadRadiusSpeed();
    afx_msg void OnReadSpeed();
    afx_msg void OnReadLinkMode();
    afx_msg void OnReadMaxDistance();
    afx_msg void OnReadAll();

    // Handlers of port opening and Auto Connect.
    afx_msg void OnOpenClose();
    afx_msg void OnAutoConnect();
    // Opens port `number` at the baud list's rate and watches it; refused or failed, the
    // "open fail" box. True when the port is open.
    bool OpenPort(int number);
    // Closes the open port; the button reads "Open" again.
    void ClosePort();

    // Handlers of painting and the frame-type list.
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnMixerTypeChanged();

    // Handlers of the Set commands.

    DECLARE_MESSAGE_MAP()
};
