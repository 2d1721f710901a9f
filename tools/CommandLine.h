// The command line of the qsetup tool, parsed into one request per command.
//
// Parsing only: nothing here loads the library or touches a profile, so every way of calling
// the tool can be checked without either.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm::tool {

// --help for the tool as a whole (empty command) or for one command.
struct HelpRequest {
    std::string command;
};

// The command line cannot be run; message says why in one line.
struct UsageError {
    std::string command;
    std::string message;
};

struct SetRequest {
    std::string profile;
    // Section, key and value, in the order given.
    std::vector<std::array<std::string, 3>> triples;
};

struct GetRequest {
    std::string profile;
    std::string section;
    std::string key;
};

struct WriteOptionsRequest {
    std::string profile;
    std::string targetDirectory;
    std::string standaloneValue;
};

struct OptionsRequest {
    std::string profile;
    std::string targetDirectory;
    std::string sourceDirectory;
    // The install mode digit, "0" to "9".
    std::string mode = "1";
    // The installation directory is given and cannot be changed in the dialog.
    bool lockedDirectory = false;
    std::string standaloneValue;
};

using Request = std::variant<HelpRequest, UsageError, SetRequest, GetRequest, WriteOptionsRequest,
                             OptionsRequest>;

// The arguments after the program name.
Request parseCommandLine(std::span<const std::string_view> arguments);

}  // namespace qm::tool
