// Serial ports: opening one by its "COM" name, line settings, time-outs, reads that never block,
// bounded writes, line errors and waits for serial events.
#pragma once

#include "handles.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;

inline constexpr DWORD MAXDWORD = 0xFFFFFFFF;

// Line settings as SetCommState takes them; the layout is 28 bytes.
struct DCB {
    DWORD DCBlength; // the size of this structure
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1; // parity checking
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1; // XON/XOFF on output
    DWORD fInX : 1;  // XON/XOFF on input
    DWORD fErrorChar : 1;
    DWORD fNull : 1; // discard null bytes
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fReserved : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
static_assert(sizeof(DCB) == 28);

inline constexpr DWORD DTR_CONTROL_DISABLE = 0;
inline constexpr DWORD RTS_CONTROL_DISABLE = 0;
inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ONESTOPBIT = 0;

// Time-outs in milliseconds. ReadIntervalTimeout MAXDWORD with both read totals 0 makes a read
// complete at once with what has been received; a write ends after at most
// WriteTotalTimeoutMultiplier * bytes + WriteTotalTimeoutConstant (no limit when both are 0).
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};

// The port's state as ClearCommError reports it.
struct COMSTAT {
    DWORD cbInQue; // bytes received and not yet read
};

// Line errors that ClearCommError reports.
inline constexpr DWORD CE_RXOVER = 0x0001;   // input queue overflow
inline constexpr DWORD CE_OVERRUN = 0x0002;  // character lost by the hardware
inline constexpr DWORD CE_RXPARITY = 0x0004; // parity error
inline constexpr DWORD CE_FRAME = 0x0008;    // framing error
inline constexpr DWORD CE_BREAK = 0x0010;    // break received

// What PurgeComm does.
inline constexpr DWORD PURGE_TXABORT = 0x0001;
inline constexpr DWORD PURGE_RXABORT = 0x0002;
inline constexpr DWORD PURGE_TXCLEAR = 0x0004;
inline constexpr DWORD PURGE_RXCLEAR = 0x0008;

// Serial events that WaitCommEvent waits for.
inline constexpr DWORD EV_RXCHAR = 0x0001; // a byte was received
inline constexpr DWORD EV_ERR = 0x0080;    // a line error happened (or the line went away)

// The block of an operation that may end after its call has returned. The layer keeps its
// state in Internal and InternalHigh, signals hEvent (when set) when the operation ends and
// resets it when the next one starts. A serial port has no position: the offsets stay 0.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

// Opens the serial port "COM<n>" for reading and writing, for this opener alone (another open
// of it, here or by another program, fails), and gives its handle; INVALID_HANDLE_VALUE on any
// failure: no such port, held by another, not a terminal device. Only OPEN_EXISTING with share
// mode 0 is taken; the port works the same with or without FILE_FLAG_OVERLAPPED.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD creation, DWORD flagsAndAttributes, HANDLE templateFile);

// Asks for input and output queues of the given sizes; the system's terminal queues have
// sizes of their own, so this only checks the handle.
BOOL SetupComm(HANDLE port, DWORD inQueue, DWORD outQueue);

// Applies the line settings: raw 8-bit data at BaudRate (any rate the driver takes), 8 data
// bits, no parity, one stop bit, no flow control of any kind, DTR and RTS off. FALSE for
// settings that ask for anything else, or when the driver refuses them.
BOOL SetCommState(HANDLE port, const DCB* settings);

// Sets the time-outs. Reads complete at once with what has been received, the one read mode
// provided (FALSE for read time-outs that ask for another); writes keep to the write time-out.
BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts);

// Throws away what waits in the queues that `flags` name (PURGE_TXCLEAR: output,
// PURGE_RXCLEAR: input). Reads and writes always end before their calls return, so there is
// never one to abort.
BOOL PurgeComm(HANDLE port, DWORD flags);

// Gives and clears the line errors pending since the last call (CE_ flags, 0 for none) and,
// with a status block, the number of bytes waiting in the input queue. FALSE when the port
// can't tell (a line that has gone away).
BOOL ClearCommError(HANDLE port, LPDWORD errors, COMSTAT* status);

// Reads up to `count` bytes of what has been received, at once and without blocking (none when
// nothing waits). Always completes in the call: TRUE with the count read.
BOOL ReadFile(HANDLE port, LPVOID buffer, DWORD count, LPDWORD countRead, LPOVERLAPPED overlapped);

// Hands the bytes to the driver and returns when all are taken or the write time-out has run
// out (TRUE either way, with the count taken); FALSE when the line has gone away.
BOOL WriteFile(HANDLE port, LPCVOID bytes, DWORD count, LPDWORD countWritten,
               LPOVERLAPPED overlapped);

// The outcome of the operation of `overlapped`. For a WaitCommEvent still in progress, with
// `wait` TRUE, blocks until an event in the mask happens or the mask is changed (the event
// mask is then filled in); with `wait` FALSE, FALSE with ERROR_IO_INCOMPLETE.
BOOL GetOverlappedResult(HANDLE port, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait);

// Sets the events to wait for (EV_RXCHAR, EV_ERR, or 0 for none). A wait in progress ends at
// once with an event mask of 0.
BOOL SetCommMask(HANDLE port, DWORD mask);

// Waits for one of the events in the port's mask. TRUE when one had already happened, with
// the mask filled in; otherwise FALSE with ERROR_IO_PENDING, and GetOverlappedResult on
// `overlapped` finishes the wait. FALSE with another error when no wait can start (mask 0,
// a wait already in progress). Events that come with no wait in progress are kept for the next.
BOOL WaitCommEvent(HANDLE port, LPDWORD eventMask, LPOVERLAPPED overlapped);
