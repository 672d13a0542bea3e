// Test support for the flight instruments: a subsystem stand-in that keeps one value per data
// tag of its group, answers 'getd' with it and takes 'setd'; the vehicle as its gauges see it,
// offering every message to the stand-ins linked below it; and a gauge that records the lines
// of its help boxes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

class CFlightValueSource : public CEventHandler {
public:
    CFlightValueSource(const char* groupTag, double answer) : group(makeTag(groupTag)) { values[0] = answer; }
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (message.group != group) return 0;
        const std::int32_t dataTag = message.addressPart(kAddressDataTag);
        double& kept = values.count(dataTag) ? values[dataTag] : values[0];
        if (id == kMessageGetData) {
            ++gets;
            message.replyDouble(this, kept);
            return 1;
        }
        if (id == kMessageSetData) {
            kept = message.realValue();
            sets.push_back(kept);
            message.replyDouble(this, kept);
            return 1;
        }
        return 0;
    }
    // The value kept for a data tag (0: the answer to every other tag).
    double& valueFor(const char* dataTag) { return values[static_cast<std::int32_t>(makeTag(dataTag))]; }

    std::uint32_t group;
    std::map<std::int32_t, double> values;
    int gets = 0;
    std::vector<double> sets;
};

using CFlightTestVehicle = COfferingVehicle;

// Each help box as "line1|line2".
template <typename Gauge>
class CHelpLinesProbe : public Gauge {
public:
    int drawHelpBox(const char* line1, const char* line2, const char*, const char*, int) override {
        lines.push_back(std::string(line1 ? line1 : "") + "|" + (line2 ? line2 : ""));
        return 1;
    }
    std::vector<std::string> lines;
};
