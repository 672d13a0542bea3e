// Test support for gauges that ask subsystems for values and play clicks: a subsystem of one
// value, a vehicle that offers its gauges' messages to its subsystems, and a sound engine that
// records what the gauges start (installed for the while, the previous engines put back).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "support/tag.h"

// Answers 'getd' for its group with its value (in the type asked) and takes 'setd', counting
// the questions and keeping every value set.
class CValueTestSubsystem : public CEventHandler {
public:
    explicit CValueTestSubsystem(const char* groupTag, double start = 0.0) : group(makeTag(groupTag)), value(start) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != group) return 0;
        if (id == kMessageGetData) {
            ++asked;
            message.replyDouble(this, value);
            return 1;
        }
        if (id == kMessageSetData) {
            value = message.realValue();
            sent.push_back(value);
            message.setResponder(this);
            return 1;
        }
        return 0;
    }
    std::uint32_t group;
    double value;
    int asked = 0;
    std::vector<double> sent;
};

using CGaugeTestVehicle = COfferingVehicle;

// Records the sounds started at an object; a name equal to `playing` plays already.
class CGaugeSoundRecorder : public CFlightSoundEngine {
public:
    CGaugeSoundRecorder() : previous_(gSoundEngine), previousFlight_(gFlightSoundEngine) {
        gSoundEngine = this;
        gFlightSoundEngine = this;
    }
    ~CGaugeSoundRecorder() override {
        gSoundEngine = previous_;
        gFlightSoundEngine = previousFlight_;
    }
    CGaugeSoundRecorder(const CGaugeSoundRecorder&) = delete;
    CGaugeSoundRecorder& operator=(const CGaugeSoundRecorder&) = delete;

    bool isSoundFilePlaying(const char* name) override { return playing == name; }
    // Gauges play their clicks at their vehicle in the cockpit category, not positional.
    std::uint32_t playObjectSound(const char* name, CWorldObject* object, int category, int positional) override {
        started.push_back(name);
        EXPECT_NE(object, nullptr);
        EXPECT_EQ(category, 3);
        EXPECT_EQ(positional, 0);
        return 0;
    }
    std::string playing;
    std::vector<std::string> started;

private:
    CSoundEngine* previous_;
    CFlightSoundEngine* previousFlight_;
};
