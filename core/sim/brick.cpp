/*
 * Moves and draws a load on a hook together with the chain it hangs by. In flight, applyHookForces
 * turns and tilts the load, gives the chain its end positions through attachEnd or releaseEnd,
 * then steps the chain, which lays itself out straight when taut and otherwise relaxes its nodes
 * link by link. Node positions are offsets from the chain's position_, which follows node 0 as the
 * chain moves. The nodes exist only after setLength, which the load's Prepare calls once it has
 * found its hook. Drawing is deferred: the chain registers a callback with the globe.
 */
#include "core/sim/brick.h"

#include <cmath>
#include <new>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/filters.h"
#include "core/object/alerthook.h"
#include "core/sim/hooks.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "engine/mini3d.h"
#include "engine/vertex.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

constexpr double kBrickPi = 3.14159265358979323846;
constexpr double kBrickGravity = 32.174;

void brickFatal(int line, const char* text) { GTFO_AT("brick", line, "%s", text); }

// The globe takes a plain function and an untyped pointer, so the pointer registered with it must
// be a CChain, as it is in submitForDrawing.
int drawChainObject(void* object) {
    static_cast<CChain*>(object)->draw();
    return 1;
}

// The drawing batch: four corners a node, eight triangles a link.
constexpr int kChainBatchLinks = CChain::kMaxBatchTriangles / 8;
// A batch of 128 links has 129 nodes, hence the one extra set of corners. These buffers are shared
// by all chains and filled anew for each batch.
SLitVertex chainVertices[4 * (kChainBatchLinks + 1)];
std::uint16_t chainIndices[3 * CChain::kMaxBatchTriangles];

// Corners 0 to 3 belong to a link's first node and 4 to 7 to its second; each pair of triangles
// closes one side of a square tube with open ends.
constexpr int kLinkTriangles[8][3] = {{0, 1, 4}, {1, 5, 4}, {1, 2, 5}, {2, 6, 5},
                                      {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {7, 3, 0}};
constexpr double kCorner[4][2] = {{-0.1, -0.1}, {-0.1, 0.1}, {0.1, 0.1}, {0.1, -0.1}};

}  // namespace

// ---- chain ----

CChain::CChain() {
    setType("chan");
    // Owned by its load rather than read from a file, it is drawn whenever in view.
    gestalt_ |= gestalt::visible;
}

CChain::~CChain() { delete[] nodes_; }

// Rounds the number of links up, then shrinks the links so that the whole length is kept: 10.2 ft
// at 0.5 spacing gives 21 links of about 0.486 ft. At the link limit they grow instead, so 3000 ft
// becomes 4096 links of about 0.73 ft. The old nodes are discarded, so the chain must be laid out
// again afterwards.
void CChain::setLength(double length, double spacing) {
    double links = spacing > 0.0 ? std::ceil(length / spacing) : 1.0;
    // Written as a negated test so that a NaN also ends up as one link.
    if (!(links >= 1.0)) links = 1.0;
    if (links > kMaxLinks) links = kMaxLinks;
    count_ = static_cast<std::int32_t>(links);
    linkLength_ = static_cast<float>(length > 0.0 ? length / count_ : 0.0);
    delete[] nodes_;
    nodes_ = new (std::nothrow) SChainNode[static_cast<std::size_t>(count_) + 1];
    if (!nodes_) brickFatal(__LINE__, "Out of memory");
}

// Only records where the end is held; the node itself moves when updateEnds or placeEnds next
// runs.
void CChain::attachEnd(int end, const SPosition& position, const SVector& velocity) {
    end &= 1;
    endAttached_[end] = 1;
    copyPosition(endPositions_[end], position);
    endVelocities_[end] = velocity;
}

// A chain with a free end is never taut. The 0.01 ft margin counts a chain that is all but fully
// stretched as taut.
bool CChain::isTaut() {
    if (!endAttached_[0] || !endAttached_[1]) return false;
    return subtractPosition(endPositions_[1], endPositions_[0]).length() >= getTotalLength() - 0.01;
}

