/*
 * Finds the template in the module's registry, asks the active frontend to measure the screen,
 * builds a DialogModel over the template, metrics and procedure, and has the frontend make a view
 * of it. Each of these steps returns DIALOG_ERROR as soon as it fails, before anything is shown.
 */
#include "window/RunDialog.h"

#include "window/DialogModel.h"
#include "window/FrontendLoader.h"

namespace qm {

namespace {

// Gives the view back to its frontend however the run ends.
class ViewHolder {
  public:
    explicit ViewHolder(DialogView* view) : view_(view) {}
    ViewHolder(const ViewHolder&) = delete;
    ViewHolder& operator=(const ViewHolder&) = delete;
    ~ViewHolder() {
        if (view_ != nullptr) {
            view_->destroy();
        }
    }

  private:
    DialogView* view_;
};

}  // namespace

std::uint32_t runDialog(std::uintptr_t ownerWindow, ModuleRef module, DialogId id,
                        DialogProcedure& procedure) {
    const DialogTemplate* dialogTemplate = findDialogTemplate(module, id);
    if (dialogTemplate == nullptr) {
        return DIALOG_ERROR;
    }
    Frontend* frontend = activeFrontend();
    if (frontend == nullptr) {
        return DIALOG_ERROR;
    }
    ScreenMetrics metrics;
    if (!frontend->measureScreen(metrics)) {
        return DIALOG_ERROR;
    }
    DialogModel model(*dialogTemplate, metrics, procedure);
    DialogView* view = frontend->createView(model, ownerWindow);
    if (view == nullptr) {
        return DIALOG_ERROR;
    }
    // Declared after the model, so the view is destroyed before the model it shows on every return
    // below, including a failed run.
    const ViewHolder holder(view);
    model.attachView(view);
    model.initialise();
    // A procedure that dismisses during initialise skips the modal run.
    if (!model.isDismissed() && !view->runUntilDismissed()) {
        return DIALOG_ERROR;
    }
    return model.result();
}

}  // namespace qm
