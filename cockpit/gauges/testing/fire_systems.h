// Test support: a fire system as the fire panels see it, answering the 'getd' of its group
// with itself; its state, engine fires and bottles are plain fields, and it records what the
// panels do to it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/object/eventmsg.h"
#include "core/subsystems/enginebound.h"
#include "support/tag.h"

class CFakeFireSystem : public CFireSystem {
public:
    explicit CFakeFireSystem(const char* groupTag) : group(makeTag(groupTag)) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData || message.group != group) return 0;
        message.replyInt(this, state);
        return 1;
    }
    std::int32_t fireState() const override { return state; }
    bool isFireOnEngine(std::int32_t n) const override { return n >= 1 && n <= 2 && fires[n - 1]; }
    std::int32_t isBottleAvailable(std::int32_t n) const override { return n >= 1 && n <= 2 ? bottles[n - 1] : 0; }
    void extinguish(std::int32_t n) override { discharges.push_back(n); }
    std::int32_t isQuiet() const override { return quiet; }
    void setQuiet(std::int32_t on) override { quiet = on; }
    void setFireBell(std::int32_t on) override { bell = on; }
    std::int32_t getEngineNumber() const override { return ownEngine; }

    std::uint32_t group;
    std::int32_t state = 0;
    bool fires[2] = {};
    std::int32_t bottles[2] = {1, 1};
    std::int32_t quiet = 0, bell = 1;
    std::int32_t ownEngine = 1;
    std::vector<std::int32_t> discharges;
};
