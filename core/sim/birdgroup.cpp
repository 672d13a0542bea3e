/*
 * Moves and draws a flock around a centre that wanders near its home. Prepare takes the placed
 * position as the home, sets the roam centre 100 ft above it and scatters the birds. Each frame
 * simulateFor lets wander settle the centre, then takes the mean velocity and the birds' offsets,
 * and then runs updateBird, which relies on all of these. drawDetail places the birds relative to
 * position_, which wander puts on the ground. isVisible also gates the simulation, so a flock far
 * from the camera freezes.
 */
#include "core/sim/birdgroup.h"

#include <algorithm>
#include <cmath>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/models/multipartmodel.h"
#include "core/models/simplepart.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "engine/mini3d.h"
#include "platform/random.h"
#include "support/tag.h"

namespace {

constexpr double kBirdPi = 3.14159265358979323846;

// A draw of the generator modulo 32767 over 32767: 0 up to just under 1 (the top draw wraps to 0).
double birdRandom() { return static_cast<double>(platform::nextRandom() % 32767) / 32767.0; }

// Pitch (positive nose down), heading (from north through east) and bank of a velocity.
void birdAnglesFromVelocity(SBird& bird) {
    const SVector& v = bird.velocity;
    const double horizontal = std::sqrt(v.x * v.x + v.z * v.z);
    // A zero velocity keeps the old pitch and heading, and a purely vertical one keeps the
    // heading, which it can't define. Velocity (10, 10, 0) gives a pitch of -45 degrees, nose up,
    // and a heading of 90 degrees, east.
    if (horizontal > 0.0 || v.y != 0.0) {
        bird.pitch = wrapPi(-std::atan2(v.y, horizontal));
        if (horizontal > 0.0) bird.heading = wrapPi(std::atan2(v.x, v.z));
    }
    bird.bank = 0.0;
    bird.orientation.setFromAngles(SVector(bird.pitch, bird.heading, bird.bank));
}

// The situation's listener comes first and the camera object is the fallback. With neither, the
// result is false and the flock counts as not visible, so it doesn't move.
bool birdCameraPosition(SPosition& out) {
    if (situation) {
        copyPosition(out, situation->getListenerPosition());
        return true;
    }
    if (!gCameraObject) return false;
    copyPosition(out, gCameraObject->position());
    return true;
}

}  // namespace

CBirdGroup::CBirdGroup() {
    name_ = "Birds";
    gestalt_ |= gestalt::simulated;
    gestalt_ &= ~(gestalt::proximity | gestalt::castsShadow);
}

int CBirdGroup::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("numb"):
            stream.readInt(count_);
            // The records hold 32 birds; a larger flock is cut to them.
            if (count_ > kMaxBirds) count_ = kMaxBirds;
            // Both cuts matter because count_ bounds the loops over birds_ and offsets_.
            if (count_ < 0) count_ = 0;
            return kHandled;
        case makeTag("minA"):
            stream.readFloat(minimumAltitude_);
            return kHandled;
        case makeTag("maxA"):
            stream.readFloat(maximumAltitude_);
            return kHandled;
        case makeTag("radi"):
            stream.readFloat(travelRadius_);
            return kHandled;
        case makeTag("roam"):
            // The tag carries no value. It starts the state at 2, from which simulateFor swaps
            // between 2 and 1; state 0 stays 0.
            roaming_ = 2;
            return kHandled;
        default:
            return CModelObject::handleTag(tagText, stream);
    }
}

void CBirdGroup::writeBody(CStream& stream) {
    CModelObject::writeBody(stream);
    stream.writeTag("numb", "---- num birds ----");
    stream.writeInt(count_);
    stream.writeTag("minA", "---- min altitude ----");
    stream.writeFloat(minimumAltitude_);
    stream.writeTag("maxA", "---- max altitude ----");
    stream.writeFloat(maximumAltitude_);
    stream.writeTag("radi", "---- travel radius ----");
    stream.writeFloat(travelRadius_);
    stream.writeTag("roam", "---- roaming ----");
}

