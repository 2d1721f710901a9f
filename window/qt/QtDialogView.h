// A dialog of the window layer drawn with Qt Widgets.
//
// The view owns one QDialog with one widget per control of the template, placed from the
// template's dialog units. It keeps no state of its own: refresh() copies the model into the
// widgets, and every user action is passed to the session, which decides what it means. Check
// boxes and radio buttons therefore never change their own check state here: the model does that
// for automatic ones and the procedure for the others, and the next refresh shows the result.
//
// Widgets are named for tests and accessibility tools: "dialog-<id>" for the window and
// "control-<id>" for each control with an id.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "window/Frontend.h"

class QDialog;
class QWidget;
class QWindow;

namespace qm {

class QtDialogWindow;

class QtDialogView final : public DialogView {
  public:
    QtDialogView(DialogSession& session, std::uintptr_t ownerWindow);
    QtDialogView(const QtDialogView&) = delete;
    QtDialogView& operator=(const QtDialogView&) = delete;
    ~QtDialogView() override;

    void refresh() noexcept override;
    void showMessage(std::string_view title, std::string_view text) noexcept override;
    bool runUntilDismissed() noexcept override;
    void destroy() noexcept override;

  private:
    void buildControls();
    void placeWindow();
    void placeControl(std::size_t index);
    void refreshControl(std::size_t index);
    void refreshFocus();
    void connectControl(std::size_t index);
    void focusMovedTo(QWidget* widget);

    DialogSession& session_;
    QtDialogWindow* window_ = nullptr;
    QWindow* owner_ = nullptr;
    std::vector<QWidget*> widgets_;
    // Set while the model is copied into the widgets: the signals that this raises are the
    // program's own changes, not the user's.
    bool refreshing_ = false;
    bool running_ = false;
};

}  // namespace qm
