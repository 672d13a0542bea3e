#include "core/subsystems/lights.h"

#include <gtest/gtest.h>

#include "core/object/eventmsg.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/tag.h"

namespace {

// Counts the change notices a subsystem publishes to it.
class LightChangeListener : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage&) override {
        if (id == makeTag("chan")) ++changes;
        return 0;
    }
    int changes = 0;
};

// A panel light's exchanges with its setting, in order: the level and the switch are read and
// set; a value set again unchanged publishes nothing.
TEST(LightSettingState, AnswersAndSetsItsLevelAndSwitch) {
    CLightSettingState setting;
    setting.setUnitId(makeTag("flod"));
    setting.prepareMessages();
    LightChangeListener listener;
    setting.addReceiver(&listener);
    const struct {
        const char* group;
        std::uint32_t id;
        const char* dataTag;
        double value;
        int handled;
        double answer;
        int changes;
    } steps[] = {
        {"flod", kMessageSetData, "levl", 0.3, 1, 0.3, 1}, {"flod", kMessageSetData, "levl", 0.3, 1, 0.3, 1},
        {"flod", kMessageGetData, "levl", 0.0, 1, 0.3, 1}, {"flod", kMessageSetData, "stat", 1.0, 1, 1.0, 2},
        {"flod", kMessageGetData, "stat", 0.0, 1, 1.0, 2}, {"othr", kMessageGetData, "levl", 0.0, 0, 0.0, 2},
    };
    for (const auto& s : steps) {
        EventMessage message = addressed(s.group, s.dataTag);
        if (std::string(s.dataTag) == "stat")
            message.setIntValue(static_cast<std::int32_t>(s.value));
        else
            message.setRealValue(s.value);
        EXPECT_EQ(setting.receiveMessage(s.id, message.group, message), s.handled) << s.dataTag;
        if (s.handled) {
            double answer = 0.0;
            message.getDoubleValue(answer);
            EXPECT_NEAR(answer, s.answer, 1e-6) << s.dataTag;
            EXPECT_EQ(message.responder, static_cast<CEventHandler*>(&setting));
        }
        EXPECT_EQ(listener.changes, s.changes) << s.dataTag;
    }
    EXPECT_FLOAT_EQ(setting.getLevel(), 0.3f);
    EXPECT_EQ(setting.isOn(), 1);
}

}  // namespace
