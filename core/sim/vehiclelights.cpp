#include "core/sim/vehiclelights.h"

#include "support/tag.h"

int CVehicleLightManager::handleTag(const char* tagText, CStream&) {
    switch (makeTag(tagText)) {
        case makeTag("bgno"):
            ++depth_;
            return kHandled;
        case makeTag("endo"):
            if (--depth_ > 0) return kHandled;
            depth_ = 0;
            return kEndOfObject;
        default:
            return kNotHandled;
    }
}

CVehicleLightManager* CVehicleLightManager::clone() const { return new CVehicleLightManager(*this); }
