// How the qsetup tool reads its command line, before anything is loaded or opened.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "tools/CommandLine.h"

namespace qm::tool {
namespace {

// Copies the list into a vector so that tests can pass arguments inline. The result is the Request
// variant that the tests inspect with get_if.
Request parse(std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> list(arguments);
    return parseCommandLine(list);
}

// The command is the one the error is reported for, empty when the first argument named none. The
// message must match the parser's wording exactly.
struct UsageCase {
    std::vector<std::string_view> arguments;
    std::string command;
    std::string message;
};

// Options given before a command count as an unknown command. set needs a profile and then whole
// triples, at least one. get needs exactly three arguments. Option names must match exactly, so
// "--profiles=p" is unknown. write-options does not accept --locked-directory. With nothing given,
// --profile is reported before --target. A repeated option, and an option with no value at the
// end, are refused. --mode takes one digit, and the error quotes the value, even an empty one.
TEST(CommandLine, RefusesWhatCannotBeRun) {
    const UsageCase cases[] = {
        {{}, "", "no command given"},
        {{"frobnicate"}, "", "unknown command frobnicate"},
        {{"--profile", "p.ini"}, "", "unknown command --profile"},
        {{"set"}, "set", "expects PROFILE followed by SECTION KEY VALUE, once or more"},
        {{"set", "p.ini"}, "set", "expects PROFILE followed by SECTION KEY VALUE, once or more"},
        {{"set", "p.ini", "Ups", "PortName"},
         "set",
         "expects PROFILE followed by SECTION KEY VALUE, once or more"},
        {{"set", "p.ini", "Ups", "PortName", "COM1", "Ups"},
         "set",
         "expects PROFILE followed by SECTION KEY VALUE, once or more"},
        {{"get", "p.ini", "Ups"}, "get", "expects PROFILE SECTION KEY"},
        {{"get", "p.ini", "Ups", "PortName", "extra"}, "get", "expects PROFILE SECTION KEY"},
        {{"write-options"}, "write-options", "--profile is required"},
        {{"write-options", "--profile", "p.ini"}, "write-options", "--target is required"},
        {{"write-options", "--target", "/opt/ups"}, "write-options", "--profile is required"},
        {{"write-options", "--profile"}, "write-options", "--profile needs a value"},
        {{"write-options", "--profile", "a", "--profile", "b", "--target", "t"},
         "write-options",
         "--profile given twice"},
        {{"write-options", "--profile", "p", "--target", "t", "--mode", "1"},
         "write-options",
         "unknown option --mode"},
        {{"write-options", "--profile", "p", "--target", "t", "stray"},
         "write-options",
         "unexpected argument stray"},
        {{"write-options", "--profiles=p", "--target", "t"},
         "write-options",
         "unknown option --profiles=p"},
        {{"write-options", "--profile", "p", "--target", "t", "--locked-directory"},
         "write-options",
         "unknown option --locked-directory"},
        {{"options", "--profile", "p", "--target", "t"}, "options", "--source is required"},
        {{"options", "--source", "s", "--target", "t"}, "options", "--profile is required"},
        {{"options", "--profile", "p", "--source", "s"}, "options", "--target is required"},
        {{"options", "--profile", "p", "--target", "t", "--source", "s", "--mode", "12"},
         "options",
         "--mode expects one digit, 0 to 9, not 12"},
        {{"options", "--profile", "p", "--target", "t", "--source", "s", "--mode="},
         "options",
         "--mode expects one digit, 0 to 9, not "},
        {{"options", "--profile", "p", "--target", "t", "--source", "s", "--mode", "x"},
         "options",
         "--mode expects one digit, 0 to 9, not x"},
        {{"options", "--profile", "p", "--target", "t", "--source", "s", "--locked-directory",
          "--locked-directory"},
         "options",
         "--locked-directory given twice"},
        {{"options", "--profile", "p", "--target", "t", "--source", "s", "--locked-directory=1"},
         "options",
         "unknown option --locked-directory=1"},
        {{"options", "--profile", "p", "--target", "t", "--source"},
         "options",
         "--source needs a value"},
    };
    // get_if yields null unless the variant holds a UsageError; the ASSERT stops before the
    // pointer is used.
    for (const UsageCase& c : cases) {
        const Request request = parseCommandLine(c.arguments);
        const auto* error = std::get_if<UsageError>(&request);
        ASSERT_NE(error, nullptr) << c.message;
        EXPECT_EQ(error->command, c.command);
        EXPECT_EQ(error->message, c.message);
    }
}

// The command is empty for help on the tool itself.
struct HelpCase {
    std::vector<std::string_view> arguments;
    std::string command;
};

// --help, -h or help alone asks about the tool. "help CMD" asks about CMD. --help or -h directly
// after a command asks about that command, even when other options follow, as with write-options.
TEST(CommandLine, FindsHelpForTheToolAndForEachCommand) {
    const HelpCase cases[] = {
        {{"--help"}, ""},
        {{"-h"}, ""},
        {{"help"}, ""},
        {{"help", "get"}, "get"},
        {{"set", "--help"}, "set"},
        {{"get", "-h"}, "get"},
        {{"write-options", "--help"}, "write-options"},
        {{"write-options", "--help", "--profile", "p"}, "write-options"},
        {{"options", "--help"}, "options"},
        {{"help", "options"}, "options"},
    };
    for (const HelpCase& c : cases) {
        const Request request = parseCommandLine(c.arguments);
        const auto* help = std::get_if<HelpRequest>(&request);
        ASSERT_NE(help, nullptr) << c.command;
        EXPECT_EQ(help->command, c.command);
    }
}

// After the profile, arguments are taken three at a time, in order. "-5" and "--help" in a value's
// place are kept as values, not read as options.
TEST(CommandLine, SetTakesTriplesInOrderAndValuesThatLookLikeOptions) {
    const Request request =
        parse({"set", "p.ini", "LineFail", "NotifyDelay", "-5", "Ups", "PortName", "--help"});
    const auto* set = std::get_if<SetRequest>(&request);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->profile, "p.ini");
    ASSERT_EQ(set->triples.size(), 2U);
    EXPECT_EQ(set->triples[0], (std::array<std::string, 3>{"LineFail", "NotifyDelay", "-5"}));
    EXPECT_EQ(set->triples[1], (std::array<std::string, 3>{"Ups", "PortName", "--help"}));
}

// Section and key keep their inner spaces.
TEST(CommandLine, GetTakesProfileSectionAndKey) {
    const Request request = parse({"get", "p.ini", "Line Condition", "Alarm Delay"});
    const auto* get = std::get_if<GetRequest>(&request);
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->profile, "p.ini");
    EXPECT_EQ(get->section, "Line Condition");
    EXPECT_EQ(get->key, "Alarm Delay");
}

