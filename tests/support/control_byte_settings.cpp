#include "control_byte_settings.h"

namespace testsupport {

UnitSettings controlByteSettings() {
    UnitSettings s;
    s.installDirection = 3; // interrupt (Ctrl-C); "right"
    s.frameType = 3;        // interrupt; "HEXA X"
    // In the reply, XOFF (19) comes before XON (17), so that a line which still obeys them is
    // left running. The reply's checksum is XON too.
    s.copter = {.rollRcGain = 3,   // interrupt
                .rollAux = 10,     // LF
                .rollP = 18,       // reprint
                .rollI = 17,       // XON
                .pitchRcGain = 19, // XOFF
                .pitchAux = 26,    // suspend
                .pitchP = 13,      // CR
                .pitchI = 21,      // kill line
                .yawRcGain = 28,   // quit
                .yawAux = 4,       // end of file
                .yawP = 22,        // literal next
                .yawI = 23,        // erase word
                .verticalP = 15,   // discard
                .verticalI = 100,  // the top of the range
                .verticalAux = 37, // makes the reply's checksum XON
                .navP = 0xA5,      // with the next, a frame header inside the payload
                .navI = 0x5A};
    s.gimbal = {.rollReverse = 1,
                .pitchReverse = 0,
                .rollGain = 26,          // suspend
                .pitchGain = 28,         // quit
                .rollNeutral = 0x04AA,   // end of file, the trailer
                .pitchNeutral = 0x076E}; // makes the reply's checksum the interrupt
    return s;
}

} // namespace testsupport
