// Test support: glass displays as the panel gauges see them, subsystems that answer the
// gauge's 'getd' with themselves and record each draw: where their surface was placed and the
// brightness they had then.
#pragma once

#include <cstdint>
#include <vector>

#include "cockpit/gauges/glassdisplays.h"
#include "core/object/eventmsg.h"
#include "core/subsystems/dependent.h"
#include "engine/drawsurface.h"
#include "support/tag.h"

class CFakeGlassDisplay : public CDependent, public virtual IGlassDisplay {
public:
    struct SDraw {
        int x, y, width, height;
        float brightness;
        bool operator==(const SDraw&) const = default;
    };

    explicit CFakeGlassDisplay(const char* unit) : CDependent(makeTag(unit)) { setUnitId(makeTag(unit)); }

    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (id != kMessageGetData || message.group != unitId()) return 0;
        message.answerInt(this, 0);
        return 1;
    }
    CDrawSurface& drawingSurface() override { return surface; }
    void draw() override {
        draws.push_back({surface.originX, surface.originY, surface.width, surface.height, brightness});
    }
    void setBrightness(float value) override { brightness = value; }
    void brighter() override {}
    void dimmer() override {}
    int getBearing() override { return 0; }
    void setBearing(int) override {}
    int getCourse() override { return 0; }
    void setCourse(int) override {}

    CDrawSurface surface;
    float brightness = 1.0f;
    std::vector<SDraw> draws;
};

class CFakeCollinsPFD : public CFakeGlassDisplay, public ICollinsPFD {
public:
    CFakeCollinsPFD() : CFakeGlassDisplay("cpfd") {}
    void decisionHeightUp() override {}
    void decisionHeightDown() override {}
    std::int32_t decisionHeight() override { return 0; }
    int vSpeedIndex() override { return 0; }
    void nextVSpeed() override {}
    int isVSpeedOn() override { return 0; }
    void setVSpeedOn(int) override {}
    float vSpeed() override { return 0.0f; }
    void setVSpeed(float) override {}
    int speedMarkerOn() override { return 0; }
    void setSpeedMarkerOn(int) override {}
    float speedMarker() override { return 0.0f; }
    void setSpeedMarker(float) override {}
    void initSpeedMarker() override {}
};

class CFakeCollinsND : public CFakeGlassDisplay, public ICollinsND {
public:
    CFakeCollinsND() : CFakeGlassDisplay("cnvd") {}
    void cycleFormat() override {}
    void cycleFormatBack() override {}
    void setBearingSource(int) override {}
    int setCourseSource(int) override { return 0; }
    int bearingPointerOn() override { return 0; }
    void setBearingPointerOn(int) override {}
    std::int32_t& displayFormat() override { return fields_[0]; }
    std::int32_t& bearingSource() override { return fields_[1]; }
    std::int32_t& courseSource() override { return fields_[2]; }
    std::int32_t& weatherShown() override { return fields_[3]; }
    std::int32_t& navaidsShown() override { return fields_[4]; }

private:
    std::int32_t fields_[5] = {};
};
