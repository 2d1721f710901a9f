// Choosing the frontend and finding its module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/ScriptedFrontend.h"
#include "window/FrontendLoader.h"

namespace qm {
namespace {

// A display is chosen whenever there is one, the terminal only without a display, and with neither
// no frontend.
TEST(FrontendLoaderTest, ADisplayWinsThenTheTerminalThenNothing) {
    struct Case {
        bool hasDisplay;
        bool hasTerminal;
        FrontendKind kind;
    };
    const Case cases[] = {
        {true, true, FrontendKind::Graphical},
        {true, false, FrontendKind::Graphical},
        {false, true, FrontendKind::Terminal},
        {false, false, FrontendKind::None},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(chooseFrontendKind(FrontendEnvironment{test.hasDisplay, test.hasTerminal}),
                  test.kind)
            << "display " << test.hasDisplay << ", terminal " << test.hasTerminal;
    }
}

// This test program lives in bin/ of the build tree, like an installed program in P/bin.
TEST(FrontendLoaderTest, ModulesAreLookedForBesideTheModuleHoldingTheLayer) {
    // Two directories in this order: quellmark beside the layer's bin folder, then lib/quellmark
    // reached through bin/.. with the path left as it is.
    EXPECT_EQ(frontendDirectories(),
              (std::vector<std::string>{QM_BINARY_DIR "/bin/quellmark",
                                        QM_BINARY_DIR "/bin/../lib/quellmark"}));
}

TEST(FrontendLoaderTest, AnInstalledFrontendReplacesTheEnvironmentsChoiceUntilRemoved) {
    testing::ScriptedFrontend first;
    testing::ScriptedFrontend second;
    // useFrontend returns the frontend it replaces; that one is put back at the end, which also
    // returns first and so proves it was still active.
    Frontend* const original = useFrontend(&first);
    EXPECT_EQ(activeFrontend(), &first);
    {
        // The installation holds only for its scope; when it ends, the frontend that was active
        // before comes back.
        const testing::FrontendInstallation installed(second);
        EXPECT_EQ(activeFrontend(), &second);
    }
    EXPECT_EQ(activeFrontend(), &first);
    EXPECT_EQ(useFrontend(original), &first);
}

}  // namespace
}  // namespace qm
