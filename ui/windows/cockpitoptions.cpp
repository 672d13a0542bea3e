/*
 * Copies the settings into the dialog's children when it is built and back again when the
 * confirming button reports an action. Both directions walk the same table, which pairs a child's
 * tag with a setting.
 */
#include "ui/windows/cockpitoptions.h"

#include "support/tag.h"
#include "ui/toolkit/notices.h"

namespace {

struct SOption {
    const char* id;
    // Member pointer that picks one int pointer out of values_; an option whose pointer is null is
    // neither shown nor stored.
    int* SCockpitOptionValues::*value;
};

constexpr SOption kOptions[] = {
    {"gaug", &SCockpitOptionValues::gaugeDetail},
    {"scrl", &SCockpitOptionValues::mouseScrollingEnabled},
    {"strt", &SCockpitOptionValues::autoStretchMainWindow},
    {"full", &SCockpitOptionValues::forceFullWidthMainWindow},
};

}  // namespace

CUICockpit::CUICockpit(const SCockpitOptionValues& values) : CDialog("cockpit.win"), values_(values) {
    for (const SOption& option : kOptions)
        if (int* setting = values_.*option.value) setChildValue(makeTag(option.id), *setting);
}

int CUICockpit::eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) {
    // Read before the dialog ends: ending it may delete it.
    if (event == kNoticeAction && source && source != this && isOrContains(source) && source->id == makeTag("butn"))
        for (const SOption& option : kOptions)
            if (int* setting = values_.*option.value) *setting = getChildValue(makeTag(option.id));
    return CDialog::eventNotice(source, event, data);
}
