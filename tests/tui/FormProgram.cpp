// Shows the test form through the window layer, as any program with a dialog does, and writes
// what came of it to standard output:
//
//   result: 713
//   values: name=Bob kind=Gamma first=0 second=1 remember=1
//   events: init | control 702 changed | ... | command 713
//
// Options for the tests that run it in a terminal:
//   --ignore-escape     the procedure ignores Escape
//   --greeting TEXT     a message box before the dialog appears
//   --pid-file PATH     writes the process id there first
//   --errors PATH       standard error goes there (and what the shell says about the end does not)
//   --on-check exit|abort   the Check button ends the process while the dialog is up
//   --count-interrupts  handles SIGINT itself, counting them ("interrupts: 1" at the end)
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/tui/FormDialog.h"
#include "window/ResourceRegistry.h"
#include "window/RunDialog.h"

namespace {

volatile std::sig_atomic_t interrupts = 0;

extern "C" void countInterrupt(int /*signal*/) {
    interrupts = interrupts + 1;
}

struct Options {
    bool ignoreEscape = false;
    std::string greeting;
    std::string pidFile;
    std::string errors;
    std::string onCheck;
    bool countInterrupts = false;
};

// The form's procedure, with the ways out of the process that the tests of the terminal's
// restoration need.
class ProgramProcedure final : public qm::DialogProcedure {
  public:
    explicit ProgramProcedure(const Options& options) : options_(options) {
        form.ignoreEscape = options.ignoreEscape;
    }

    qm::testing::FormProcedure form;

    void initialise(qm::Dialog& dialog) override {
        form.initialise(dialog);
        if (!options_.greeting.empty()) {
            dialog.showMessage("Welcome", options_.greeting);
        }
    }
    void controlNotified(qm::Dialog& dialog, qm::ControlId control,
                         qm::Notification what) override {
        form.controlNotified(dialog, control, what);
    }
    qm::CommandOutcome command(qm::Dialog& dialog, qm::CommandId command) override {
        if (command == qm::testing::FORM_CHECK && options_.onCheck == "exit") {
            std::exit(3);
        }
        if (command == qm::testing::FORM_CHECK && options_.onCheck == "abort") {
            std::abort();
        }
        return form.command(dialog, command);
    }

  private:
    const Options& options_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        const bool hasValue = index + 1 < argc;
        if (argument == "--ignore-escape") {
            options.ignoreEscape = true;
        } else if (argument == "--greeting" && hasValue) {
            options.greeting = argv[++index];
        } else if (argument == "--pid-file" && hasValue) {
            options.pidFile = argv[++index];
        } else if (argument == "--count-interrupts") {
            options.countInterrupts = true;
        } else if (argument == "--errors" && hasValue) {
            options.errors = argv[++index];
        } else if (argument == "--on-check" && hasValue) {
            options.onCheck = argv[++index];
        } else {
            (void)std::fprintf(stderr, "form-program: unknown argument %s\n", argument.c_str());
            return 2;
        }
    }
    if (!options.errors.empty() && std::freopen(options.errors.c_str(), "w", stderr) == nullptr) {
        return 2;
    }
    if (!options.pidFile.empty()) {
        std::ofstream(options.pidFile) << getpid() << "\n";
    }
    if (options.countInterrupts) {
        struct sigaction counting {};
        counting.sa_handler = countInterrupt;
        sigemptyset(&counting.sa_mask);
        sigaction(SIGINT, &counting, nullptr);
    }
    const qm::ModuleRef program = qm::registerModuleResources(qm::testing::FORM_RESOURCES);
    ProgramProcedure procedure(options);
    const std::uint32_t result = qm::runDialog(0, program, qm::testing::FORM, procedure);
    if (result == qm::DIALOG_ERROR) {
        std::printf("result: error\n");
    } else {
        std::printf("result: %u\n", result);
    }
    std::printf("values: %s\n", procedure.form.valuesAtLastCommand.c_str());
    std::string events;
    for (const std::string& event : procedure.form.events) {
        events += (events.empty() ? "" : " | ") + event;
    }
    std::printf("events: %s\n", events.c_str());
    if (options.countInterrupts) {
        std::printf("interrupts: %d\n", static_cast<int>(interrupts));
    }
    return 0;
}
