/*
 * Plays the installer's sequence around the startup dialog. A ParameterBlock is filled from the
 * request, the library's dialog entry point runs on it, and the fields marked as output are
 * printed. The options are written only when the dialog was shown and closed with Ok. The library
 * must already hold its entry points, as SetupLibrary::load returns it.
 */
#include "tools/OptionsCommand.h"

#include <cstdint>

#include "tools/ParameterBlock.h"

namespace qm::tool {

OptionsOutcome runOptionsCommand(const SetupLibrary& library, const OptionsRequest& request,
                                 std::ostream& out) {
    ParameterBlock block;
    // A locked directory is passed as "0", otherwise "1".
    block.setText(&SetupParameters::directoryFlag, request.lockedDirectory ? "0" : "1");
    block.setText(&SetupParameters::modeDigit, request.mode);
    block.setText(&SetupParameters::sourceDirectory, request.sourceDirectory);
    block.setText(&SetupParameters::targetDirectory, request.targetDirectory);
    block.setText(&SetupParameters::profileName, request.profile);
    block.setText(&SetupParameters::moduleName, SETUP_LIBRARY_NAME);
    block.setText(&SetupParameters::standaloneValue, request.standaloneValue);

    // The dialog has no owner window: the tool has none of its own.
    const std::int32_t shown = library.runOptionsDialog(0, block.parameters());
    for (const ParameterFieldName& field : PARAMETER_FIELDS) {
        if (field.isOutput) {
            out << field.name << ": " << block.text(field.field) << '\n';
        }
    }
    out.flush();
    // Printing comes before this check so the output fields appear even when the dialog was not
    // shown.
    if (shown != 0) {
        return OptionsOutcome::NotShown;
    }
    if (block.text(&SetupParameters::dialogResult) != "Ok") {
        return OptionsOutcome::Closed;
    }
    return library.writeOptions(block.parameters()) == 1 ? OptionsOutcome::Closed
                                                         : OptionsOutcome::NotWritten;
}

}  // namespace qm::tool
