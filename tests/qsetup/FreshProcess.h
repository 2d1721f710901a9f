// Runs a scenario against libqsetup.so in a child process that loads the library anew, so that
// every scenario starts from the module state of a freshly loaded library, as the installer's
// process does.
#pragma once

#include <qsetup.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace qm::test {

// The entry points as dlsym finds them.
struct SetupExports {
    decltype(&::WRITEOPTIONS) writeOptions;
    decltype(&::RUNOPTIONSDLG) runOptionsDialog;
    decltype(&::END) end;
    decltype(&::SET) set;
    decltype(&::INIT) init;
};

// What a scenario returns: the results of the entry points it called, in order.
using Results = std::vector<std::int32_t>;
using Scenario = std::function<Results(const SetupExports&)>;

// Forks, loads the built library in the child with dlopen and runs the scenario there; the
// child's results come back through a pipe. Fails the calling test when the child cannot load
// the library, dies, or (in a sanitizer build) leaks memory.
Results runInFreshProcess(const Scenario& scenario);

}  // namespace qm::test
