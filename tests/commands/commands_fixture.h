// The settings dialog on a pseudo-terminal with the simulated unit at its other end, and the
// user's actions that the Set command tests need.
#pragma once

#include "link_fixture.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

// The helpers are public so that the tables of the tests can use them.
class CommandTest : public LinkTest {
public:
    static constexpr int kPort = 3;

    CommandTest() : unit(AddUnit(kPort)) {}

    CComDlgDlg& Dialog() { return dialog; }
    testsupport::SimulatedUnit& Unit() { return unit; }

    // Opens the unit's line, the one port that the list shows, with the "Open" button.
    void OpenPort();
    // Closes it again with the same button, now reading "Close".
    void ClosePort();

    using LinkTest::Click;
    using LinkTest::PumpUntilStatus;
    using LinkTest::Status;
    // Clicks a radio button of the mounting direction.
    void ClickRadio(int id);
    void SetText(int id, const char* text);
    void SetCheck(int id, bool checked);
    // Selects the entry of a list; an index that names no entry leaves none selected.
    void Select(int list, int index);
    // Types into a list's edit field, as the user would.
    void Type(int list, const char* text);
    // Gimbal neutral values in their range, so that a reading exchange gets past them.
    void ValidNeutrals();

    // The code and payload of each good frame that the unit has received, in order.
    std::vector<Bytes> ReceivedMessages() const;
    // Sends the save through Save All and waits for it: the unit's record then holds every
    // frame that the dialog wrote before it.
    void FlushWithSave();

protected:
    testsupport::SimulatedUnit& unit;
};

// The frame-type list's entries, by the unit's frame-type code.
inline constexpr std::array<const char*, 7> kFrameTypes = {"QUAD +", "QUAD X", "HEXA +", "HEXA X",
                                                           "Y6",     "OCTA +", "OCTA X"};

// By the unit's mounting-direction code: the radio button that shows it and the entry of the
// hidden direction list.
struct InstallShown {
    int radio;
    const char* listEntry;
};
inline constexpr std::array<InstallShown, 4> kInstallShown = {
    {{IDC_INSTALL_BACK, "3.Arrow Back"},
     {IDC_INSTALL_LEFT, "4.Arrow Left"},
     {IDC_INSTALL_FRONT, "1.Arrow Front"},
     {IDC_INSTALL_RIGHT, "2.Arrow Right"}}};

// How long every Set command waits before its save.
inline constexpr std::chrono::milliseconds kSaveWait{1500};
// The shortest save delay that that wait on a millisecond count can give.
inline constexpr auto kLeastSaveDelay = ShortestWait(kSaveWait);
