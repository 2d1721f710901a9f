// The thirteen startup options, the UPS model table and the dialog state: module state of the
// process that the installer's calls and the startup dialog share.
//
// loadStartupOptions fills the table from the profile before the dialog opens; the dialog edits
// the table and the dialog state; storeStartupOptions moves the log files into the target
// directory and writes the table back. Nothing here is ever reset: WRITEOPTIONS writes what the
// last dialog of the same process left in the table, or the built-in values when none ran.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qsetup/OptionText.h"

namespace qm {

enum OptionKind : std::uint8_t {
    OPTION_TEXT = 0,
    OPTION_NUMBER = 1,
};

struct OptionRecord {
    char sectionName[OPTION_NAME_SIZE];
    char keyName[OPTION_NAME_SIZE];
    std::uint8_t kind;
    // For a number option, the text last read or written.
    char valueText[OPTION_TEXT_SIZE];
    // The value of a number option; 0 for text options.
    std::int32_t number;
    // The range the dialog accepts for a number option.
    std::int32_t minimum;
    std::int32_t maximum;
};

// Row numbers of startupOptions; the table always holds the rows in this order.
namespace OptionRow {
inline constexpr std::size_t SIGNALLING_TYPE = 0;
inline constexpr std::size_t PORT_NAME = 1;
inline constexpr std::size_t SHUTDOWN_DELAY = 2;
inline constexpr std::size_t ACTIONS = 3;
inline constexpr std::size_t SLAVE_ENABLED = 4;
inline constexpr std::size_t MASTER_NAME = 5;
inline constexpr std::size_t NETVIEW_ALERTS = 6;
inline constexpr std::size_t NOTIFY_DELAY = 7;
inline constexpr std::size_t NOTIFY_INTERVAL = 8;
inline constexpr std::size_t EVENT_LOG_NAME = 9;
inline constexpr std::size_t DATA_LOG_NAME = 10;
inline constexpr std::size_t ERROR_LOG_NAME = 11;
inline constexpr std::size_t STANDALONE = 12;
inline constexpr std::size_t COUNT = 13;
}  // namespace OptionRow

extern std::array<OptionRecord, OptionRow::COUNT> startupOptions;

// SlaveEnabled and MasterName are set by the dialog but never read from or written to the
// profile; every other row is.
bool isStoredInProfile(std::size_t row);

// String resources are loaded into buffers of this size: 25 characters and the NUL.
inline constexpr std::size_t STRING_RESOURCE_SIZE = 26;

struct ModelRow {
    const char* signallingType;
    // The string resource that holds the model's name.
    int nameStringId;
    // Filled from that string resource when the dialog opens; empty until then.
    char modelName[STRING_RESOURCE_SIZE];
};

// Row numbers of modelTable.
namespace ModelIndex {
inline constexpr std::size_t SIMPLE = 0;
inline constexpr std::size_t SMART = 1;
inline constexpr std::size_t SMART_OTHER = 2;
inline constexpr std::size_t SLAVE = 3;
inline constexpr std::size_t COUNT = 4;
}  // namespace ModelIndex

extern std::array<ModelRow, ModelIndex::COUNT> modelTable;

// Returned by the model lookups when no row matches.
inline constexpr int NO_MODEL = -1;

// The first model row whose signalling type equals the text, letter case counting, or NO_MODEL.
// Two rows share "Smart"; the first of them is the one found.
int findModelBySignalling(std::string_view signallingType);

// The first model row whose name equals the text, letter case counting, or NO_MODEL.
int findModelByName(std::string_view modelName);

struct DialogState {
    // NetView alerting as the dialog shows it, and as the profile held it when the options were
    // last loaded.
    bool netViewOn = false;
    bool netViewWasOn = false;
    // The battery run time is limited to the "Fixed duration:" seconds.
    bool fixedDuration = false;
    // The port and the master server as last loaded or confirmed.
    char portText[OPTION_TEXT_SIZE] = {};
    char masterText[OPTION_TEXT_SIZE] = {};
    char portLabel[STRING_RESOURCE_SIZE] = {};
    char masterLabel[STRING_RESOURCE_SIZE] = {};
    // The message of the last check that failed.
    char errorText[OPTION_TEXT_SIZE] = {};
};

extern DialogState dialogState;

// Fills the table from the profile named by setupParameters.profileName, skipping SlaveEnabled
// and MasterName, and sets netViewOn, netViewWasOn and fixedDuration from it. A profile that
// cannot be opened leaves everything as it was and counts as success; a read that fails other
// than for a missing or empty value stops the load and gives false. Leaves no current profile.
bool loadStartupOptions();

// Moves the three log files into setupParameters.targetDirectory, takes
// setupParameters.standaloneValue, and writes the table into the profile named by
// setupParameters.profileName, skipping SlaveEnabled and MasterName. 1 when every row was
// written; 0 when the profile cannot be opened, a target directory or standalone value is
// missing, or a write failed (rows before it stay written). Leaves no current profile.
std::int32_t storeStartupOptions();

}  // namespace qm
