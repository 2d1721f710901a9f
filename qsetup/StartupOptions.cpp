/*
 * Defines the module state that the dialog and the installer's entry points share: the option
 * table built at compile time with its built-in values, the model table and the dialog state,
 * along with the lookups over them. loadStartupOptions overwrites the table from the profile and
 * derives the NetView and fixed-duration flags from it; storeStartupOptions moves the log names
 * into the target directory and writes every stored row back. Both open the profile named in
 * setupParameters, so that block must already hold the installer's values, and both close the
 * profile on every path once it has opened.
 */
#include "qsetup/StartupOptions.h"

#include <cstring>

#include "qsetup/ModuleState.h"

namespace qm {

namespace {

constexpr std::int32_t NUMBER_MAXIMUM = 32767;  // the largest signed 16-bit value

// Section and key names are short literals that fit their 30-byte fields; the table is built at
// compile time, so a name that did not fit would stop the build here; nothing is thrown at run
// time.
consteval void copyName(char (&field)[OPTION_NAME_SIZE], std::string_view name) {
    // The comparison is >= because the field also needs its NUL: a 30-byte field takes at most 29
    // characters.
    if (name.size() >= OPTION_NAME_SIZE) {
        throw "option name does not fit its field";
    }
    // The rest of the field stays zero from the value-initialised record, and that zero is the
    // terminator.
    for (std::size_t i = 0; i < name.size(); ++i) {
        field[i] = name[i];
    }
}

consteval OptionRecord textOption(std::string_view section, std::string_view key) {
    OptionRecord record{};
    copyName(record.sectionName, section);
    copyName(record.keyName, key);
    // record{} zeroes valueText, number, minimum and maximum, so a text option starts empty with
    // number 0.
    record.kind = OPTION_TEXT;
    return record;
}

consteval OptionRecord numberOption(std::string_view section, std::string_view key,
                                    std::int32_t number, std::int32_t minimum) {
    OptionRecord record = textOption(section, key);
    record.kind = OPTION_NUMBER;
    record.number = number;
    record.minimum = minimum;
    // Every number option shares this upper bound; only the minimum differs, 10 for NotifyInterval
    // and 0 for the others.
    record.maximum = NUMBER_MAXIMUM;
    return record;
}

// The read statuses that mean "the profile holds no value for this option".
bool isAbsentValue(ProfileStatus status) {
    return status == PROFILE_NO_VALUE || status == PROFILE_NOT_FOUND;
}

}  // namespace

// constinit makes the defaults present before any dynamic initialisation runs. Rows follow
// OptionRow's order: ShutdownDelay starts at 300, NotifyDelay at 5 and NotifyInterval at 60, with
// their valueText empty until they are loaded or stored.
constinit std::array<OptionRecord, OptionRow::COUNT> startupOptions = {
    textOption("Ups", "SignallingType"),
    textOption("Ups", "PortName"),
    numberOption("LineFail", "ShutdownDelay", 300, 0),
    textOption("LineFail", "Actions"),
    textOption("Ups", "SlaveEnabled"),
    textOption("Ups", "MasterName"),
    textOption("Ups", "NetViewAlerts"),
    numberOption("LineFail", "NotifyDelay", 5, 0),
    numberOption("LineFail", "NotifyInterval", 60, 10),
    textOption("EventLogging", "EventLogName"),
    textOption("DataLogging", "DataLogName"),
    textOption("ErrorLogging", "ErrorLogName"),
    textOption("Ups", "Standalone"),
};

// Until the dialog loads the names, a lookup by name matches only an empty text, and it finds it
// at row 0.
std::array<ModelRow, ModelIndex::COUNT> modelTable = {{
    {"Simple", 300, {}},
    {"Smart", 301, {}},
    {"Smart", 302, {}},
    {"none", 303, {}},
}};

DialogState dialogState;

bool isStoredInProfile(std::size_t row) {
    return row != OptionRow::SLAVE_ENABLED && row != OptionRow::MASTER_NAME;
}

int findModelBySignalling(std::string_view signallingType) {
    for (std::size_t row = 0; row < modelTable.size(); ++row) {
        // The match is exact and case-sensitive, and the first match wins: "Smart" finds row 1,
        // never row 2.
        if (signallingType == modelTable[row].signallingType) {
            return static_cast<int>(row);
        }
    }
    return NO_MODEL;
}

int findModelByName(std::string_view modelName) {
    for (std::size_t row = 0; row < modelTable.size(); ++row) {
        if (modelName == modelTable[row].modelName) {
            return static_cast<int>(row);
        }
    }
    return NO_MODEL;
}

bool loadStartupOptions() {
    if (openProfile(setupParameters.profileName) != PROFILE_OK) {
        // Nothing to read from: the dialog opens with what the table already holds.
        return true;
    }
    for (std::size_t row = 0; row < startupOptions.size(); ++row) {
        if (!isStoredInProfile(row)) {
            continue;
        }
        OptionRecord& option = startupOptions[row];
        const ProfileStatus status =
            readOption(option.sectionName, option.keyName, option.valueText);
        if (status == PROFILE_OK) {
            if (option.kind == OPTION_NUMBER) {
                // No range check is made here, so a value outside minimum and maximum is taken as
                // read.
                option.number = decimalToNumber(option.valueText);
            }
        } else if (isAbsentValue(status)) {
            // A number row keeps its previous number, the default or the last loaded value, while
            // its text becomes empty.
            option.valueText[0] = '\0';
        } else {
            // The rows read before this failure keep their new values.
            closeProfile();
            return false;
        }
    }
    const bool netViewOn =
        std::strcmp(startupOptions[OptionRow::NETVIEW_ALERTS].valueText, "Yes") == 0;
    dialogState.netViewOn = netViewOn;
    dialogState.netViewWasOn = netViewOn;
    dialogState.fixedDuration =
        std::strchr(startupOptions[OptionRow::ACTIONS].valueText, 'S') != nullptr;
    closeProfile();
    return true;
}

std::int32_t storeStartupOptions() {
    const char* targetDirectory = setupParameters.targetDirectory;
    const char* standaloneValue = setupParameters.standaloneValue;
    if (targetDirectory == nullptr || standaloneValue == nullptr) {
        // This return happens before anything in the table changes.
        return 0;
    }
    for (std::size_t row :
         {OptionRow::EVENT_LOG_NAME, OptionRow::DATA_LOG_NAME, OptionRow::ERROR_LOG_NAME}) {
        // The names are moved before the profile opens, so they stay changed even when the open
        // fails.
        rebaseFileName(startupOptions[row].valueText, targetDirectory);
    }
    copyText(startupOptions[OptionRow::STANDALONE].valueText, standaloneValue);

    if (openProfile(setupParameters.profileName) != PROFILE_OK) {
        return 0;
    }
    for (std::size_t row = 0; row < startupOptions.size(); ++row) {
        if (!isStoredInProfile(row)) {
            continue;
        }
        OptionRecord& option = startupOptions[row];
        if (option.kind == OPTION_NUMBER) {
            // The text is rebuilt from number, so the dialog's numeric edits are what reach the
            // profile.
            copyText(option.valueText, numberToDecimal(option.number));
        }
        if (writeOption(option.sectionName, option.keyName, option.valueText) != PROFILE_OK) {
            closeProfile();
            // Stops at the first failed write; the rows written before it stay in the profile.
            return 0;
        }
    }
    closeProfile();
    return 1;
}

}  // namespace qm
