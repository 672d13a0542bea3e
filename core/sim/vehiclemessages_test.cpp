// What a vehicle does with a message it is offered: its subsystems answer it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "support/tag.h"

namespace {

// Subsystems that answer what is addressed to 'flod' and note every message they see.
class SubsystemsStandIn : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        seen.push_back(id);
        if (message.group != makeTag("flod")) return 0;
        message.replyFloat(this, 0.75f);
        return 1;
    }
    std::vector<std::uint32_t> seen;
};

class SystemsStandInPart : public CVehiclePart {
public:
    CEventHandler* eventHandler() override { return &subsystems; }
    SubsystemsStandIn subsystems;
};

CVehiclePart* makeSystemsStandIn(std::uint32_t tag, CVehicle&) {
    return tag == makeTag("elec") ? new SystemsStandInPart : nullptr;
}

// A panel light or a gauge asks through the vehicle, which it has as its receiver.
TEST(VehicleMessages, TheSubsystemsAnswerWhatTheVehicleIsAsked) {
    ScopedVehiclePartMaker maker(makeSystemsStandIn);
    const struct {
        bool systems;
        const char* id;
        const char* group;
        int answered;
        std::size_t seen;
    } cases[] = {
        {true, "getd", "flod", 1, 1},
        {true, "setd", "batt", 0, 1},
        {true, "aCam", "cock", 0, 0},  // the camera's, never handed back to the systems
        {false, "getd", "flod", 0, 0},
    };
    for (const auto& c : cases) {
        CVehicle vehicle("plan");
        SystemsStandInPart* part = nullptr;
        if (c.systems) {
            std::string text = "elec\n<bgno>\n<endo>\n";
            CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
            vehicle.handleTag("elec", in);
            part = dynamic_cast<SystemsStandInPart*>(vehicle.systems());
            ASSERT_NE(part, nullptr);
        }
        CEventHandler asker;
        asker.addReceiver(&vehicle);
        EventMessage message(&asker);
        message.send(makeTag(c.id), makeTag(c.group), 0);
        EXPECT_EQ(message.result, c.answered) << c.id << " " << c.group;
        EXPECT_EQ(message.responder != nullptr, c.answered == 1) << c.id << " " << c.group;
        if (part) {
            EXPECT_EQ(part->subsystems.seen.size(), c.seen) << c.id << " " << c.group;
        }
    }
}

}  // namespace