// Asking the first bird is enough, since Prepare gives all of them the same mesh. The result is at
// least 1, so the frame limits worked out from it don't go negative.
int CBirdGroup::meshFrames() const {
    const SBird& first = birds_[0];
    if (!first.mesh || first.mesh->partCount() < 1) return 1;
    auto* part = dynamic_cast<CSimpleModelPart*>(first.mesh->part(0));
    return part && part->model.frameCount > 0 ? part->model.frameCount : 1;
}

void CBirdGroup::Prepare() {
    CModelObject::Prepare();
    if (!dayManager_) loadModel("bird.smf", makeTag("comp"), 0, -1);
    // Stays null when there is no manager or its model is of another kind; the birds then still
    // fly, but drawDetail skips them.
    C3DModel* mesh = nullptr;
    if (CModelManager* manager = activeModelManager())
        if (auto* model = dynamic_cast<CZyl3DModel*>(manager->getCurrentModel())) mesh = model->parts();
    copyPosition(home_, position_);
    copyPosition(roamCentre_, position_);
    roamCentre_.altitude += 100.0;
    for (int i = 0; i < count_; ++i) {
        birds_[i].group = this;
        birds_[i].mesh = mesh;
        resetBird(birds_[i]);
    }
}

void CBirdGroup::resetBird(SBird& bird) {
    // These angles last until the first updateBird, which derives new ones from the velocity.
    bird.pitch = wrapPi(birdRandom() * kBirdPi);
    bird.heading = wrapPi(birdRandom() * kBirdPi);
    bird.bank = wrapPi(birdRandom() * kBirdPi);
    bird.orientation.setFromAngles(SVector(bird.pitch, bird.heading, bird.bank));
    // North and up are spread like east, within the box and a little above the centre.
    const double east = birdRandom() * 100.0 - 40.0;
    // East and north each run from -40 to just under 60 ft, so the scatter is centred 10 ft east
    // and north of the roam centre.
    const double north = birdRandom() * 100.0 - 40.0;
    const double up = birdRandom() * 20.0;
    copyPosition(bird.position, addVector(roamCentre_, SVector(east, up, north)));
    bird.separation = static_cast<float>(3.0 + birdRandom() * 30.0);
    bird.flapFrame = static_cast<float>(platform::nextRandom() % 8);
    bird.flapDirection = 1;
    bird.speed = static_cast<float>((birdRandom() + 1.0) * 10.0);
    bird.launch = SVector();
    // East is 10 to 20 ft/s and north 0 to 20, so the birds set out north-eastward, and they may
    // exceed kSpeedLimit until the first update clamps them.
    bird.velocity = SVector(bird.speed, birdRandom() * 4.0 - 2.0, birdRandom() * 20.0);
    bird.landed = 0;
    bird.rest = 0.0f;
}

bool CBirdGroup::isVisible() {
    SPosition eye;
    if (!birdCameraPosition(eye)) return false;
    if (greatCircleDistance(eye, position_) > kActiveRange) return false;
    return CModelObject::isVisible();
}

void CBirdGroup::getBoundingBox(SVector& low, SVector& high) {
    // The sides come from the travel radius, only the heights from the birds. Starting the highest
    // at 0 keeps the top from falling below position_.
    double lowest = 1e8, highest = 0.0;
    for (int i = 0; i < count_; ++i) {
        const double y = subtractPosition(birds_[i].position, position_).y;
        if (y < lowest) lowest = y;
        if (y > highest) highest = y;
    }
    low = SVector(-travelRadius_, lowest, -travelRadius_);
    high = SVector(travelRadius_, highest, travelRadius_);
}

void CBirdGroup::simulate() { simulateFor(situation ? situation->getFrameSeconds() : 0.0); }

