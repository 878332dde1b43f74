// Which device node a port name "COM<n>" stands for.
#pragma once

#include <string>
#include <vector>

namespace win32_detail {

// The n of a name "COM<n>" (decimal, from 1, no leading zero, at most nine digits); 0 for any
// other name.
int PortNumberFromName(const char* name);

// What COMDLG_PORTS says about the mapping of port names. An empty value counts as not set.
struct PortsVariable {
    enum class Meaning {
        NotSet,      // the serial devices present on the system are numbered
        Directory,   // the directory's com<n> links are the ports
        NoDirectory, // set to something that is no directory: no port is mapped
    };
    Meaning meaning;
    std::string value; // as set; empty when not set
};

// COMDLG_PORTS as it is now.
PortsVariable ReadPortsVariable();

// The device node of COM<number>, or "" when there is none. When COMDLG_PORTS names a
// directory, it is that directory's entry com<number> and nothing else; when it is set to
// anything else, no number has a device; otherwise the number-th serial device present on the
// system.
std::string DevicePathForPort(int number);

// The serial devices present under `root` (a directory holding dev/ and sys/class/tty/), in
// the order of their port numbers: ttyS (those whose driver reports no hardware left out),
// ttyUSB, ttyACM, ttyAMA, rfcomm, each family by its index.
std::vector<std::string> ScanSerialDevices(const std::string& root);

} // namespace win32_detail
