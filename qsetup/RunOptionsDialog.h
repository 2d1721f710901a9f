// What RUNOPTIONSDLG does: stamp the time, load the startup options and run dialog 256 modally.
#pragma once

#include <qsetup.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace qm {

// Fills localTime with the local time now; false when the time cannot be had.
using LocalClock = bool (*)(std::tm& localTime);

// The system clock in the process's time zone.
bool currentLocalTime(std::tm& localTime);

// The time as "%H:%M %B %d %Y" (hour 00 to 23, minute, full month name, day 01 to 31, year)
// with English month names whatever the process's locale.
std::string formatTimeStamp(const std::tm& localTime);

// Copies the parameter block, sets installMode from modeDigit, writes timeStamp from the clock,
// loads the startup options from profileName and shows dialog 256 of the module named by
// moduleName (the program itself for a missing or empty name), owned by ownerWindow (0 for
// none), until OK or Cancel closes it. 0 when it ran; 1, with dialogResult untouched, when the
// options cannot be read or the dialog cannot be created: that module holds no dialog 256, or no
// frontend can show one in this process. timeStamp is written in every case.
std::int32_t runOptionsDialog(std::uintptr_t ownerWindow, const SetupParameters& parameters,
                              LocalClock clock = currentLocalTime);

}  // namespace qm