void CBirdGroup::simulateFor(double seconds) {
    if (!isVisible()) return;
    roamingTimer_ -= static_cast<float>(seconds);
    // The timer starts at 0, so the first frame of positive length already swaps the state, which
    // then holds for 60 to just under 120 s.
    if (roamingTimer_ < 0.0f) {
        if (roaming_ == 1)
            roaming_ = 2;
        else if (roaming_ == 2)
            roaming_ = 1;
        roamingTimer_ = static_cast<float>((birdRandom() + 1.0) * 60.0);
    }
    // This comes first because it may move roamCentre_, from which the offsets below are measured.
    wander(seconds);
    SVector sum;
    for (int i = 0; i < count_; ++i) sum = sum + birds_[i].velocity;
    // All birds are summed but the divisor is one less: eight birds at 7 ft/s give 8. A single
    // bird keeps its own velocity, which avoids a division by zero.
    meanVelocity_ = count_ > 1 ? sum * (1.0 / (count_ - 1)) : sum;
    // Taken for the whole flock before any bird moves, so that the result for one bird doesn't
    // depend on its place in the array.
    for (int i = 0; i < count_; ++i) offsets_[i] = subtractPosition(birds_[i].position, roamCentre_);
    for (int i = 0; i < count_; ++i) updateBird(i, seconds);
}

void CBirdGroup::wander(double seconds) {
    SVector m;
    for (int i = 0; i < count_; ++i) m = m + subtractPosition(birds_[i].position, roamCentre_);
    if (count_ > 0) m = m * (1.0 / count_);
    // A flock whose mean is within 50 ft of the centre has arrived: with the timer at 0, any time
    // passing makes it negative and a new centre is drawn. Otherwise a centre lasts up to 30 s.
    if (m.length() < 50.0) wanderTimer_ = 0.0f;
    wanderTimer_ -= static_cast<float>(seconds);
    if (wanderTimer_ >= 0.0f) {
        setPosition(addVector(roamCentre_, m));
    } else {
        wanderTimer_ = 30.0f;
        // Every new centre is drawn around the home, which roaming leaves where it was.
        const double r = travelRadius_;
        // The centre falls in a square around the home, not a circle: with a radius of 300, draws
        // of 0.75 and 0.5 give 150 ft east and 0 north.
        const double east = birdRandom() * 2.0 * r - r;
        const double north = birdRandom() * 2.0 * r - r;
        SPosition centre = addVector(home_, SVector(east, 0.0, north));
        const double g = groundAltitudeAt(centre);
        // With the ground at 0, a minimum of 20 and the home at 0, the centre is lifted to between
        // 20 and 220 ft.
        if (g + minimumAltitude_ > centre.altitude)
            centre.altitude = g + minimumAltitude_ + birdRandom() * 200.0;
        else if (centre.altitude <= g + maximumAltitude_)
            centre.altitude += birdRandom() * 300.0 - 100.0;
        else
            centre.altitude -= birdRandom() * 200.0 - 100.0;
        copyPosition(roamCentre_, centre);
        setPosition(centre);
    }
    // Whichever branch ran, the flock's own position goes down to the ground; the birds and
    // roamCentre_ keep their altitudes.
    SPosition at;
    copyPosition(at, position_);
    at.altitude = groundAltitudeAt(at);
    setPosition(at);
}

