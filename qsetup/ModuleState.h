// The state the library keeps for its process, and the steps every entry point takes on the
// current profile.
//
// One copy per process, from load to unload, never reset between calls: that is how the choices
// of one RUNOPTIONSDLG reach a later WRITEOPTIONS. The current profile itself is
// qm::currentProfile (profile/Profile.h); the steps below are the only ones that create or
// destroy it. One caller at a time: nothing here is locked.
#pragma once

#include <qsetup.h>

#include "profile/ProfileStatus.h"

namespace qm {

// The installer's twelve pointers as copied by the last WRITEOPTIONS or RUNOPTIONSDLG; all
// null before the first of them. The buffers stay the installer's.
extern SetupParameters setupParameters;

// The install mode digit of the last RUNOPTIONSDLG as a number; 0 before the first.
extern int installMode;

void copySetupParameters(const SetupParameters& parameters);

// Makes a new Profile for fileName the current one, destroying the one before. 0, also for a
// file that does not exist; 51 for a null name (the current profile then stays) or no memory
// (there is then no current profile).
ProfileStatus openProfile(const char* fileName);

// Looks a value up in the current profile into buffer, which holds OPTION_TEXT_SIZE (256)
// bytes; a longer value is cut to 255 characters. Passes on the profile's status (0: the value
// is in the buffer); 51 when there is no current profile or an argument is null.
ProfileStatus readOption(const char* section, const char* key, char* buffer);

// Writes a value into the current profile and its file. Passes on the profile's status; 51 when
// there is no current profile or an argument is null.
ProfileStatus writeOption(const char* section, const char* key, const char* value);

// Destroys the current profile, if any. Always 0.
ProfileStatus closeProfile();

}  // namespace qm
