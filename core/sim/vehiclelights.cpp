#include "core/sim/vehiclelights.h"

#include <cstring>

#include "support/tag.h"

void CVehicleLight::setId(const char* id) {
    std::memset(id_, 0, sizeof id_);
    if (id) std::strncpy(id_, id, 4);
}

CVehicleLightManager::CVehicleLightManager(const CVehicleLightManager& other)
    : CStreamableObject(other), vehicle_(other.vehicle_) {
    for (const auto& light : other.lights_) lights_.emplace_back(light->clone());
}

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

void CVehicleLightManager::addLight(const char* id, CVehicleLight* light) {
    if (!light) return;
    light->setId(id);
    lights_.emplace_back(light);
}

CVehicleLight* CVehicleLightManager::findLight(const char* id) const {
    if (!id) return nullptr;
    for (const auto& light : lights_)
        if (std::strncmp(light->id(), id, 4) == 0) return light.get();
    return nullptr;
}