// Moves the chain's origin to attached end 0 and shifts the nodes by the opposite amount, so that
// the free nodes keep their places in the world while the origin follows the load.
void CChain::updateEnds() {
    if (endAttached_[0] && nodes_) {
        const SVector offset = subtractPosition(endPositions_[0], position_);
        if (offset.length() > 0.0001) {
            for (int i = 0; i <= count_; ++i) {
                nodes_[i].position = nodes_[i].position - offset;
                nodes_[i].previous = nodes_[i].previous - offset;
            }
            setPosition(endPositions_[0]);
        }
    }
    placeEnds();
}

void CChain::placeEnds() {
    if (!nodes_) return;
    for (int end = 0; end < 2; ++end) {
        if (!endAttached_[end]) continue;
        SChainNode& node = nodes_[end == 0 ? 0 : count_];
        node.position = subtractPosition(endPositions_[end], position_);
        // Without this the jump to the held position would count as distance moved when linkStep
        // derives velocities.
        node.previous = node.position;
        node.velocity = endVelocities_[end];
    }
}

// Spreads the inner nodes evenly between the end nodes, in position and velocity: with 4 links,
// node 1 lies a quarter of the way along. The end nodes must be placed first, which is why callers
// run updateEnds before this.
void CChain::layoutStraight() {
    if (!nodes_) return;
    if (count_ > 2) {
        const SChainNode& a = nodes_[0];
        const SChainNode& b = nodes_[count_];
        for (int i = 1; i < count_; ++i) {
            const double f = static_cast<double>(i) / count_;
            nodes_[i].position = a.position + (b.position - a.position) * f;
            nodes_[i].velocity = a.velocity + (b.velocity - a.velocity) * f;
        }
    }
    for (int i = 0; i <= count_; ++i) nodes_[i].previous = nodes_[i].position;
}

void CChain::Prepare() {
    updateEnds();
    layoutStraight();
}

// With no situation the step is zero seconds: a slack chain stays as it is, apart from its held
// ends, but a taut one is still laid out straight.
void CChain::simulateFrame() { simulateFor(situation ? situation->getFrameSeconds() : 0.0); }

void CChain::simulateFor(double seconds) {
    updateEnds();
    if (isTaut())
        layoutStraight();
    else
        simulateLinks(seconds);
}

// Halves a long frame until each step is at most 0.1 s: 0.25 s becomes four steps of 0.0625 s.
// Zero, negative and NaN times do nothing.
void CChain::simulateLinks(double seconds) {
    if (!(seconds > 0.0)) return;
    if (seconds > 0.1) {
        simulateLinks(seconds / 2.0);
        simulateLinks(seconds / 2.0);
        return;
    }
    linkStep(seconds);
}

// Moves node a towards the right distance from node b and leaves b alone, so the order of calls
// decides which way a correction travels. With a 0.5 ft link and strength 0.9, a gap of 0.6 closes
// by 0.09 to 0.51, while a gap of 0.4 opens by only 0.018: the chain resists stretching far more
// than bunching up.
void CChain::constrain(int a, int b, double strength) {
    SVector& p = nodes_[a].position;
    const SVector& q = nodes_[b].position;
    if (p.y < floor_)
        p.y = floor_;
    else if (q.y < floor_)
        return;
    const SVector d = p - q;
    const double h = d.length();
    // Coincident nodes give no direction to push in, and dividing by h would fail.
    if (h != 0.0) {
        const double link = linkLength_;
        double m = strength;
        if (h < link) m *= 1.0 - h / link;
        m *= h - link;
        p = p - d * (m / h);
    }
    if (p.y < floor_) p.y = floor_;
}

