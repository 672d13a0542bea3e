// A flock of up to 32 birds flying around a wandering centre near its home: each bird steers
// towards the flock's centre, with its mean velocity and away from close neighbours, stays in
// a box around the centre and a band above the ground, lands when it touches the ground and
// takes off after a rest. Only a flock within two nautical miles of the camera moves.
#pragma once

#include <cstdint>

#include "core/math/matrix.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/sim/modelobject.h"

class C3DModel;
class CBirdGroup;

struct SBird {
    SPosition position;
    SVector launch;
    SVector velocity;  // ft/s, east, up, north
    double pitch = 0.0, heading = 0.0, bank = 0.0;
    SMatrix3x3 orientation;
    float speed = 0.0f;
    float height = 0.0f;  // above the ground
    float ground = 0.0f;  // elevation under the bird
    float separation = 0.0f;
    std::int32_t flapDirection = 1;
    std::int32_t landed = 0;
    float rest = 0.0f;  // s
    CBirdGroup* group = nullptr;
    C3DModel* mesh = nullptr;
    float flapFrame = 0.0f;
};

class CBirdGroup : public CModelObject {
public:
    static constexpr int kMaxBirds = 32;
    // Two nautical miles.
    static constexpr double kActiveRange = 12152.0;
    static constexpr double kCohesion = 0.3;
    static constexpr double kAlignment = 0.1;
    static constexpr double kSeparation = 0.3;
    static constexpr double kSpeedLimit = 12.0;
    static constexpr double kSteering = 20.0;
    static constexpr double kBoxHalfSize = 100.0;

    CBirdGroup();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void drawDetail() override;
    double getRadius() override { return travelRadius_; }
    // The flock moves its centre every frame it wanders: the still objects' index and the
    // packed places read it where it is instead of being taken again each frame.
    bool movesBySimulation() const override { return true; }
    void simulate() override;
    void Prepare() override;
    bool isVisible() override;
    void getBoundingBox(SVector& low, SVector& high) override;

    // One frame of the given length (simulate takes the situation's).
    void simulateFor(double seconds);

    int birdCount() const { return count_; }
    const SBird& bird(int i) const { return birds_[i]; }
    SBird& bird(int i) { return birds_[i]; }
    std::int32_t roamingState() const { return roaming_; }
    float travelRadius() const { return travelRadius_; }
    float minimumAltitude() const { return minimumAltitude_; }
    float maximumAltitude() const { return maximumAltitude_; }
    const SPosition& home() const { return home_; }
    const SPosition& roamCentre() const { return roamCentre_; }
    const SVector& meanVelocity() const { return meanVelocity_; }
    // The frames of the bird model's mesh (1 without one).
    int meshFrames() const;

private:
    void resetBird(SBird& bird);
    void wander(double seconds);
    void updateBird(int index, double seconds);

    std::int32_t count_ = 8;
    std::int32_t roaming_ = 0;
    float roamingTimer_ = 0.0f;
    float wanderTimer_ = 0.0f;
    float travelRadius_ = 500.0f;
    float minimumAltitude_ = 0.0f;
    float maximumAltitude_ = 800.0f;
    SPosition home_;
    SPosition roamCentre_;
    SVector meanVelocity_;
    SBird birds_[kMaxBirds];
    // Each bird's offset from the roam centre at the start of the frame, feet; the flocking
    // rules compare these instead of redoing the spherical subtraction for every pair.
    SVector offsets_[kMaxBirds];
};
