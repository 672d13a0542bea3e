#include "ui/windows/quickflight.h"

#include <gtest/gtest.h>

#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// The windows of the vehicle go before it is replaced; the others stay.
TEST(VehicleWindows, OnlyTheVehiclesWindowsClose) {
    ScopedDesktop screen{640, 480};
    for (const char* id : {"ckpt", "clst", "gpsw", "insR", "wdir", "ckpt"})
        (new CComponent)->addTo(nullptr, makeTag(id));
    closeVehicleWindows();
    int left = 0;
    for (CComponent* child : desktop->children()) {
        EXPECT_EQ(child->id, makeTag("wdir"));
        ++left;
    }
    EXPECT_EQ(left, 1);
    delete desktop->findById(makeTag("wdir"));
}

}  // namespace
