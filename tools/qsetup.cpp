// qsetup: runs the entry points of libqsetup.so from the command line, loading the library the
// way the product's installer does, and looks values up in a profile.
//
// Exit status: 0 done, 1 the library or the profile refused, 2 the command line is wrong.
// Every error is one line on standard error.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "profile/Profile.h"
#include "tools/CommandLine.h"
#include "tools/OptionsCommand.h"
#include "tools/ParameterBlock.h"
#include "tools/SetupLibrary.h"

namespace qm::tool {

namespace {

// Status codes that main returns; fail returns EXIT_REFUSED so callers can return its result
// directly.
constexpr int EXIT_DONE = 0;
constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_USAGE = 2;

// Printed on standard output by showHelp for a HelpRequest with an empty command; the per-command
// texts below are picked by the command name.
constexpr std::string_view GENERAL_HELP =
    "usage: qsetup COMMAND [ARGUMENTS]\n"
    "\n"
    "Runs the entry points of libqsetup.so as the product's installer does.\n"
    "\n"
    "commands:\n"
    "  set PROFILE SECTION KEY VALUE [SECTION KEY VALUE ...]\n"
    "                      write values into a profile (INIT, SET for each, END)\n"
    "  get PROFILE SECTION KEY\n"
    "                      print a value of the profile, or its built-in default\n"
    "  write-options --profile PROFILE --target DIR [--standalone TEXT]\n"
    "                      write the startup options into a profile (WRITEOPTIONS)\n"
    "  options --profile PROFILE --target DIR --source DIR [--mode N] [--locked-directory]\n"
    "          [--standalone TEXT]\n"
    "                      show the startup dialog (RUNOPTIONSDLG), print what it hands\n"
    "                      back, and on OK write the startup options (WRITEOPTIONS)\n"
    "\n"
    "Run 'qsetup COMMAND --help' for one command. Exit status: 0 done, 1 refused, 2 usage.\n";

constexpr std::string_view SET_HELP =
    "usage: qsetup set PROFILE SECTION KEY VALUE [SECTION KEY VALUE ...]\n"
    "\n"
    "Opens PROFILE with INIT, writes each value with SET, in the order given, and closes it\n"
    "with END. Stops at the first value that cannot be written; the values before it stay\n"
    "written. The profile must exist: it is never created.\n"
    "\n"
    "Exit status: 0 every value written, 1 a value was not written, 2 usage.\n";

constexpr std::string_view GET_HELP =
    "usage: qsetup get PROFILE SECTION KEY\n"
    "\n"
    "Prints the value that the profile holds for SECTION and KEY (letter case of the names\n"
    "does not matter), exactly as the file holds it, or the built-in default of the key when\n"
    "the profile holds none.\n"
    "\n"
    "Exit status: 0 a value was printed, 1 there is none or the profile cannot be read,\n"
    "2 usage.\n";

constexpr std::string_view WRITE_OPTIONS_HELP =
    "usage: qsetup write-options --profile PROFILE --target DIR [--standalone TEXT]\n"
    "\n"
    "Writes the startup options into PROFILE with WRITEOPTIONS: the built-in values in a\n"
    "fresh process, with the three log file names moved into DIR and TEXT (empty when not\n"
    "given) stored as the Standalone value of section Ups. The profile must exist.\n"
    "\n"
    "Exit status: 0 written, 1 the profile cannot be opened or a write failed, 2 usage.\n";

constexpr std::string_view OPTIONS_HELP =
    "usage: qsetup options --profile PROFILE --target DIR --source DIR [--mode N]\n"
    "                      [--locked-directory] [--standalone TEXT]\n"
    "\n"
    "Shows the startup dialog with RUNOPTIONSDLG, filled from PROFILE, with DIR as the\n"
    "installation directory. OK refuses a DIR equal to the source directory (letter case\n"
    "ignored) unless --locked-directory, which also keeps the user from changing DIR. N is\n"
    "the install mode digit, 1 when not given: with 0 the slave configuration cannot be\n"
    "chosen, and NetView alerts can be changed only with 1.\n"
    "\n"
    "Prints the fields the dialog hands back as 'name: value' lines: targetDirectory,\n"
    "dialogResult, netViewChange, timeStamp and chosenSignalling. After OK the startup\n"
    "options are written into PROFILE with WRITEOPTIONS, TEXT (empty when not given) as the\n"
    "Standalone value; after Cancel nothing is written.\n"
    "\n"
    "The dialog appears on the graphical display when one is reachable (DISPLAY or\n"
    "WAYLAND_DISPLAY), otherwise on the terminal.\n"
    "\n"
    "Exit status: 0 closed with OK and written, or with Cancel; 1 the dialog could not be\n"
    "shown or the options were not all written; 2 usage.\n";

// The reason a profile cannot be read, or empty when it can.
std::string unreadableReason(const std::string& profile) {
    // A directory opens for reading but holds no lines.
    std::error_code ignored;
    // Reports a directory with the system's text for EISDIR, the same form the fopen branch gives
    // through errno.
    if (std::filesystem::is_directory(profile, ignored)) {
        return std::strerror(EISDIR);
    }
    // The file is opened only to learn whether it can be read, then closed at once; a missing file
    // gives strerror(ENOENT).
    std::FILE* file = std::fopen(profile.c_str(), "r");
    if (file == nullptr) {
        return std::strerror(errno);
    }
    static_cast<void>(std::fclose(file));
    return {};
}

// Appends the reason only when the profile is unreadable. "cannot set [A] b = c in p.ini" becomes
// "... in p.ini: Permission denied" when p.ini cannot be opened, and stays as it is when it can.
std::string withReason(std::string message, const std::string& profile) {
    const std::string reason = unreadableReason(profile);
    if (!reason.empty()) {
        message += ": " + reason;
    }
    return message;
}

// Writes "qsetup COMMAND: MESSAGE" as one line on standard error.
int fail(std::string_view command, const std::string& message) {
    std::cerr << "qsetup " << command << ": " << message << '\n';
    return EXIT_REFUSED;
}

// Help goes to standard output with status 0. Only a name that no command has, as "qsetup help
// foo" gives, is an error with status 2.
int showHelp(const HelpRequest& request) {
    if (request.command.empty()) {
        std::cout << GENERAL_HELP;
    } else if (request.command == "set") {
        std::cout << SET_HELP;
    } else if (request.command == "get") {
        std::cout << GET_HELP;
    } else if (request.command == "write-options") {
        std::cout << WRITE_OPTIONS_HELP;
    } else if (request.command == "options") {
        std::cout << OPTIONS_HELP;
    } else {
        std::cerr << "qsetup: unknown command " << request.command
                  << " (run 'qsetup --help' for the list)\n";
        return EXIT_USAGE;
    }
    return EXIT_DONE;
}

// An empty command means the error came before a command was known, so the hint points at the
// general help.
int showUsageError(const UsageError& error) {
    if (error.command.empty()) {
        std::cerr << "qsetup: " << error.message << " (run 'qsetup --help')\n";
    } else {
        std::cerr << "qsetup " << error.command << ": " << error.message << " (run 'qsetup "
                  << error.command << " --help')\n";
    }
    return EXIT_USAGE;
}

// Reports the loader's reason under the command's name; the caller still returns EXIT_REFUSED
// itself when the result is empty.
std::optional<SetupLibrary> loadLibrary(std::string_view command) {
    std::string error;
    std::optional<SetupLibrary> library = SetupLibrary::load(error);
    if (!library) {
        fail(command, "cannot load " + std::string(SETUP_LIBRARY_NAME) + ": " + error);
    }
    return library;
}

int runSet(const SetRequest& request) {
    const std::optional<SetupLibrary> library = loadLibrary("set");
    if (!library) {
        return EXIT_REFUSED;
    }
    // INIT must report 1 before any SET. END is called on every path after a successful INIT, so
    // the profile is closed on failure too.
    if (library->init(request.profile.c_str()) != 1) {
        return fail("set", "cannot open profile " + request.profile);
    }
    for (const auto& [section, key, value] : request.triples) {
        // The first SET not returning 1 ends the loop; triples before it are not undone, and later
        // ones are not tried.
        if (library->set(section.c_str(), key.c_str(), value.c_str()) != 1) {
            library->end();
            std::string message = "cannot set [";
            message.append(section).append("] ").append(key).append(" = ").append(value);
            message.append(" in ").append(request.profile);
            // The reason is appended only when the profile cannot be read, telling an unreadable
            // file apart from a refused value.
            return fail("set", withReason(std::move(message), request.profile));
        }
    }
    library->end();
    return EXIT_DONE;
}

// The facade's lookup is not an entry point of the library, so get uses the profile library
// directly: the same code, built into this program.
int runGet(const GetRequest& request) {
    // Readability is checked first so an unreadable profile is reported with the system's reason
    // rather than as a missing value.
    const std::string reason = unreadableReason(request.profile);
    if (!reason.empty()) {
        return fail("get", "cannot read profile " + request.profile + ": " + reason);
    }
    Profile profile(request.profile);
    std::string value;
    const ProfileStatus status = profile.readValue(request.section, request.key, value);
    // A built-in default counts as a value, so get succeeds even when the profile holds no such
    // key.
    if (status != PROFILE_OK && status != PROFILE_DEFAULT_USED) {
        return fail("get", "no value for [" + request.section + "] " + request.key + " in " +
                               request.profile);
    }
    // The value is printed as readValue returned it, followed by a newline.
    std::cout << value << '\n';
    return EXIT_DONE;
}

int runWriteOptions(const WriteOptionsRequest& request) {
    const std::optional<SetupLibrary> library = loadLibrary("write-options");
    if (!library) {
        return EXIT_REFUSED;
    }
    // Only four fields are set here; the rest stay empty texts in their 256-byte buffers.
    ParameterBlock block;
    block.setText(&SetupParameters::profileName, request.profile);
    block.setText(&SetupParameters::targetDirectory, request.targetDirectory);
    block.setText(&SetupParameters::standaloneValue, request.standaloneValue);
    block.setText(&SetupParameters::moduleName, SETUP_LIBRARY_NAME);
    // WRITEOPTIONS reports success with 1; anything else is treated as options not all written.
    if (library->writeOptions(block.parameters()) != 1) {
        return fail("write-options",
                    withReason("the startup options were not all written to " + request.profile,
                               request.profile));
    }
    return EXIT_DONE;
}

int runOptions(const OptionsRequest& request) {
    const std::optional<SetupLibrary> library = loadLibrary("options");
    if (!library) {
        return EXIT_REFUSED;
    }
    // Closed covers both OK with the options written and Cancel, so both exit with 0.
    switch (runOptionsCommand(*library, request, std::cout)) {
        case OptionsOutcome::Closed:
            return EXIT_DONE;
        case OptionsOutcome::NotShown:
            return fail("options",
                        "the startup dialog cannot be shown: no display or terminal to show it on");
        case OptionsOutcome::NotWritten:
            // NotWritten leaves the switch and is reported below, with the profile's unreadable
            // reason when there is one.
            break;
    }
    return fail("options",
                withReason("the startup options were not all written to " + request.profile,
                           request.profile));
}

// Tests the variant alternatives one by one; the five checked here leave write-options as the only
// one, which std::get then takes.
int run(const Request& request) {
    if (const auto* help = std::get_if<HelpRequest>(&request)) {
        return showHelp(*help);
    }
    if (const auto* error = std::get_if<UsageError>(&request)) {
        return showUsageError(*error);
    }
    if (const auto* set = std::get_if<SetRequest>(&request)) {
        return runSet(*set);
    }
    if (const auto* get = std::get_if<GetRequest>(&request)) {
        return runGet(*get);
    }
    if (const auto* options = std::get_if<OptionsRequest>(&request)) {
        return runOptions(*options);
    }
    return runWriteOptions(std::get<WriteOptionsRequest>(request));
}

}  // namespace

}  // namespace qm::tool

// argv[0] is skipped, and the views point into argv, which lives until main returns. Any
// std::exception escaping parsing or a command, such as a failed allocation, is printed as one
// line with status 1.
int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        return qm::tool::run(qm::tool::parseCommandLine(arguments));
    } catch (const std::exception& error) {
        std::cerr << "qsetup: " << error.what() << '\n';
        return qm::tool::EXIT_REFUSED;
    }
}
