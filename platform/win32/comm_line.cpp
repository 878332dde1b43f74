// Line settings through the kernel's own termios2, the interface that takes any baud rate
// (56000 and 14400 have no standard code). Its header clashes with the C library's termios,
// so this file keeps to the kernel's.
#include "comm.h"
#include "detail/comm_port.h"
#include "detail/raw_line.h"

#include <cerrno>
#include <sys/ioctl.h>

using namespace win32_detail;

namespace {

// The one line this layer sets up: 8 data bits, no parity, one stop bit, no flow control,
// DTR and RTS off.
bool asksForPlainLine(const DCB& settings) {
    return settings.BaudRate != 0 && settings.ByteSize == 8 && settings.Parity == NOPARITY &&
           settings.StopBits == ONESTOPBIT && !settings.fParity && !settings.fOutxCtsFlow &&
           !settings.fOutxDsrFlow && settings.fDtrControl == DTR_CONTROL_DISABLE &&
           !settings.fDsrSensitivity && !settings.fOutX && !settings.fInX && !settings.fErrorChar &&
           !settings.fNull && settings.fRtsControl == RTS_CONTROL_DISABLE;
}

// The rates that have a code of their own. Other programs read a line's rate through its code
// (the C library knows no rate for the "other rate" code), so a rate with one is set by it.
struct RateCode {
    DWORD rate;
    tcflag_t code;
};

constexpr RateCode kRateCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

// The output rate code for `rate`: its own where it has one, else the "other rate" code that
// takes the rate from c_ospeed.
tcflag_t rateCodeOf(DWORD rate) {
    for (const RateCode& known : kRateCodes) {
        if (known.rate == rate) {
            return known.code;
        }
    }
    return BOTHER;
}

} // namespace

namespace win32_detail {

void MakeQuietLine(termios2& line) {
    line.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL |
                      IUCLC | IXON | IXANY | IXOFF | IMAXBEL);
    line.c_oflag &= ~OPOST;
    line.c_lflag &= ~(ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL | IEXTEN);
    line.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    line.c_cflag |= CS8 | CREAD | CLOCAL;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
}

void MakeRawLine(termios2& line, DWORD baudRate) {
    MakeQuietLine(line);
    // The input rate code left at 0 means "as the output rate".
    line.c_cflag &= ~(CBAUD | CIBAUD);
    line.c_cflag |= rateCodeOf(baudRate);
    line.c_ospeed = baudRate;
    line.c_ispeed = baudRate;
}

} // namespace win32_detail

BOOL SetCommState(HANDLE port, const DCB* settings) {
    const auto target = FindObject<CommPort>(port);
    if (!target) {
        return FALSE;
    }
    if (settings == nullptr || !asksForPlainLine(*settings)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    termios2 line{};
    if (::ioctl(target->fd(), TCGETS2, &line) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    MakeRawLine(line, settings->BaudRate);
    if (::ioctl(target->fd(), TCSETS2, &line) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    target->lineSetUp();
    // A pseudo-terminal has no modem lines, and says so; there is nothing to lower then.
    int modemLines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(target->fd(), TIOCMBIC, &modemLines);
    return TRUE;
}