void CChain::linkStep(double dt) {
    ++linkSteps_;
    lastStep_ = dt;
    if (!nodes_) return;
    const int n = count_;
    copyPosition(cgPosition_, position_);
    updateCGPosition();
    // The floor is in node coordinates, measured from the chain's position: at 10 ft above the
    // ground it is -9.67. It is worked out once a step, so the ground counts as level under the
    // whole chain.
    floor_ = -(altitudeAboveGround() - kGroundClearance);
    placeEnds();
    for (int i = 0; i <= n; ++i) nodes_[i].previous = nodes_[i].position;
    for (int i = 0; i <= n; ++i) {
        SChainNode& node = nodes_[i];
        // The damping is per step, not per second, so a frame split in two is damped twice.
        node.velocity = node.velocity * 0.9;
        node.position = node.position + node.velocity * dt + SVector(0.0, -32.0 * dt * dt, 0.0);
        node.velocity.y -= 32.0 * dt;
    }
    for (int pass = 0; pass < 2; ++pass) {
        // Gravity and the previous pass may have moved the held ends, so they are put back before
        // the other nodes are drawn towards them.
        placeEnds();
        // Works inwards from both ends at once, each node following the neighbour nearer its end.
        for (int i = 1; i < n / 2; ++i) {
            constrain(i, i - 1, 0.8);
            constrain(n - i, n - i + 1, 0.8);
        }
        // The first pass takes odd nodes and then even ones; the second starts at node 2 and takes
        // even before odd, which varies the order of corrections.
        for (int start = pass + 1; start <= pass + 2; ++start)
            for (int j = start; j < n; j += 2) {
                constrain(j, j - 1, 0.9);
                constrain(j, j + 1, 0.9);
            }
        // A free end is held to its neighbour like the rest: otherwise it would fall on
        // through the ground and draw the chain after it.
        for (int i = 1; i < n; ++i) constrain(i, i - 1, 1.0);
        if (!endAttached_[1] && n >= 1) constrain(n, n - 1, 1.0);
        // The sweep back from the far end balances the forward one, which favours end 0.
        for (int i = n - 1; i >= 1; --i) constrain(i, i + 1, 1.0);
        if (!endAttached_[0] && n >= 1) constrain(0, 1, 1.0);
        for (int start = pass + 1; start <= pass + 2; ++start)
            for (int j = start; j < n; j += 2) {
                const SVector& before = nodes_[j - 1].position;
                const SVector& after = nodes_[j + 1].position;
                // A node whose neighbours are more than two links apart cannot satisfy both, so it
                // goes midway and shares the stretch.
                if ((before - after).length() > 2.0 * linkLength_) nodes_[j].position = (before + after) * 0.5;
            }
    }
    placeEnds();
    for (int i = 0; i <= n; ++i) {
        SChainNode& node = nodes_[i];
        // Velocity comes from the distance really covered, so motion stopped by the links or the
        // ground is not carried into the next step. A free node that moved 0.02 ft in 0.05 s gets
        // 0.4 ft/s.
        node.velocity = (node.position - node.previous) * (1.0 / dt);
        node.previous = node.position;
    }
    // Brings node 0 back to the origin, which matters chiefly when end 0 is free and has drifted;
    // the chain's position takes up the same offset, so nothing moves in the world.
    const SVector origin = nodes_[0].position;
    if (origin.length() > 0.0001) {
        for (int i = 0; i <= n; ++i) {
            nodes_[i].position = nodes_[i].position - origin;
            nodes_[i].previous = nodes_[i].previous - origin;
        }
        setPosition(addVector(position_, origin));
    }
}

void CChain::submitForDrawing() {
    if (count_ < 1 || !nodes_ || !globe || !isVisible()) return;
    const double span = (nodes_[0].position - nodes_[count_].position).length();
    // The size passed on is in 1/256 ft, so 20 ft becomes 5120. It is capped because converting a
    // double beyond the int range is undefined.
    const double size = std::fmax(span, getTotalLength()) * 256.0;
    globe->addObject(&drawChainObject, this, position_, size < 2147483647.0 ? static_cast<int>(size) : 2147483647);
}

