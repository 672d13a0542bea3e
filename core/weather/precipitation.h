// Rain streaks, snowflakes and drops on the windshield. The scene decides from the weather at
// the eye whether rain or snow falls, sets the particle counts once a frame, hands over the
// wind with the frame and asks them to draw. The particles live in a box around the eye and are recycled:
// none is made or freed during a flight.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"

class StringList;
struct SCloudFrame;

// Fall speeds, ft/s.
extern double rainFallSpeed;  // -200
extern double snowFallSpeed;  // -10

struct SRainDrop {
    SVector position;  // feet from the eye
    SVector velocity;  // ft/s
};

struct SRainEffect {
    static constexpr int kMostDrops = 700;
    void clear();
    // Re-seeds the drops only when the count changes.
    void setDropCount(int n);
    // Wind at the eye, knots.
    void update(const SVector& wind, const SCloudFrame& frame);
    void draw();

    std::int32_t dropCount = 0;
    SRainDrop drops[kMostDrops] = {};
};

struct SSnowFlake {
    SVector velocity;  // ft/s
    SVector position;  // feet from the eye
    float size = 0.0f;  // feet
};

struct SSnowEffect {
    static constexpr int kMostFlakes = 1000;
    void clear();
    // Re-seeds the flakes only when the count changes.
    void setFlakeCount(int n);
    // Wind at the eye, knots.
    void update(const SVector& wind, const SCloudFrame& frame);
    void draw();

    SSnowFlake flakes[kMostFlakes] = {};
    std::int32_t flakeCount = 0;
    SPosition lastEye;
};

struct SWindshieldDrop {
    double x = 0.0, y = 0.0;  // screen pixels
    double unused = 0.0;
    std::int32_t life = 0;
    std::int32_t fadeStep = 0;
};

class CWindshieldEffects {
public:
    static constexpr int kMostDrops = 150;
    static constexpr std::int32_t kFullLife = 75;

    CWindshieldEffects();
    virtual ~CWindshieldEffects() = default;
    CWindshieldEffects(const CWindshieldEffects&) = default;
    CWindshieldEffects& operator=(const CWindshieldEffects&) = default;

    // Grows the drops toward n; they never shrink during a flight.
    void addDrops(int n);
    // Ages and moves the drops, then draws them over the frame, unless the cockpit camera
    // looks away from the windshield.
    virtual void draw(const SCloudFrame& frame);

    std::int32_t dropCount() const { return dropCount_; }
    const SWindshieldDrop& drop(int i) const { return drops_[i]; }

private:
    void update();
    void placeAtRandom(SWindshieldDrop& d) const;

    std::int32_t dropCount_ = 0;
    float cells_[16][2];  // u, v of each cell of the 4 x 4 drop atlas
    SWindshieldDrop drops_[kMostDrops];
};

extern SRainEffect gRainEffect;
extern SSnowEffect gSnowEffect;
extern CWindshieldEffects gWindshieldEffects;

// The plug-in interface's texture names: three rain names in fields of 64 characters, one
// snow name; each cut to the 15 characters a record holds. They are kept, not drawn: rain
// draws untextured streaks and snow its own "snoflaks.raw".
void setRainTextureNames(const char* names);
void setSnowTextureName(const char* name);
const char* rainTextureName(int which);  // 0..2
const char* snowTextureName();
// Back to "NDROP1.RAW"... and "SNOFLAKS.RAW".
void resetPrecipitationTextureNames();

// The art files the snow draws with, for the file-dependency collector.
void listSnowFiles(StringList& list);
