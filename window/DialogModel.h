// The state of one open dialog, and the rules that keep it consistent.
//
// The model is what the procedure changes through Dialog and what a frontend draws and feeds
// through DialogSession. It decides what a user action means (a push button raises its command,
// an automatic check box flips, Enter finds its button, nothing reaches a hidden or disabled
// control), so every frontend behaves alike and none needs logic of its own.
//
// Changes are gathered while the procedure handles an event and drawn once when it returns; a
// message box first draws what has changed so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/Dialog.h"
#include "window/DialogProcedure.h"
#include "window/DialogTemplate.h"
#include "window/DialogUnits.h"
#include "window/Frontend.h"

namespace qm {

class DialogModel final : public Dialog, public DialogSession {
  public:
    DialogModel(const DialogTemplate& dialogTemplate, const ScreenMetrics& metrics,
                DialogProcedure& procedure);
    DialogModel(const DialogModel&) = delete;
    DialogModel& operator=(const DialogModel&) = delete;
    ~DialogModel() override = default;

    // The window that draws the model from now on (nullptr: none).
    void attachView(DialogView* view) { view_ = view; }
    // Delivers the initialisation event, then gives the focus to the first tab stop that can take
    // it unless the procedure placed it.
    void initialise();
    std::uint32_t result() const { return result_; }

    // Dialog, for the procedure.
    DialogId dialogId() const override { return dialogTemplate_.id; }
    bool setText(ControlId id, std::string_view text) override;
    std::size_t queryText(ControlId id, char* buffer, std::size_t size) const override;
    std::string text(ControlId id) const override;
    bool setTextLimit(ControlId id, std::size_t limit) override;
    bool enable(ControlId id, bool enabled) override;
    bool isEnabled(ControlId id) const override;
    bool show(ControlId id, bool visible) override;
    bool isVisible(ControlId id) const override;
    bool setChecked(ControlId id, bool checked) override;
    bool isChecked(ControlId id) const override;
    bool insertItem(ControlId id, std::string_view text) override;
    std::size_t itemCount(ControlId id) const override;
    bool setFocus(ControlId id) override;
    ControlId focus() const override;
    void dismiss(std::uint32_t result) override;
    void showMessage(std::string_view title, std::string_view text) override;
    int screenWidth() const override { return metrics_.screenWidth; }
    int screenHeight() const override { return metrics_.screenHeight; }
    PixelRect windowRect() const noexcept override { return window_; }
    void moveWindow(int x, int y) override;

    // DialogSession, for the frontend.
    const DialogTemplate& dialogTemplate() const noexcept override { return dialogTemplate_; }
    const ControlState& controlState(std::size_t index) const noexcept override {
        return controls_[index];
    }
    std::optional<std::size_t> focusIndex() const noexcept override { return focus_; }
    const ScreenMetrics& metrics() const noexcept override { return metrics_; }
    bool isDismissed() const noexcept override { return dismissed_; }
    bool userEdits(std::size_t index, std::string_view text) noexcept override;
    bool userChooses(std::size_t index, std::size_t item) noexcept override;
    bool userClicks(std::size_t index) noexcept override;
    bool userFocuses(std::size_t index) noexcept override;
    void userCancels() noexcept override;
    void userPressesEnter() noexcept override;

  private:
    // Marks the model changed; drawn at once unless an event is being handled.
    void changed();
    void drawPendingChanges();
    // Handles one event, the procedure's part included, and draws its changes once afterwards.
    template <typename Event>
    void deliver(Event&& event);
    // The procedure's command handling, then the default processing when it passes it on.
    void runCommand(CommandId command);

    std::optional<std::size_t> indexOf(ControlId id) const;
    const ControlTemplate& controlTemplate(std::size_t index) const {
        return dialogTemplate_.controls[index];
    }
    bool hasStyle(std::size_t index, std::uint32_t style) const {
        return (controlTemplate(index).style & style) != 0;
    }
    bool takesText(std::size_t index) const;
    bool takesUserInput(std::size_t index) const;
    bool canTakeFocus(std::size_t index) const;
    void storeText(std::size_t index, std::string_view text);
    // After the focused control was hidden or disabled: the next control that can take the focus,
    // in tab order, gets it.
    void moveFocusIfLost();
    std::optional<std::size_t> firstFocusable(std::size_t start, bool tabStopsOnly) const;
    void checkRadioInGroup(std::size_t index);

    const DialogTemplate& dialogTemplate_;
    ScreenMetrics metrics_;
    DialogProcedure& procedure_;
    std::vector<ControlState> controls_;
    std::optional<std::size_t> focus_;
    PixelRect window_;
    DialogView* view_ = nullptr;
    int eventDepth_ = 0;
    bool pendingChanges_ = false;
    bool dismissed_ = false;
    std::uint32_t result_ = 0;
};

}  // namespace qm
