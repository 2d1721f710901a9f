#include "qsetup/OptionsDialog.h"

#include <cstdint>
#include <cstring>

#include "profile/TextCompare.h"
#include "qsetup/ModuleState.h"
#include "qsetup/OptionText.h"
#include "qsetup/StartupOptions.h"
#include "qsetup/optdlg.h"

namespace qm {

namespace {

using namespace OptionsControl;  // NOLINT(google-build-using-namespace): the steps read by id

// The smallest buffers the installer provides for the texts written into them.
constexpr std::size_t DIALOG_RESULT_SIZE = 7;
constexpr std::size_t NETVIEW_CHANGE_SIZE = 10;
constexpr std::size_t CHOSEN_SIGNALLING_SIZE = 7;

// Lists show names of at most 25 characters, the size of a loaded string.
constexpr std::size_t LIST_TEXT_LIMIT = STRING_RESOURCE_SIZE - 1;

constexpr std::string_view ERROR_TITLE = "Install Error";

// The first character of an installer's text; a missing text reads as an empty one.
char firstCharacter(const char* text) {
    return text == nullptr ? '\0' : text[0];
}

bool isDirectoryLocked() {
    return firstCharacter(setupParameters.directoryFlag) == '0';
}

// Writes a result into one of the installer's buffers; a missing buffer is skipped.
void writeParameter(char* field, std::size_t size, std::string_view text) {
    if (field != nullptr) {
        copyText(field, size, text);
    }
}

void setLabelText(Dialog& dialog, const char* text) {
    dialog.setText(PORT_OR_MASTER_LABEL, text);
}

// The port layout: "Port Name" over the port list; the run-time and NetView choices open.
void showPortLayout(Dialog& dialog) {
    setLabelText(dialog, dialogState.portLabel);
    dialog.show(MASTER_FIELD, false);
    dialog.show(PORT_LIST, true);
    dialog.setText(PORT_LIST, dialogState.portText);
    dialog.enable(NO_LIMIT_RADIO, true);
    dialog.enable(FIXED_DURATION_RADIO, true);
    dialog.enable(RUN_TIME_GROUP, true);
    if (dialogState.fixedDuration) {
        dialog.enable(DURATION_FIELD, true);
    }
    if (installMode == 1) {
        dialog.enable(NETVIEW_GROUP, true);
        dialog.enable(NETVIEW_CHECK, true);
    }
}

// The slave layout: "Master Server" over its field; a slave follows its master's run time and
// sends no alerts of its own, so those choices are closed.
void showSlaveLayout(Dialog& dialog) {
    setLabelText(dialog, dialogState.masterLabel);
    dialog.show(MASTER_FIELD, true);
    dialog.setText(MASTER_FIELD, dialogState.masterText);
    dialog.show(PORT_LIST, false);
    dialog.enable(NO_LIMIT_RADIO, false);
    dialog.enable(FIXED_DURATION_RADIO, false);
    dialog.enable(RUN_TIME_GROUP, false);
    dialog.enable(DURATION_FIELD, false);
    if (installMode == 1) {
        dialog.enable(NETVIEW_GROUP, false);
        dialog.enable(NETVIEW_CHECK, false);
    }
}

void modelChosen(Dialog& dialog) {
    char chosen[OPTION_TEXT_SIZE];
    readItemText(dialog, MODEL_LIST, chosen, sizeof chosen);
    if (std::strcmp(chosen, modelTable[ModelIndex::SLAVE].modelName) != 0) {
        showPortLayout(dialog);
    } else {
        showSlaveLayout(dialog);
    }
}

void setRunTimeLimit(Dialog& dialog, bool fixedDuration) {
    dialogState.fixedDuration = fixedDuration;
    dialog.setChecked(NO_LIMIT_RADIO, !fixedDuration);
    dialog.setChecked(FIXED_DURATION_RADIO, fixedDuration);
    dialog.enable(DURATION_FIELD, fixedDuration);
}

void toggleNetView(Dialog& dialog) {
    dialogState.netViewOn = !dialogState.netViewOn;
    dialog.setChecked(NETVIEW_CHECK, dialogState.netViewOn);
}

// Initialisation's layout for the stored model. A signalling type that no model has (an empty
// one among them) is shown in the port layout, so the user always sees one of the two.
void showStoredModelLayout(Dialog& dialog, int model) {
    if (model == static_cast<int>(ModelIndex::SLAVE)) {
        setLabelText(dialog, dialogState.masterLabel);
        dialog.show(MASTER_FIELD, true);
        dialog.show(PORT_LIST, false);
        dialog.enable(RUN_TIME_GROUP, false);
        dialog.enable(DURATION_FIELD, false);
        return;
    }
    if (model != NO_MODEL) {
        dialog.enable(RUN_TIME_GROUP, true);
        if (dialogState.fixedDuration) {
            dialog.enable(DURATION_FIELD, true);
        }
    }
    setLabelText(dialog, dialogState.portLabel);
    dialog.show(MASTER_FIELD, false);
    dialog.show(PORT_LIST, true);
}

// Appends text to a message field, cut at the field's end. Messages are put together in their
// fixed field rather than in allocated strings: the procedure runs inside the window layer's
// event handling, which lets no exception through.
void appendText(char (&field)[OPTION_TEXT_SIZE], std::string_view text) {
    const std::size_t used = std::strlen(field);
    copyText(field + used, OPTION_TEXT_SIZE - used, text);
}

void setNumberField(Dialog& dialog, ControlId field, std::size_t row) {
    dialog.setText(field, numberToDecimal(startupOptions[row].number));
}

// Sets a number option from the text when checkNumber accepts it; otherwise makes the field the
// one that gets the focus. True when accepted.
bool takeNumber(const char* text, std::size_t row) {
    if (!checkNumber(text, row)) {
        return false;
    }
    startupOptions[row].number = decimalToNumber(text);
    return true;
}

}  // namespace

void OptionsDialogProc::initialise(Dialog& dialog) {
    initOptionsDialog(dialog, module_);
}

void OptionsDialogProc::controlNotified(Dialog& dialog, ControlId control, Notification what) {
    static_cast<void>(what);
    switch (control) {
        case MODEL_LIST:
            modelChosen(dialog);
            break;
        case NO_LIMIT_RADIO:
            setRunTimeLimit(dialog, false);
            break;
        case FIXED_DURATION_RADIO:
            setRunTimeLimit(dialog, true);
            break;
        case NETVIEW_CHECK:
            toggleNetView(dialog);
            break;
        default:
            break;
    }
}

CommandOutcome OptionsDialogProc::command(Dialog& dialog, CommandId command) {
    if (command == OK_BUTTON) {
        if (applyOptions(dialog)) {
            writeParameter(setupParameters.dialogResult, DIALOG_RESULT_SIZE, "Ok");
            dialog.dismiss(1);
        }
    } else if (command == CANCEL_BUTTON) {
        writeParameter(setupParameters.dialogResult, DIALOG_RESULT_SIZE, "Cancel");
        dialog.dismiss(1);
    }
    // Whatever else arrives, Escape's cancel command among them, leaves the dialog open.
    return CommandOutcome::Handled;
}

void initOptionsDialog(Dialog& dialog, ModuleRef module) {
    loadString(module, OptionsString::MASTER_LABEL, dialogState.masterLabel,
               sizeof dialogState.masterLabel);
    loadString(module, OptionsString::PORT_LABEL, dialogState.portLabel,
               sizeof dialogState.portLabel);

    setNumberField(dialog, DELAY_FIELD, OptionRow::NOTIFY_DELAY);
    setNumberField(dialog, INTERVAL_FIELD, OptionRow::NOTIFY_INTERVAL);
    setNumberField(dialog, DURATION_FIELD, OptionRow::SHUTDOWN_DELAY);

    copyText(dialogState.masterText, startupOptions[OptionRow::MASTER_NAME].valueText);
    dialog.setText(MASTER_FIELD, dialogState.masterText);

    for (ModelRow& row : modelTable) {
        loadString(module, static_cast<StringId>(row.nameStringId), row.modelName,
                   sizeof row.modelName);
    }

    dialog.enable(RUN_TIME_GROUP, true);
    const int model = findModelBySignalling(startupOptions[OptionRow::SIGNALLING_TYPE].valueText);
    const bool slave = model == static_cast<int>(ModelIndex::SLAVE);
    showStoredModelLayout(dialog, model);

    fillList(dialog, module, MODEL_LIST, OptionsString::FIRST_MODEL, OptionsString::LAST_MODEL,
             model == NO_MODEL ? nullptr : modelTable[static_cast<std::size_t>(model)].modelName);

    copyText(dialogState.portText, startupOptions[OptionRow::PORT_NAME].valueText);
    fillList(dialog, module, PORT_LIST, OptionsString::FIRST_PORT, OptionsString::LAST_PORT,
             dialogState.portText);

    dialog.setText(DIRECTORY_FIELD, setupParameters.targetDirectory == nullptr
                                        ? ""
                                        : setupParameters.targetDirectory);
    dialog.enable(DIRECTORY_FIELD, !isDirectoryLocked());

    dialog.setChecked(NO_LIMIT_RADIO, !dialogState.fixedDuration);
    dialog.setChecked(FIXED_DURATION_RADIO, dialogState.fixedDuration);
    dialog.enable(DURATION_FIELD, dialogState.fixedDuration && !slave);

    if (installMode == 1 && !slave) {
        dialog.enable(NETVIEW_GROUP, true);
        dialog.enable(NETVIEW_CHECK, true);
        dialog.setChecked(
            NETVIEW_CHECK,
            std::strcmp(startupOptions[OptionRow::NETVIEW_ALERTS].valueText, "Yes") == 0);
    } else {
        dialog.enable(NETVIEW_GROUP, false);
        dialog.enable(NETVIEW_CHECK, false);
    }

    centreDialog(dialog);
    if (isDirectoryLocked()) {
        dialog.setFocus(MODEL_LIST);
    }
}

void fillList(Dialog& dialog, ModuleRef module, ControlId list, StringId first, StringId last,
              const char* text) {
    for (unsigned id = first; id <= last; ++id) {
        if (installMode == 0 && id == OptionsString::SLAVE_MODEL) {
            continue;
        }
        char item[STRING_RESOURCE_SIZE];
        loadString(module, static_cast<StringId>(id), item, sizeof item);
        dialog.insertItem(list, item);
    }
    dialog.setTextLimit(list, LIST_TEXT_LIMIT);
    if (text != nullptr) {
        dialog.setText(list, text);
    }
}

std::size_t readItemText(const Dialog& dialog, ControlId id, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::size_t length = dialog.queryText(id, buffer, size);
    if (length >= size) {
        length = size - 1;
    }
    buffer[length] = '\0';
    return length;
}

bool checkNumber(std::string_view text, std::size_t row) {
    const OptionRecord& option = startupOptions[row];
    // A sign or a blank is not a digit: only plain decimal digits are a number here.
    const bool digitsOnly = text.find_first_not_of("0123456789") == std::string_view::npos;
    if (!text.empty() && digitsOnly) {
        const std::int32_t number = decimalToNumber(text);
        if (number >= option.minimum && number <= option.maximum) {
            return true;
        }
    }
    // Only a failure replaces the message: that of an earlier check of the same OK stays when
    // this one passes.
    char(&message)[OPTION_TEXT_SIZE] = dialogState.errorText;
    copyText(message, option.keyName);
    if (text.empty()) {
        appendText(message, " must have a value.");
        return false;
    }
    appendText(message, digitsOnly ? " must have a value between " : " must be a NUMBER between ");
    appendText(message, numberToDecimal(option.minimum));
    appendText(message, " and ");
    appendText(message, numberToDecimal(option.maximum));
    appendText(message, ".");
    return false;
}

bool applyOptions(Dialog& dialog) {
    bool errorFound = false;
    ControlId focusTarget = CONTROL_ID_NONE;

    char directory[OPTION_TEXT_SIZE];
    readItemText(dialog, DIRECTORY_FIELD, directory, sizeof directory);
    if (!isDirectoryLocked() && setupParameters.sourceDirectory != nullptr &&
        equalsIgnoringCase(directory, setupParameters.sourceDirectory)) {
        copyText(dialogState.errorText,
                 "Target directory MUST be different from source directory.");
        errorFound = true;
        focusTarget = DIRECTORY_FIELD;
    }

    char model[OPTION_TEXT_SIZE];
    char delay[OPTION_TEXT_SIZE];
    char interval[OPTION_TEXT_SIZE];
    char duration[OPTION_TEXT_SIZE];
    readItemText(dialog, PORT_LIST, dialogState.portText, sizeof dialogState.portText);
    readItemText(dialog, MODEL_LIST, model, sizeof model);
    readItemText(dialog, DELAY_FIELD, delay, sizeof delay);
    readItemText(dialog, INTERVAL_FIELD, interval, sizeof interval);
    readItemText(dialog, DURATION_FIELD, duration, sizeof duration);
    readItemText(dialog, MASTER_FIELD, dialogState.masterText, sizeof dialogState.masterText);

    copyText(startupOptions[OptionRow::SLAVE_ENABLED].valueText, "No");
    copyText(startupOptions[OptionRow::PORT_NAME].valueText, dialogState.portText);
    copyText(startupOptions[OptionRow::MASTER_NAME].valueText, "");

    const int found = findModelByName(model);
    if (found == static_cast<int>(ModelIndex::SLAVE)) {
        copyText(startupOptions[OptionRow::SLAVE_ENABLED].valueText, "Yes");
        copyText(startupOptions[OptionRow::MASTER_NAME].valueText, dialogState.masterText);
        if (dialogState.masterText[0] == '\0') {
            // Reported on its own: the field stays where the user is, and no other check of
            // this OK is reported.
            dialog.showMessage(ERROR_TITLE,
                               "Master Server must have a value in slave configuration.");
            return false;
        }
        copyText(startupOptions[OptionRow::PORT_NAME].valueText, "");
    }
    if (found != NO_MODEL) {
        const char* signallingType = modelTable[static_cast<std::size_t>(found)].signallingType;
        copyText(startupOptions[OptionRow::SIGNALLING_TYPE].valueText, signallingType);
        writeParameter(setupParameters.chosenSignalling, CHOSEN_SIGNALLING_SIZE, signallingType);
    }

    const char* netViewChange = "No Change";
    if (dialogState.netViewOn && !dialogState.netViewWasOn) {
        netViewChange = "Added";
    } else if (!dialogState.netViewOn && dialogState.netViewWasOn) {
        netViewChange = "Removed";
    }
    writeParameter(setupParameters.netViewChange, NETVIEW_CHANGE_SIZE, netViewChange);
    copyText(startupOptions[OptionRow::NETVIEW_ALERTS].valueText,
             dialogState.netViewOn ? "Yes" : "No");

    copyText(startupOptions[OptionRow::ACTIONS].valueText,
             dialogState.fixedDuration ? "LUS" : "LU");

    // Each failure replaces the one before: the message and the focus are the last one's.
    if (!takeNumber(interval, OptionRow::NOTIFY_INTERVAL)) {
        errorFound = true;
        focusTarget = INTERVAL_FIELD;
    }
    if (!takeNumber(delay, OptionRow::NOTIFY_DELAY)) {
        errorFound = true;
        focusTarget = DELAY_FIELD;
    }
    if (dialogState.fixedDuration) {
        if (!takeNumber(duration, OptionRow::SHUTDOWN_DELAY)) {
            errorFound = true;
            focusTarget = DURATION_FIELD;
        }
    } else {
        // Not used without a fixed duration, so whatever the field holds is kept unchecked.
        startupOptions[OptionRow::SHUTDOWN_DELAY].number = decimalToNumber(duration);
    }

    if (errorFound) {
        dialog.showMessage(ERROR_TITLE, dialogState.errorText);
        dialog.setFocus(focusTarget);
        return false;
    }
    writeParameter(setupParameters.targetDirectory, OPTION_TEXT_SIZE, directory);
    return true;
}

void centreDialog(Dialog& dialog) {
    const PixelRect window = dialog.windowRect();
    dialog.moveWindow((dialog.screenWidth() - window.width) / 2,
                      (dialog.screenHeight() - window.height) / 2);
}

}  // namespace qm
