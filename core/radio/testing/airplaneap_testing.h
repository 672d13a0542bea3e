// Test support for the autopilot: a module of any class tag that takes that class's channels
// and writes its target to each of them, a registry of such modules for the 'aapt' family,
// and a vehicle that keeps a chosen simulation step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/flight/airvehicle.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/radio/airplaneap.h"
#include "core/radio/autopilotpanel.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

// Each update writes `target` into every channel of its mask and counts one more into the
// integrator, so a test sees which modules ran, in which order, and which were reset.
class CTestApModule : public CAirplaneAp {
public:
    explicit CTestApModule(const char* tagText, std::int32_t simplifiedMarker = 0) : CAirplaneAp(tagText) {
        channels = airplaneApChannels(classTag);
        simplified = simplifiedMarker;
    }
    void update() override {
        using namespace apchannel;
        const struct {
            std::int32_t bit;
            double* out;
        } links[] = {{kRudder, rudderOut},
                     {kAileron, aileronOut},
                     {kElevator, elevatorOut},
                     {kThrottle, throttleOut},
                     {kFlaps, flapOut},
                     {kBrakes, brakeOut},
                     {kRudderTrim, rudderTrimOut},
                     {kAileronTrim, aileronTrimOut},
                     {kElevatorTrim, elevatorTrimOut}};
        for (const auto& link : links)
            if ((channels & link.bit) && link.out) *link.out = target;
        if (velocityStepOut) velocityStepOut->x = target;
        if (attitudeStepOut) attitudeStepOut->y = target;
        integrator += 1.0;
        ++updates;
        if (scope) {
            scopeClear();
            for (int i = 0; i < scopePairs; ++i) scopeAdd(target + i, 10.0);
            scopeDraw();
        }
    }
    double pitchCommand() const override { return (channels & apchannel::kElevator) ? target : 0.0; }
    double bankCommand() const override { return (channels & apchannel::kAileron) ? target : 0.0; }
    CAirplaneAp* clone() const override {
        auto* copy = new CTestApModule("    ");
        copy->assign(*this);
        return copy;
    }
    void assign(const CAirplaneAp& other) override {
        assignBase(other);
        if (const auto* same = dynamic_cast<const CTestApModule*>(&other)) {
            updates = same->updates;
            scopePairs = same->scopePairs;
        }
    }

    int updates = 0;
    int scopePairs = 0;
};

template <char A, char B, char C, char D>
CStreamableObject* newTestApModule() {
    const char text[5] = {A, B, C, D, 0};
    return new CTestApModule(text, A == 'z' ? 1 : 0);
}

// While alive, the registry knows the given 'aapt' creators and nothing else.
class ScopedApRegistry {
public:
    struct SRow {
        const char* tag;
        InstanceCreator creator;
    };
    explicit ScopedApRegistry(std::initializer_list<SRow> rows) : previous_(gZylInstance) {
        for (const SRow& row : rows) registry_.registerClass(category::aapt, makeTag(row.tag), row.creator);
        gZylInstance = &registry_;
    }
    ~ScopedApRegistry() { gZylInstance = previous_; }
    ScopedApRegistry(const ScopedApRegistry&) = delete;
    ScopedApRegistry& operator=(const ScopedApRegistry&) = delete;

private:
    CZylInstance registry_;
    CZylInstance* previous_;
};

// For the life of the program, the registry knows a test module under each tag an autopilot
// panel engages (the panel fuzz targets' registry).
inline void installPanelTestModules() {
    static ScopedApRegistry registry{
        {"ahdg", &newTestApModule<'a', 'h', 'd', 'g'>}, {"ayaw", &newTestApModule<'a', 'y', 'a', 'w'>},
        {"apit", &newTestApModule<'a', 'p', 'i', 't'>}, {"aalt", &newTestApModule<'a', 'a', 'l', 't'>},
        {"avrh", &newTestApModule<'a', 'v', 'r', 'h'>}, {"aspd", &newTestApModule<'a', 's', 'p', 'd'>},
        {"pspd", &newTestApModule<'p', 's', 'p', 'd'>}, {"abrk", &newTestApModule<'a', 'b', 'r', 'k'>}};
}

// Presses each of the panel's data tags through 'setd' on the 'AXIS' group, as a head would.
template <std::size_t N>
void pressPanelTags(CAutopilotPanel& panel, const char* const (&tags)[N]) {
    for (const char* tag : tags) {
        EventMessage m;
        m.group = makeTag("AXIS");
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
        m.setIntValue(1);
        panel.receiveMessage(kMessageSetData, m.group, m);
    }
}

// An air vehicle whose simulation step and dynamic pressure a test sets.
class CTestApVehicle : public CAirVehicle {
public:
    void setStep(double seconds) { subStep_ = seconds; }
    void setDynamicPressure(double q) { dynamicPressure_ = q; }
};
