// A shared module with resources of its own, to show that the registry tells modules apart.
#include "window/DialogTemplate.h"

namespace {

constexpr qm::ControlTemplate OTHER_CONTROLS[] = {
    {101, qm::ControlClass::StaticText, "Other module", {5, 5, 60, 8}, qm::ControlStyle::VISIBLE},
};

constexpr qm::DialogTemplate OTHER_DIALOGS[] = {
    {920, "Other", {0, 0, 80, 20}, qm::FrameStyle::BORDER, OTHER_CONTROLS},
};

constexpr qm::StringResource OTHER_STRINGS[] = {
    {950, "Held by the other module"},
};

const qm::ModuleResources OTHER_RESOURCES{OTHER_DIALOGS, OTHER_STRINGS};

}  // namespace

extern "C" __attribute__((visibility("default"))) const qm::ModuleResources*
qm_test_other_resources() {
    return &OTHER_RESOURCES;
}