// Draws long chains in batches: 300 links go out as 128, 128 and 44. The node where two batches
// meet is written in both, so the tube has no gap.
void CChain::drawDetail() {
    if (!nodes_ || count_ < 1) return;
    CMini3D::useTextureIndex(0);
    int node = 0;
    while (node < count_) {
        const int links = count_ - node < kChainBatchLinks ? count_ - node : kChainBatchLinks;
        for (int k = 0; k <= links; ++k) {
            const int i = node + k;
            const SVector& p = nodes_[i].position;
            // The colour follows the node's index in the whole chain, not in the batch, so the
            // alternation runs on across batches.
            const std::uint32_t colour = (i & 1) ? 0xFF000000u : 0xFFFFFFFFu;
            for (int c = 0; c < 4; ++c) {
                SLitVertex& v = chainVertices[4 * k + c];
                v.x = static_cast<float>(p.x + kCorner[c][0]);
                v.y = static_cast<float>(p.y);
                v.z = static_cast<float>(p.z + kCorner[c][1]);
                v.reserved = 0;
                v.diffuse = colour;
                v.specular = 0;
                v.u = 0.5f;
                v.v = 0.5f;
            }
        }
        int triangles = 0;
        for (int k = 0; k < links; ++k)
            for (const auto& t : kLinkTriangles) {
                for (int c = 0; c < 3; ++c)
                    chainIndices[3 * triangles + c] = static_cast<std::uint16_t>(4 * k + t[c]);
                ++triangles;
            }
        CMini3D::drawPolyListD3DL(chainVertices, 4 * (links + 1), chainIndices, triangles);
        node += links;
    }
}

// ---- brick ----

CBrick::CBrick() {
    setType("brck");
    // The load owns its chain from here until its destructor deletes it.
    chain_ = new (std::nothrow) CChain;
    if (!chain_) brickFatal(__LINE__, "Out of memory");
}

CBrick::~CBrick() { delete chain_; }

int CBrick::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("b_ap"):
            stream.readVector(attachPoint_);
            return kHandled;
        case makeTag("hdgC"): {
            float degrees = 0.0f;
            stream.readFloat(degrees);
            // The file gives degrees, while the heading is kept in radians: 90 becomes about
            // 1.571.
            commandedHeading_ = static_cast<float>(degrees * kBrickPi / 180.0);
            return kHandled;
        }
        case makeTag("hdgD"):
            stream.readFloat(headingRateGain_);
            return kHandled;
        case makeTag("hdgE"):
            stream.readFloat(headingErrorGain_);
            return kHandled;
        case makeTag("tk_p"):
            stream.readFloat(firstTiltTime_);
            return kHandled;
        case makeTag("tk_b"):
            stream.readFloat(secondTiltTime_);
            return kHandled;
        default:
            return CSimulatedObject::handleTag(tagText, stream);
    }
}

// attachPoint_ is fixed in the load's own axes, so the result swings with the load's orientation.
SPosition CBrick::attachPosition() const { return addVector(position_, orientation_.transform(attachPoint_)); }

void CBrick::submitForDrawing() {
    CSimulatedObject::submitForDrawing();
    chain_->submitForDrawing();
}

void CBrick::Prepare() {
    CSimulatedObject::Prepare();
    CHook* hook = hookHolder_ ? hookHolder_->hookByIndex(1) : nullptr;
    if (!hook) {
        // A situation from elsewhere may hold a load without hooks: the user is told and the
        // load left out, rather than the program ending.
        showAlert("CBrick::Prepare - no hooks!");
        // The chain keeps null nodes_ on this path, which its drawing and stepping code checks
        // for.
        markForDeletion();
        return;
    }
    // The gap at this moment becomes the chain's length: 20 ft gives 40 links. setLength must
    // precede the chain's Prepare, which lays out the nodes allocated there.
    const double d = subtractPosition(hook->worldPosition(), attachPosition()).length();
    chain_->setLength(d, 0.5);
    // The chain starts at the load, not at the origin of the earth's coordinates.
    chain_->setPosition(attachPosition());
    chain_->Prepare();
}