void CBirdGroup::updateBird(int index, double seconds) {
    SBird& bird = birds_[index];
    if (bird.landed) {
        bird.rest -= static_cast<float>(seconds);
        if (bird.rest <= 0.0f) {
            bird.landed = 0;
            bird.rest = 0.0f;
            // The push acts along the resting body's own up axis. That body is pitched by 72
            // degrees, so only about 0.62 of the 2 ft/s points straight up.
            bird.launch = SVector(0.0, 2.0, 0.0);
            bird.velocity = bird.orientation.transform(bird.launch);
        }
        return;
    }
    const SVector& here = offsets_[index];
    SVector apart;
    for (int j = 0; j < count_; ++j) {
        if (j == index) continue;
        const SVector d = here - offsets_[j];
        // The distance is this bird's own, 3 to 33 ft, so one of a pair may avoid the other
        // without being avoided.
        if (d.length() < bird.separation) apart = apart + d;
    }
    // Example: a motionless bird 10 ft east of the centre, with a mean of 5 ft/s east and no close
    // neighbours, gets -3 + 0.5 = -2.5 ft/s east.
    SVector v = bird.velocity + (here * -kCohesion) + (meanVelocity_ - bird.velocity) * kAlignment + apart * kSeparation;
    bird.velocity = SVector(std::clamp(v.x, -kSpeedLimit, kSpeedLimit), std::clamp(v.y, -kSpeedLimit, kSpeedLimit),
                            std::clamp(v.z, -kSpeedLimit, kSpeedLimit));

    copyPosition(bird.position, addVector(bird.position, bird.velocity * seconds));
    bird.ground = static_cast<float>(groundAltitudeAt(bird.position));
    bird.height = static_cast<float>(bird.position.altitude - bird.ground);

    // The steering follows the clamp and the move, so it turns a bird back over the next frames
    // instead of stopping it at the wall. At 0.1 s it adds 2 ft/s a frame.
    const double s = kSteering * seconds;
    const SVector offset = subtractPosition(bird.position, roamCentre_);
    if (offset.x > kBoxHalfSize) bird.velocity.x -= s;
    if (offset.x < -kBoxHalfSize) bird.velocity.x += s;
    if (offset.z > kBoxHalfSize) bird.velocity.z -= s;
    if (offset.z < -kBoxHalfSize) bird.velocity.z += s;
    if (bird.height > maximumAltitude_) bird.velocity.y -= s;
    if (bird.height < minimumAltitude_) bird.velocity.y += s;

    birdAnglesFromVelocity(bird);

    if (bird.height < 0.0f) {
        bird.landed = 1;
        bird.rest = static_cast<float>(birdRandom() * 10.0);
        bird.velocity = SVector();
        bird.position.altitude = bird.ground + 0.1;
        bird.height = 0.1f;
        // Resting on flat ground, the body tipped up.
        bird.pitch = wrapPi(0.4 * kBirdPi);
        bird.bank = 0.0;
        bird.orientation.setFromAngles(SVector(bird.pitch, bird.heading, bird.bank));
        bird.flapFrame = 0.0f;
        return;
    }

    const double n = meshFrames();
    const double p = bird.pitch;
    // Climbing, level and gently sinking birds flap; a steeper dive holds the wings still unless
    // the bird is below 7 ft.
    const bool flapping = p > -1.57 && p < 0.25;
    const bool low = bird.height < 7.0f;
    if (!flapping && !low) return;
    double rate = flapping ? std::fabs(p) / (kBirdPi / 2.0) : 0.0;
    if (low) rate += 1.0 - bird.height / 7.0;
    // With 8 frames, level flight well above the ground runs at 16 frames a second, and a 45
    // degree climb at 0.5 x 80 + 16 = 56.
    rate = rate * 10.0 * n + 2.0 * n;
    bird.flapFrame += static_cast<float>(bird.flapDirection * rate * seconds);
    // The beat turns half a frame inside each end: with 8 frames it swings between 0.5 and 7.5,
    // which drawDetail cuts to whole frames 0 to 7.
    if (bird.flapFrame > n - 0.5) {
        bird.flapFrame = static_cast<float>(n - 0.5);
        bird.flapDirection = -1;
    } else if (bird.flapFrame < 0.5f) {
        bird.flapFrame = 0.5f;
        bird.flapDirection = 1;
    }
}

void CBirdGroup::drawDetail() {
    const int n = meshFrames();
    for (int i = 0; i < count_; ++i) {
        SBird& bird = birds_[i];
        if (!bird.mesh) continue;
        const SVector at = subtractPosition(bird.position, position_);
        const float centre[3] = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)};
        if (!CMini3D::isSphereVisible(centre, 3.0f)) continue;
        pushMini3DMatrixRotation(bird.orientation.toFloat(), at.x, at.y, at.z);
        float frame = bird.flapFrame;
        if (frame < 0.0f) frame = 0.0f;
        if (frame > n - 1) frame = static_cast<float>(n - 1);
        bird.mesh->render(static_cast<float>(static_cast<int>(frame)));
        popMini3DMatrix();
    }
}
