// Settings of the groups that Read All reads whose bytes are those a cooked terminal line acts
// on: the signal keys, XON and XOFF, CR and LF, the line-editing keys, bytes above 127 and the
// frame's own markers, two of them as a reply's checksum. A line left cooked changes, drops or
// echoes them.
#pragma once

#include "unit_settings.h"

namespace testsupport {

UnitSettings controlByteSettings();

} // namespace testsupport
