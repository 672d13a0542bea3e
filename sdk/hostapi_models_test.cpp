/*
 * Checks the camera, model part, font and frame buffer entries, mostly on their refusing paths: an
 * unknown tag, an object without a model, a serial that names nothing. Each test builds an object
 * reference or record by hand and calls the entry through the host table. The font test swaps a
 * toolkit font pointer for a local buffer and restores it halfway.
 */
#include <gtest/gtest.h>

#include "core/models/camera.h"
#include "core/sim/modelobject.h"
#include "engine/framebuffer.h"
#include "sdk/testing/hostapi_testing.h"
#include "support/tag.h"
#include "ui/toolkit/uifonts.h"

namespace {

class ModelEntries : public HostApiSituationTest {
protected:
    // Builds the reference a plug-in would hold: the object's serial in the pointer field, not an
    // address, with the world object tag beside it.
    SDLLObjectRef refOf(const CWorldObject* object) const {
        return SDLLObjectRef{static_cast<std::int32_t>(object->serial()), static_cast<std::int32_t>(makeTag("wobj")), 0};
    }
};

TEST_F(ModelEntries, AnUnknownCameraTagAddsNothingAndTheProgramGoesOn) {
    auto* model = new CModelObject;
    situation->addObject(model);
    const SDLLObjectRef ref = refOf(model);
    // The load has to be completed first, since the test needs the camera manager to exist before
    // it can count cameras.
    EXPECT_EQ(entry<ZylCompleteObjectLoadFn>(kHostCompleteObjectLoad)(&ref), 1);
    ASSERT_NE(model->getCameraManager(), nullptr);
    const std::uint32_t before = model->getCameraManager()->getCameraCount();
    const auto unknown = static_cast<std::int32_t>(makeTag("zzzq"));
    EXPECT_EQ(entry<ZylAddObjectCameraFn>(kHostAddObjectCamera)(&ref, unknown, nullptr), 0);
    EXPECT_EQ(model->getCameraManager()->getCameraCount(), before);
    EXPECT_EQ(entry<ZylObjectHasCameraFn>(kHostObjectHasCamera)(&ref, unknown), 0);
    // A serial that no object carries must answer 0, not crash.
    const SDLLObjectRef nobody{424242, 0, 0};
    EXPECT_EQ(entry<ZylObjectHasCameraFn>(kHostObjectHasCamera)(&nobody, unknown), 0);
    EXPECT_EQ(entry<ZylAddObjectCameraFn>(kHostAddObjectCamera)(&nobody, unknown, nullptr), 0);
}

TEST_F(ModelEntries, PartsNeedAKeyframeModelManager) {
    auto* model = new CModelObject;  // no model loaded: no manager at all
    situation->addObject(model);
    const SDLLObjectRef ref = refOf(model);
    // The key of 1.7 is out of range, but the entry stops at the missing manager before it would
    // clamp it.
    EXPECT_EQ(entry<ZylSetObjectPartFn>(kHostSetObjectPart)(&ref, "door", 1.0f, 1.7f), 0);
    EXPECT_EQ(entry<ZylSetObjectPartFrameFn>(kHostSetObjectPartFrame)(&ref, "door", 3), 0);
    const SDLLObjectRef nobody{424242, 0, 0};
    EXPECT_EQ(entry<ZylSetObjectPartFn>(kHostSetObjectPart)(&nobody, "door", 1.0f, 0.5f), 0);
}

TEST_F(ModelEntries, FreeFontLetsGoOfALoadedFontAndKeepsABuiltInOne) {
    // The global is put back before the second half, where the loaded font must not match any
    // toolkit font.
    CBitFont* const savedMo12 = uiFontMo12;
    alignas(16) static char builtIn[64];  // stands for the toolkit's font; only its address counts
    uiFontMo12 = reinterpret_cast<CBitFont*>(builtIn);
    // The file name plays no part in the decision; the record is kept because its address equals
    // that of uiFontMo12.
    SFont mono{"FTMONO12.RAW", builtIn};
    entry<ZylFreeFontFn>(kHostFreeFont)(&mono);
    EXPECT_EQ(mono.font, builtIn);
    uiFontMo12 = savedMo12;

    static char loaded[64];  // the plug-in manager's list keeps it
    SFont record{"MYFONT.RAW", loaded};
    entry<ZylFreeFontFn>(kHostFreeFont)(&record);
    EXPECT_EQ(record.font, nullptr);
    entry<ZylFreeFontFn>(kHostFreeFont)(&record);  // twice: nothing
    EXPECT_EQ(record.font, nullptr);
    entry<ZylFreeFontFn>(kHostFreeFont)(nullptr);
}

TEST_F(ModelEntries, FrameBufferInfoStartsWithTheRowTableAndEndsInZero) {
    std::intptr_t rows = 0;
    std::int32_t values[10];
    // The fill value of -7 makes an output that was never written stand out, above all the last
    // one, which must be 0.
    for (std::int32_t& v : values) v = -7;
    // The row table address has its own pointer-sized variable. The ten 32-bit values follow in
    // order: width, height, depth, loss and shift for the three colours, and the closing zero.
    entry<ZylGetFrameBufferInfoFn>(kHostGetFrameBufferInfo)(&rows, &values[0], &values[1], &values[2], &values[3],
                                                             &values[4], &values[5], &values[6], &values[7],
                                                             &values[8], &values[9]);
    EXPECT_EQ(rows, reinterpret_cast<std::intptr_t>(&rowTable[0]));
    EXPECT_EQ(values[2], bitsPerPixel);
    EXPECT_EQ(values[9], 0);
}

}  // namespace
