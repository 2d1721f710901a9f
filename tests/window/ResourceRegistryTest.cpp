// Registering module resources and finding them again by module name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/window/SamplerDialog.h"
#include "tests/window/ScriptedFrontend.h"
#include "window/ResourceRegistry.h"
#include "window/RunDialog.h"

namespace qm {
namespace {

using testing::RecordingProcedure;
using testing::SAMPLER;
using testing::SAMPLER_RESOURCES;

class ResourceRegistryTest : public ::testing::Test {
  protected:
    // registerModuleResources returns the ref of the module that holds the table. Calling it again
    // with the same table gives the same ref, as RegisteringTwiceKeepsOneRegistration checks, so
    // repeating this before every test is harmless.
    void SetUp() override { program_ = registerModuleResources(SAMPLER_RESOURCES); }

    // The other module, loaded by its full path from a folder the loader does not search.
    static const ModuleResources* loadOtherModule() {
        // RTLD_NOW resolves every symbol at once, so a broken library fails here with dlerror's
        // message. The handle is never closed, so the module stays loaded for the name lookups
        // that follow.
        void* handle = dlopen(QM_TEST_OTHER_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            ADD_FAILURE() << dlerror();
            return nullptr;
        }
        using Entry = const ModuleResources* (*)();
        // A missing entry symbol returns nullptr without ADD_FAILURE, and the caller's ASSERT_NE
        // then reports it.
        auto entry = reinterpret_cast<Entry>(dlsym(handle, "qm_test_other_resources"));
        return entry == nullptr ? nullptr : entry();
    }