// The expected request lists profile, target directory and standalone value, the three fields
// compared below.
struct WriteOptionsCase {
    std::vector<std::string_view> arguments;
    WriteOptionsRequest expected;
};

// Options are accepted as "--name value" or "--name=value", in any order. --standalone is optional
// and empty by default. Empty values and values starting with '-' or containing '=' are taken as
// they are.
TEST(CommandLine, WriteOptionsTakesNamedOptionsInEitherForm) {
    const WriteOptionsCase cases[] = {
        {{"write-options", "--profile", "p.ini", "--target", "/opt/ups"},
         {"p.ini", "/opt/ups", ""}},
        {{"write-options", "--target=/opt/ups", "--standalone=Yes", "--profile=p.ini"},
         {"p.ini", "/opt/ups", "Yes"}},
        {{"write-options", "--standalone", "", "--profile", "p.ini", "--target", "a=b"},
         {"p.ini", "a=b", ""}},
        {{"write-options", "--profile=", "--target", "-dir"}, {"", "-dir", ""}},
    };
    for (const WriteOptionsCase& c : cases) {
        const Request request = parseCommandLine(c.arguments);
        const auto* writeOptions = std::get_if<WriteOptionsRequest>(&request);
        ASSERT_NE(writeOptions, nullptr);
        EXPECT_EQ(writeOptions->profile, c.expected.profile);
        EXPECT_EQ(writeOptions->targetDirectory, c.expected.targetDirectory);
        EXPECT_EQ(writeOptions->standaloneValue, c.expected.standaloneValue);
    }
}

struct OptionsCase {
    std::vector<std::string_view> arguments;
    OptionsRequest expected;
};

// Builds the expected request with a fixed profile, target and source, so each case states only
// the mode, the locked flag and the standalone value.
OptionsRequest optionsRequest(std::string mode, bool locked, std::string standalone) {
    OptionsRequest request;
    request.profile = "p.ini";
    request.targetDirectory = "/opt/ups";
    request.sourceDirectory = "/media/cdrom";
    request.mode = std::move(mode);
    request.lockedDirectory = locked;
    request.standaloneValue = std::move(standalone);
    return request;
}

// When --mode is absent, the mode is "1". The mode stays a string. --locked-directory takes no
// value and only sets the flag.
TEST(CommandLine, OptionsTakesNamedOptionsAFlagAndModeOneByDefault) {
    const OptionsCase cases[] = {
        {{"options", "--profile", "p.ini", "--target", "/opt/ups", "--source", "/media/cdrom"},
         optionsRequest("1", false, "")},
        {{"options", "--locked-directory", "--source=/media/cdrom", "--mode=0", "--target",
          "/opt/ups", "--standalone", "No", "--profile", "p.ini"},
         optionsRequest("0", true, "No")},
        {{"options", "--mode", "9", "--profile", "p.ini", "--target", "/opt/ups", "--source",
          "/media/cdrom"},
         optionsRequest("9", false, "")},
    };
    for (const OptionsCase& c : cases) {
        const Request request = parseCommandLine(c.arguments);
        const auto* options = std::get_if<OptionsRequest>(&request);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->profile, c.expected.profile);
        EXPECT_EQ(options->targetDirectory, c.expected.targetDirectory);
        EXPECT_EQ(options->sourceDirectory, c.expected.sourceDirectory);
        EXPECT_EQ(options->mode, c.expected.mode);
        EXPECT_EQ(options->lockedDirectory, c.expected.lockedDirectory);
        EXPECT_EQ(options->standaloneValue, c.expected.standaloneValue);
    }
}

}  // namespace
}  // namespace qm::tool
