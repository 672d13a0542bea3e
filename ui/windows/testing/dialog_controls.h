// Test support for the dialogs: their controls read and pressed by id, and the selected point's
// weather held as a test sets it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/weather/objweather.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/notices.h"
#include "ui/windows/environment.h"

namespace dialogtesting {

inline std::string childText(CContainer& window, const char* id) {
    char buffer[256] = {};
    const char* t = window.getChildText(makeTag(id), buffer, sizeof buffer);
    return t ? t : "";
}

inline bool childEnabled(CComponent& window, const char* id) {
    CComponent* child = window.findById(makeTag(id));
    return child && child->isEnabled();
}

// The control acts as a click on it would.
inline void press(CComponent& window, const char* id) {
    CComponent* control = window.findById(makeTag(id));
    ASSERT_NE(control, nullptr) << id;
    control->notice(control, kNoticeAction, 0);
}

// The weather the selected point's record reports until its parts fall due again (an apply
// marks them due).
inline CWeatherStatus& heldSelectedWeather() {
    CObjectWeatherData& record = *getWeatherStatus();
    for (SWeatherUpdateSlot& slot : record.updateSlots) slot.due = false;
    return record.status;
}

}  // namespace dialogtesting
