/*
 * Checks which class createSoundSet makes for a code, a number of engines and a kind of vehicle,
 * and that a registered maker is used. The sets are compared by dynamic type and owned by a
 * unique_ptr.
 */
#include "core/vehsfx/createsfx.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "core/vehsfx/pistonsfx.h"
#include "core/vehsfx/testing/sfx_testing.h"
#include "platform/testing/stream_capture.h"

namespace {

TEST(CreateSoundSet, CodeChoosesTheSetTheEnginesFit) {
    CRecordingSfxSound sound;
    CScriptedSfxEngine one, two;
    struct Case {
        const char* code;
        int engines;  // -1: no engine manager
        bool airplane;
        const std::type_info* set;  // null: none
    };
    const Case cases[] = {
        {"psen", 1, true, &typeid(CSingleEnginePlaneSfx)},
        {"pden", 2, true, &typeid(CDualEnginePlaneSfx)},
        {"pden", 1, true, &typeid(CSingleEnginePlaneSfx)},  // a twin's code on a single
        {"psen", 0, true, &typeid(CPlaneSfx)},
        {"zzzz", 2, true, &typeid(CDualEnginePlaneSfx)},
        {"zzzz", -1, true, nullptr},
        {"psen", -1, false, &typeid(CVehicleSfx)},
    };
    const ScopedStreamCapture said;  // a code that does not fit is said, once in the program's run
    for (const Case& c : cases) {
        CScriptedSfxVehicle vehicle;
        vehicle.airplane = c.airplane;
        vehicle.air = c.airplane;
        vehicle.noEngineManager = c.engines < 0;
        if (c.engines >= 1) vehicle.engines.push_back(&one);
        if (c.engines >= 2) vehicle.engines.push_back(&two);
        std::unique_ptr<CVehicleSfx> set(createSoundSet(makeTag(c.code), vehicle));
        if (!c.set) {
            EXPECT_EQ(set, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(set, nullptr) << c.code << " " << c.engines;
        // typeid on a reference to a polymorphic object gives the type that was really made.
        const CVehicleSfx& made = *set;
        EXPECT_EQ(typeid(made), *c.set) << c.code << " " << c.engines;
    }
}

TEST(CreateSoundSet, RegisteredMakersServeTheirCodes) {
    CScriptedSfxEngine one;
    CScriptedSfxVehicle vehicle;
    vehicle.engines = {&one};
    // One engine alone would give CSingleEnginePlaneSfx, so a CPlaneSfx can only come from this
    // maker.
    setSoundSetMaker(makeTag("pstp"), [](CSfxVehicle& v) -> CVehicleSfx* { return new CPlaneSfx(v); });
    std::unique_ptr<CVehicleSfx> set(createSoundSet(makeTag("pstp"), vehicle));
    // Removed before the checks, because the map lasts for the whole process and a failed ASSERT
    // would leave the maker in it.
    setSoundSetMaker(makeTag("pstp"), nullptr);
    ASSERT_NE(set, nullptr);
    const CVehicleSfx& made = *set;
    EXPECT_EQ(typeid(made), typeid(CPlaneSfx));
}

}  // namespace