    ModuleRef program_;
};

TEST_F(ResourceRegistryTest, TheProgramsResourcesAreFoundUnderTheProgram) {
    ASSERT_TRUE(program_.isValid());
    // The empty name stands for the program itself.
    EXPECT_EQ(program_, findModule(""));
    const DialogTemplate* found = findDialogTemplate(findModule(""), SAMPLER);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->title, "Sampler");
    // 901 is a control id of the sampler, not a dialog id, so no template is found.
    EXPECT_EQ(findDialogTemplate(program_, 901), nullptr);
}

TEST_F(ResourceRegistryTest, RegisteringTwiceKeepsOneRegistration) {
    EXPECT_EQ(registerModuleResources(SAMPLER_RESOURCES), program_);
    // The lookup still yields the element of SAMPLER_DIALOGS itself, by address, so the second
    // call left the first registration in place.
    EXPECT_EQ(findDialogTemplate(program_, SAMPLER), &testing::SAMPLER_DIALOGS[0]);
}

TEST_F(ResourceRegistryTest, EachModuleFindsOnlyItsOwnResources) {
    const ModuleResources* other = loadOtherModule();
    ASSERT_NE(other, nullptr);
    const ModuleRef otherModule = registerModuleResources(*other);
    ASSERT_TRUE(otherModule.isValid());
    EXPECT_NE(otherModule, program_);

    // Known by the name it was loaded with, by its path and by its file name.
    EXPECT_EQ(findModule(QM_TEST_OTHER_MODULE), otherModule);
    // The bare file name matches as well as the full path.
    EXPECT_EQ(findModule("libqm-window-test-resources.so"), otherModule);

    EXPECT_NE(findDialogTemplate(otherModule, 920), nullptr);
    // 920 is held only by the other module and SAMPLER only by the program, and each lookup stays
    // within the module it is given.
    EXPECT_EQ(findDialogTemplate(otherModule, SAMPLER), nullptr);
    EXPECT_EQ(findDialogTemplate(program_, 920), nullptr);

    char buffer[64];
    // Both modules hold a string 950 with different texts. The count returned is the length
    // without the terminator: 24 and 19.
    EXPECT_EQ(loadString(otherModule, 950, buffer, sizeof buffer), 24U);
    EXPECT_STREQ(buffer, "Held by the other module");
    EXPECT_EQ(loadString(program_, 950, buffer, sizeof buffer), 19U);
    EXPECT_STREQ(buffer, "Held by the program");
}

TEST_F(ResourceRegistryTest, ModulesNotInTheProcessAreNotFound) {
    EXPECT_FALSE(findModule("libqm-no-such-module.so").isValid());
    EXPECT_FALSE(findModule("/nonexistent/libqsetup.so").isValid());
    // Present on disk but never loaded: nothing is loaded by looking.
    EXPECT_FALSE(findModule(QM_TEST_UNLOADED_MODULE).isValid());
    // With RTLD_NOLOAD, dlopen returns a handle only for a library already loaded, so null here
    // shows that findModule loaded nothing while searching.
    EXPECT_EQ(dlopen(QM_TEST_UNLOADED_MODULE, RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST_F(ResourceRegistryTest, ModulesFoundByAddressAndByNameAgree) {
    const ModuleRef c = findModule("libc.so.6");
    ASSERT_TRUE(c.isValid());
    // RTLD_NOLOAD takes a reference on the libc already loaded, and the dlclose below gives that
    // reference back.
    void* handle = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // getpid's address lies in libc's image, so the lookup by address must agree with the lookup
    // by name.
    EXPECT_EQ(moduleContaining(dlsym(handle, "getpid")), c);
    dlclose(handle);
    EXPECT_EQ(moduleContaining(&SAMPLER_RESOURCES), program_);
}

// A dialog cannot be created from a module that does not hold its template, whatever the
// program itself holds; the procedure then never runs and nothing is shown.
TEST_F(ResourceRegistryTest, DialogsOfModulesWithoutTheTemplateCannotBeCreated) {
    testing::ScriptedFrontend frontend;
    const testing::FrontendInstallation installed(frontend);
    // Escape dismisses the one dialog that should open, and the last runDialog reports that as
    // COMMAND_CANCEL.
    frontend.setScript([](testing::ScriptedDialog& dialog) { dialog.pressEscape(); });

    struct Case {
        const char* what;
        ModuleRef module;
        DialogId dialog;
    };
    const Case cases[] = {
        {"module not loaded", findModule("libqm-no-such-module.so"), SAMPLER},
        {"loaded module without resources", findModule("libc.so.6"), SAMPLER},
        {"program without that dialog", program_, 777},
    };
    for (const Case& test : cases) {
        RecordingProcedure procedure;
        // Each failing case returns before the procedure is called, so not even "init" is
        // recorded.
        EXPECT_EQ(runDialog(0, test.module, test.dialog, procedure), DIALOG_ERROR) << test.what;
        EXPECT_TRUE(procedure.events.empty()) << test.what;
    }
    // dialogsShown counts every runUntilDismissed, so zero means no case reached the frontend.
    EXPECT_EQ(frontend.dialogsShown(), 0);

    RecordingProcedure procedure;
    // The program's own SAMPLER template opens, which shows that the failures above come from the
    // module or the id and not from the frontend.
    EXPECT_EQ(runDialog(0, program_, SAMPLER, procedure), COMMAND_CANCEL);
    EXPECT_EQ(frontend.dialogsShown(), 1);
}

TEST_F(ResourceRegistryTest, LoadStringCopiesIntoTheBufferItIsGiven) {
    struct Case {
        StringId id;
        std::size_t size;
        std::size_t length;
        const char* text;
    };
    // Each case gives an id, a buffer size, the expected return and the expected text. At most
    // size - 1 characters are copied and then a terminator: 951 into 26 keeps 25 of its 46
    // characters, 950 into 1 leaves only the terminator, and the unknown id 999 gives an empty
    // string.
    const Case cases[] = {
        {950, 64, 19, "Held by the program"},
        {950, 20, 19, "Held by the program"},
        {950, 19, 18, "Held by the progra"},
        {951, 26, 25, "A string that runs past t"},
        {950, 1, 0, ""},
        {999, 26, 0, ""},
    };
    for (const Case& test : cases) {
        char buffer[80];
        // Filling with 'x' shows any byte written past test.size at buffer[test.size].
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(loadString(program_, test.id, buffer, test.size), test.length)
            << test.id << " into " << test.size;
        EXPECT_STREQ(buffer, test.text) << test.id << " into " << test.size;
        EXPECT_EQ(buffer[test.size], 'x') << "written past the buffer of " << test.size;
    }
    char untouched = 'x';
    // A size of zero writes nothing, not even a terminator.
    EXPECT_EQ(loadString(program_, 950, &untouched, 0), 0U);
    EXPECT_EQ(untouched, 'x');
    char buffer[8] = "xxxxxxx";
    // With an invalid ModuleRef the buffer still gets a terminator and reads as an empty string.
    EXPECT_EQ(loadString(ModuleRef(), 950, buffer, sizeof buffer), 0U);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace qm