void CBrick::markState2() {
    CSimulatedObject::markState2();
    if (hookHolder_ && hookHolder_->hookCount() > 0) setPhysicsMode();
}

void CBrick::comeToRest() {
    hangFromHook();
    setAirVelocityBody(SVector());
}

void CBrick::hangFromHook() {
    windTerm_ = SVector();
    windBody_ = SVector();
    angularVelocity_ = SVector();
    forceTotal_ = SVector();
    momentTotal_ = SVector();
    rates_.linearAcceleration = SVector();
}

// Within 0.01 ft of the ground, or below it, the load is set exactly on the surface and stopped.
// The centre of gravity is updated after the altitude changes so that the two agree.
void CBrick::applyContactForces() {
    CSimulatedObject::applyContactForces();
    if (heightAboveGround() < 0.01) {
        position_.altitude = groundElevation();
        updateCGPosition();
        comeToRest();
    }
}

void CBrick::applyHookForces() {
    CSimulatedObject::applyHookForces();
    const double dt = subStep_;
    if (heightAboveGround() > 0.1) {
        const double velocityHeading = std::atan2(velocityBody_.x, velocityBody_.z);
        // Wrapping makes the load turn the short way: a command of 3.0 rad against a velocity
        // heading of -3.0 gives about -0.28, not 6.0.
        const double e = wrapPi(commandedHeading_ - velocityHeading);
        momentTotal_.y += (headingRateGain_ * angularVelocity_.y + headingErrorGain_ * e) * dt;
        SVector angles;
        angles.setAnglesFromMatrix(orientation_);
        // The tilt aimed for is the angle whose tangent is acceleration over gravity, so 32.174
        // ft/s² sideways asks for 45 degrees.
        const float targetX = static_cast<float>(std::atan(accelerationBody_.x / kBrickGravity) * 180.0 / kBrickPi);
        const float targetZ = static_cast<float>(std::atan(accelerationBody_.z / kBrickGravity) * 180.0 / kBrickPi);
        // The filter takes a rate, the inverse of the time: 0.7 s gives about 1.43 per second. A
        // time of zero or less passes a rate of zero instead of dividing by it.
        lagFilter(targetX, firstTiltTime_ > 0.0f ? 1.0f / firstTiltTime_ : 0.0f, &firstTilt_, static_cast<float>(dt));
        lagFilter(targetZ, secondTiltTime_ > 0.0f ? 1.0f / secondTiltTime_ : 0.0f, &secondTilt_,
                  static_cast<float>(dt));
        // Only the heading is kept from the current orientation; the other two angles are replaced
        // by the filtered tilts, converted back to radians.
        setOrientation(SVector(secondTilt_ * kBrickPi / 180.0, angles.y, -firstTilt_ * kBrickPi / 180.0));
    }
    // Not at rest as on the ground: that zeroes its airspeed every step, and a load that
    // never moves is taken for one at rest and never weighs on its carrier.
    if (hookHolder_ && hookHolder_->isAnyHookAttached()) hangFromHook();
    // Comes after the tilt is set, because attachPosition depends on the orientation.
    chain_->attachEnd(0, attachPosition(), velocityWorld_);
    CHook* hook = hookHolder_ ? hookHolder_->hookByIndex(1) : nullptr;
    CHook* partner = hook ? hook->partner() : nullptr;
    // The far end follows the position of the partner's owner, and only while the hook is in state
    // 2; otherwise it is released and hangs free.
    if (partner && partner->owner() && hook->state() == 2)
        chain_->attachEnd(1, partner->owner()->position(), partner->owner()->velocityWorld());
    else
        chain_->releaseEnd(1);
    // Both ends must be settled by now, since this step reads them to choose between a straight
    // and a slack chain.
    chain_->simulateFrame();
}
