// The installer's part around the startup dialog, as "qsetup options" plays it: the parameter
// block filled from the command line, RUNOPTIONSDLG, the fields it hands back printed, and
// WRITEOPTIONS when the user closed the dialog with OK.
#pragma once

#include <ostream>

#include "tools/CommandLine.h"
#include "tools/SetupLibrary.h"

namespace qm::tool {

enum class OptionsOutcome {
    // Closed with OK and the options written, or closed with Cancel.
    Closed,
    // RUNOPTIONSDLG could not show the dialog: no display or terminal, or no dialog to show.
    NotShown,
    // Closed with OK, but WRITEOPTIONS did not write every option.
    NotWritten,
};

// Prints the output fields of the block (targetDirectory, dialogResult, netViewChange,
// timeStamp, chosenSignalling) to out as "name: value" lines, whether or not the dialog could be
// shown.
OptionsOutcome runOptionsCommand(const SetupLibrary& library, const OptionsRequest& request,
                                 std::ostream& out);

}  // namespace qm::tool
