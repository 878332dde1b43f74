// What the tool tells its user at start about how port names map to devices.
#pragma once

#include <string>

// A line for standard error when COMDLG_PORTS is set but names no directory, so that no port
// name maps to a device; "" when the mapping is as usual.
std::string PortMappingWarning();
