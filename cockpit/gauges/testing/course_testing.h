// Test support for the course instruments (CDI, HSI, ADF): a vehicle with a radio manager that
// offers its gauges' messages to stand-in subsystems, radios listed by that manager, a course
// subsystem that keeps every course it is set to, and places around the vehicle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/math/position.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/subsystems/navigationgage.h"
#include "support/tag.h"

// 47 N, 8 E at 3,000 ft: where the course tests fly.
inline SPosition courseOrigin() { return makePosition(47.0 * 3600, 8.0 * 3600, 3000.0); }

// `east` and `north` feet from the origin, on the ground.
inline SPosition courseOffset(double east, double north) {
    SPosition p = addVector(courseOrigin(), SVector{east, 0.0, north});
    p.altitude = 0.0;
    return p;
}

// The course subsystem of a unit id, keeping the course after every 'setd' it answers.
class CCourseStore : public CNavigationGage {
public:
    explicit CCourseStore(const char* unitIdTag, std::int32_t start = 0) {
        setUnitId(makeTag(unitIdTag));
        setObsHeading(start);
    }
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        const int answered = CNavigationGage::receiveMessage(id, group, message);
        if (answered == 1 && id == kMessageSetData) courses.push_back(obsHeading());
        return answered;
    }
    std::vector<std::int32_t> courses;
};

// Answers 'getd' of its group with an integer it holds (a navigation-source selector, a
// heading marker) and keeps what 'setd' gives it.
class CIntegerStore : public CEventHandler {
public:
    CIntegerStore(const char* groupTag, std::int32_t start) : group(makeTag(groupTag)), value(start) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != group) return 0;
        if (id == kMessageSetData) {
            value = message.intValue();
            sent.push_back(value);
        } else if (id != kMessageGetData) {
            return 0;
        }
        message.replyInt(this, value);
        return 1;
    }
    std::uint32_t group;
    std::int32_t value;
    std::vector<std::int32_t> sent;
};

// The vehicle at the origin, with a radio manager listing the radios the test adds (owned by
// the fixture, gone before the vehicle).
class CourseInstrumentWorld {
public:
    CourseInstrumentWorld() {
        ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle& v) -> CVehiclePart* {
            return tag == makeTag("rdmn") ? makeRadioManagerPart(tag, v) : nullptr;
        });
        readPanelObject(vehicle, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<endo>\n");
        vehicle.setPosition(courseOrigin());
    }
    ~CourseInstrumentWorld() { radios_.clear(); }

    // A powered radio of that unit number, listed by the vehicle's manager.
    template <class T>
    T& addRadio(std::int32_t unitNumber = 1) {
        auto radio = std::make_unique<T>();
        readPanelObject(*radio, "<bgno>\n<uNum>\n" + std::to_string(unitNumber) + "\n<endo>\n");
        radio->setActive(1);
        T& kept = *radio;
        radioManagerOf(&vehicle)->addRadio(radio.get());
        radios_.push_back(std::move(radio));
        return kept;
    }

    ScopedCockpitWorld world;
    CGaugeTestVehicle vehicle;

private:
    std::vector<std::unique_ptr<CRadio>> radios_;
};
