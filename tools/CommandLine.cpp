#include "tools/CommandLine.h"

#include <optional>

namespace qm::tool {

namespace {

bool isHelpOption(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// A value given to a command may itself begin with "-" (a value of "-5"), so --help counts only
// as the first argument after the command.
bool asksForHelp(std::span<const std::string_view> arguments) {
    return !arguments.empty() && isHelpOption(arguments.front());
}

Request parseSet(std::span<const std::string_view> arguments) {
    if (arguments.size() < 4 || (arguments.size() - 1) % 3 != 0) {
        return UsageError{"set", "expects PROFILE followed by SECTION KEY VALUE, once or more"};
    }
    SetRequest request{std::string(arguments[0]), {}};
    for (std::size_t i = 1; i < arguments.size(); i += 3) {
        request.triples.push_back({std::string(arguments[i]), std::string(arguments[i + 1]),
                                   std::string(arguments[i + 2])});
    }
    return request;
}

Request parseGet(std::span<const std::string_view> arguments) {
    if (arguments.size() != 3) {
        return UsageError{"get", "expects PROFILE SECTION KEY"};
    }
    return GetRequest{std::string(arguments[0]), std::string(arguments[1]),
                      std::string(arguments[2])};
}

// One "--name VALUE" or "--name=VALUE" option.
struct NamedOption {
    std::string_view name;
    std::optional<std::string>* value;
};

Request parseWriteOptions(std::span<const std::string_view> arguments) {
    std::optional<std::string> profile;
    std::optional<std::string> targetDirectory;
    std::optional<std::string> standaloneValue;
    const std::array<NamedOption, 3> options = {{
        {"--profile", &profile},
        {"--target", &targetDirectory},
        {"--standalone", &standaloneValue},
    }};
    const std::string command = "write-options";

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const std::string_view name = argument.substr(0, argument.find('='));
        const NamedOption* option = nullptr;
        for (const NamedOption& candidate : options) {
            if (candidate.name == name) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            return UsageError{command, argument.starts_with("-")
                                           ? "unknown option " + std::string(argument)
                                           : "unexpected argument " + std::string(argument)};
        }
        if (option->value->has_value()) {
            return UsageError{command, std::string(name) + " given twice"};
        }
        if (name.size() < argument.size()) {
            *option->value = std::string(argument.substr(name.size() + 1));
        } else if (i + 1 < arguments.size()) {
            *option->value = std::string(arguments[++i]);
        } else {
            return UsageError{command, std::string(name) + " needs a value"};
        }
    }
    if (!profile) {
        return UsageError{command, "--profile is required"};
    }
    if (!targetDirectory) {
        return UsageError{command, "--target is required"};
    }
    return WriteOptionsRequest{*profile, *targetDirectory, standaloneValue.value_or("")};
}

}  // namespace

Request parseCommandLine(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        return UsageError{"", "no command given"};
    }
    const std::string_view command = arguments.front();
    const auto rest = arguments.subspan(1);
    if (isHelpOption(command) || command == "help") {
        return HelpRequest{rest.empty() ? std::string() : std::string(rest.front())};
    }
    if (command != "set" && command != "get" && command != "write-options") {
        // "options", which shows the startup dialog, joins these commands with the dialog.
        return UsageError{"", "unknown command " + std::string(command)};
    }
    if (asksForHelp(rest)) {
        return HelpRequest{std::string(command)};
    }
    if (command == "set") {
        return parseSet(rest);
    }
    if (command == "get") {
        return parseGet(rest);
    }
    return parseWriteOptions(rest);
}

}  // namespace qm::tool
