// A frontend without any window, for tests of dialog procedures.
//
// Install it for the length of a test and give it a script; each dialog that the code under test
// runs is then opened by the layer as usual (template lookup, initialisation, default focus), and
// the script plays the user while the dialog is open:
//
//     qm::testing::ScriptedFrontend frontend;
//     const qm::testing::FrontendInstallation installed(frontend);
//     frontend.setScript([](qm::testing::ScriptedDialog& dialog) {
//         EXPECT_EQ(dialog.text(270), "5");
//         dialog.type(270, "-1");
//         dialog.click(268);
//         EXPECT_EQ(dialog.lastMessage().text, "NotifyDelay must be a NUMBER between 0 and
//         32767."); dialog.click(269);
//     });
//     EXPECT_EQ(codeThatRunsTheDialog(), 0);
//
// The script acts through the same user actions as a real frontend, so whatever a user cannot do
// (type into a disabled field, click a hidden button) is refused here too: the action returns
// false. A script that ends with the dialog still open is a test failure, and the run reports
// that the dialog could not be created.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "window/Frontend.h"
#include "window/FrontendLoader.h"

namespace qm::testing {

struct ShownMessage {
    DialogId dialog = 0;
    std::string title;
    std::string text;
    // The control that had the focus while the box was shown.
    ControlId focus = CONTROL_ID_NONE;
};

class ScriptedDialog {
  public:
    ScriptedDialog(DialogSession& session, std::vector<ShownMessage>& messages)
        : session_(session), messages_(messages) {}

    DialogId dialogId() const { return session_.dialogTemplate().id; }
    std::string title() const { return std::string(session_.dialogTemplate().title); }
    std::string text(ControlId id) const;
    bool isEnabled(ControlId id) const;
    bool isVisible(ControlId id) const;
    bool isChecked(ControlId id) const;
    std::vector<std::string> items(ControlId id) const;
    std::size_t textLimit(ControlId id) const;
    ControlId focus() const;
    PixelRect windowRect() const { return session_.windowRect(); }
    bool isDismissed() const { return session_.isDismissed(); }
    // Message boxes shown by this process since the frontend was made, oldest first.
    const std::vector<ShownMessage>& messages() const { return messages_; }
    // The newest message box; an empty one (and a test failure) when none was shown.
    ShownMessage lastMessage() const;

    // Replaces the field's whole text, as selecting all and typing would; characters past the
    // text limit are lost, as they are at the keyboard.
    bool type(ControlId id, std::string_view text);
    // Chooses the list item with exactly this text; false when the list has none.
    bool choose(ControlId id, std::string_view item);
    bool chooseIndex(ControlId id, std::size_t item);
    bool click(ControlId id);
    bool moveFocusTo(ControlId id);
    void pressEscape() { session_.userCancels(); }
    void pressEnter() { session_.userPressesEnter(); }

  private:
    // The first control with the id; a test failure when the template has none.
    std::size_t indexOf(ControlId id) const;

    DialogSession& session_;
    std::vector<ShownMessage>& messages_;
};

using DialogScript = std::function<void(ScriptedDialog&)>;

class ScriptedFrontend final : public Frontend {
  public:
    // 8 by 16 pixel characters make one dialog unit 2 by 2 pixels.
    static constexpr ScreenMetrics DEFAULT_METRICS{1024, 768, 8, 16};

    explicit ScriptedFrontend(ScreenMetrics metrics = DEFAULT_METRICS) : metrics_(metrics) {}

    // The user's part for every dialog shown from now on.
    void setScript(DialogScript script) { script_ = std::move(script); }
    // Pretends there is no display: the layer then cannot create dialogs.
    void setAvailable(bool available) { available_ = available; }

    int dialogsShown() const { return dialogsShown_; }
    // How often the model asked to be drawn, over all dialogs.
    int refreshCount() const { return refreshCount_; }
    const std::vector<ShownMessage>& messages() const { return messages_; }

    bool measureScreen(ScreenMetrics& metrics) noexcept override;
    DialogView* createView(DialogSession& session, std::uintptr_t ownerWindow) noexcept override;

  private:
    class View;

    ScreenMetrics metrics_;
    DialogScript script_;
    bool available_ = true;
    int dialogsShown_ = 0;
    int refreshCount_ = 0;
    std::vector<ShownMessage> messages_;
};

// Makes the layer use `frontend` while the object lives.
class FrontendInstallation {
  public:
    explicit FrontendInstallation(Frontend& frontend) : previous_(useFrontend(&frontend)) {}
    FrontendInstallation(const FrontendInstallation&) = delete;
    FrontendInstallation& operator=(const FrontendInstallation&) = delete;
    ~FrontendInstallation() { useFrontend(previous_); }

  private:
    Frontend* previous_;
};

}  // namespace qm::testing
