/*
 * Turns the arguments after the program name into one Request. parseCommandLine picks the command
 * and answers help requests before any command parsing. It then hands the remaining arguments to
 * one parser per command. set and get take fixed positional arguments. options and write-options
 * describe their options as tables of NamedOption and FlagOption entries that point at local
 * optionals and flags; parseNamedOptions fills these before the request is built from them. Every
 * failure becomes a UsageError carrying the command name, or an empty one before a command is
 * known.
 */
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
    // Three arguments per triple follow the profile, so 4, 7 and 10 arguments are accepted. With
    // 5, (5 - 1) % 3 = 1 and it fails; with 1 there is no triple at all.
    if (arguments.size() < 4 || (arguments.size() - 1) % 3 != 0) {
        return UsageError{"set", "expects PROFILE followed by SECTION KEY VALUE, once or more"};
    }
    SetRequest request{std::string(arguments[0]), {}};
    // With 7 arguments i takes 1 and 4, reading triples at 1-3 and 4-6; the size check keeps i + 2
    // within range.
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
    // Points at the caller's optional; an engaged optional is what marks the option as already
    // given.
    std::optional<std::string>* value;
    bool required;
};

// One "--name" option without a value.
struct FlagOption {
    std::string_view name;
    // Points at the caller's flag, which must start false, since true is taken to mean the flag
    // was already given.
    bool* set;
};

// Reads named options and flags in any order, each at most once, and checks that the required
// ones were given. Empty when the arguments are right.
std::optional<UsageError> parseNamedOptions(const std::string& command,
                                            std::span<const std::string_view> arguments,
                                            std::span<const NamedOption> options,
                                            std::span<const FlagOption> flags = {}) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The part before the first '=', or the whole argument when there is none: "--target=/opt"
        // gives "--target", and "--target" stays as it is.
        const std::string_view name = argument.substr(0, argument.find('='));
        const FlagOption* flag = nullptr;
        for (const FlagOption& candidate : flags) {
            // Flags are compared against the whole argument, so "--locked-directory=x" is no flag.
            // It is then looked up as a named option, where it is unknown.
            if (candidate.name == argument) {
                flag = &candidate;
            }
        }
        if (flag != nullptr) {
            if (*flag->set) {
                return UsageError{command, std::string(argument) + " given twice"};
            }
            *flag->set = true;
            continue;
        }
        const NamedOption* option = nullptr;
        for (const NamedOption& candidate : options) {
            if (candidate.name == name) {
                option = &candidate;
            }
        }
        // Anything in neither table is refused, positional words included; a leading dash decides
        // whether it is called an unknown option or an unexpected argument.
        if (option == nullptr) {
            return UsageError{command, argument.starts_with("-")
                                           ? "unknown option " + std::string(argument)
                                           : "unexpected argument " + std::string(argument)};
        }
        if (option->value->has_value()) {
            return UsageError{command, std::string(name) + " given twice"};
        }
        // A name shorter than the argument means an '=' was present, and the value is everything
        // after it, possibly empty. Otherwise the next argument is consumed as the value even if
        // it starts with a dash, so "--target --profile" sets the target to "--profile".
        if (name.size() < argument.size()) {
            *option->value = std::string(argument.substr(name.size() + 1));
        } else if (i + 1 < arguments.size()) {
            *option->value = std::string(arguments[++i]);
        } else {
            return UsageError{command, std::string(name) + " needs a value"};
        }
    }
    // Required options are checked only after every argument was read, so a duplicate, unknown or
    // valueless argument is reported first.
    for (const NamedOption& option : options) {
        if (option.required && !option.value->has_value()) {
            return UsageError{command, std::string(option.name) + " is required"};
        }
    }
    return std::nullopt;
}

Request parseWriteOptions(std::span<const std::string_view> arguments) {
    std::optional<std::string> profile;
    std::optional<std::string> targetDirectory;
    std::optional<std::string> standaloneValue;
    const std::array<NamedOption, 3> options = {{
        {"--profile", &profile, true},
        {"--target", &targetDirectory, true},
        {"--standalone", &standaloneValue, false},
    }};
    if (auto error = parseNamedOptions("write-options", arguments, options)) {
        return *error;
    }
    // The dereferences rely on parseNamedOptions having rejected a missing --profile or --target;
    // an absent --standalone becomes an empty text.
    return WriteOptionsRequest{*profile, *targetDirectory, standaloneValue.value_or("")};
}

bool isModeDigit(std::string_view mode) {
    // "7" passes; "", "12" and "a" fail.
    return mode.size() == 1 && mode[0] >= '0' && mode[0] <= '9';
}

Request parseOptions(std::span<const std::string_view> arguments) {
    std::optional<std::string> profile;
    std::optional<std::string> targetDirectory;
    std::optional<std::string> sourceDirectory;
    std::optional<std::string> mode;
    std::optional<std::string> standaloneValue;
    bool lockedDirectory = false;
    const std::array<NamedOption, 5> options = {{
        {"--profile", &profile, true},
        {"--target", &targetDirectory, true},
        {"--source", &sourceDirectory, true},
        {"--mode", &mode, false},
        {"--standalone", &standaloneValue, false},
    }};
    const std::array<FlagOption, 1> flags = {{{"--locked-directory", &lockedDirectory}}};
    if (auto error = parseNamedOptions("options", arguments, options, flags)) {
        return *error;
    }
    // request.mode keeps the OptionsRequest default when --mode is absent.
    OptionsRequest request;
    request.profile = *profile;
    request.targetDirectory = *targetDirectory;
    request.sourceDirectory = *sourceDirectory;
    if (mode) {
        // The library reads only the first character; anything but one digit is a mistake.
        if (!isModeDigit(*mode)) {
            return UsageError{"options", "--mode expects one digit, 0 to 9, not " + *mode};
        }
        request.mode = *mode;
    }
    request.lockedDirectory = lockedDirectory;
    request.standaloneValue = standaloneValue.value_or("");
    return request;
}

}  // namespace

Request parseCommandLine(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        return UsageError{"", "no command given"};
    }
    const std::string_view command = arguments.front();
    const auto rest = arguments.subspan(1);
    // "qsetup help set" and "qsetup --help set" both ask for help on set. The word after help is
    // not checked here, so "help foo" yields a HelpRequest for foo and the name is refused when
    // help is shown.
    if (isHelpOption(command) || command == "help") {
        return HelpRequest{rest.empty() ? std::string() : std::string(rest.front())};
    }
    // Unknown commands are refused before looking for --help, so "qsetup foo --help" is a usage
    // error rather than help.
    if (command != "set" && command != "get" && command != "write-options" &&
        command != "options") {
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
    if (command == "options") {
        return parseOptions(rest);
    }
    // write-options is the only command left after the checks above.
    return parseWriteOptions(rest);
}

}  // namespace qm::tool
