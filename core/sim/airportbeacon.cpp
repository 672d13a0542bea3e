/*
 * Turns an airport beacon's light node and draws its coloured beams as textured quads. Prepare
 * loads the model, finds the node and attaches weather data; simulate then advances one angle and
 * passes it to the node. Each frame perFrameRunning registers a callback, and when the node is
 * drawn that callback runs drawBeams in the node's frame. There shinesNow decides whether to draw
 * at all, and the lens sequence gives the beams, of which those turned away from the eye are
 * dropped. The three textures are shared by all beacons.
 */
#include "core/sim/airportbeacon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/math/vector.h"
#include "core/models/articmodel.h"
#include "core/models/modelmanager.h"
#include "core/navdb/navdata.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/situation.h"
#include "core/terrain/globe.h"
#include "core/weather/objweather.h"
#include "core/weather/weatherstatus.h"
#include "engine/mini3d.h"
#include "support/gtfo.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

constexpr double kBeaconPi = 3.14159265358979323846;

STextureRef beaconTexture(const char* name) {
    STextureRef ref;
    std::snprintf(ref.name, sizeof ref.name, "%s", name);
    return ref;
}

STextureRef beaconWhite = beaconTexture("whtlite.raw");
STextureRef beaconGreen = beaconTexture("grnlite.raw");
STextureRef beaconYellow = beaconTexture("ylwlite.raw");

struct SBeaconBeam {
    STextureRef* texture;
    double heading;
};

// The beams of a lens sequence in drawing order; none for codes without a lens.
int beaconBeams(std::int32_t code, SBeaconBeam (&out)[3]) {
    // Only as many entries as the returned count are written; the rest of the caller's array stays
    // uninitialised. The first beam of each sequence has heading 0, which drawBeams relies on.
    switch (code) {
        case 2:
            out[0] = {&beaconWhite, 0};
            out[1] = {&beaconGreen, kBeaconPi};
            return 2;
        case 3:
            out[0] = {&beaconWhite, 0};
            out[1] = {&beaconYellow, kBeaconPi};
            return 2;
        case 4:
            out[0] = {&beaconWhite, 0};
            out[1] = {&beaconGreen, 2 * kBeaconPi / 3};
            out[2] = {&beaconYellow, 4 * kBeaconPi / 3};
            return 3;
        case 6:
            out[0] = {&beaconYellow, 0};
            out[1] = {&beaconYellow, kBeaconPi};
            return 2;
        case 7:
            out[0] = {&beaconGreen, 0};
            out[1] = {&beaconGreen, kBeaconPi};
            return 2;
        default:
            return 0;
    }
}

// Into one turn whatever the size: a turn rate read from a file may be any value.
double beaconWrap(double a) {
    // fmod keeps the sign of its argument, so -pi/2 stays negative and becomes 3*pi/2 once a turn
    // is added. Infinity and NaN become 0 here, as fmod would pass them on as NaN.
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, 2 * kBeaconPi);
    return a < 0 ? a + 2 * kBeaconPi : a;
}

// A registry without the articulated model (a test's own) makes none; asking would be fatal.
bool articulatedModelsAvailable() {
    if (!gZylInstance) return false;
    std::unique_ptr<CStreamableObject> probe(gZylInstance->create(category::modl, makeTag("artc")));
    return probe != nullptr;
}

// The node "light" of every level of the beacon's articulated model.
class CBeaconLightNode : public CArticNode {
public:
    // Keeps no nodes, just the manager: each call looks the part up again by name in every entry,
    // so all levels turn and light together. The manager is not owned and must outlive this
    // object.
    explicit CBeaconLightNode(CModelManager* manager) : manager_(manager) {}
    void setRotation(double pitch, double heading, double bank) override {
        eachNode("light", [&](CArticModel& node) { node.setRelativeOrientation(pitch, heading, bank); });
    }
    void addDrawCallback(const char* name, DrawCallback callback, void* user, int) override {
        // The visitor is registered under the found part's own name, not under the name passed in.
        eachNode(name, [&](CArticModel& node) { node.addPartVisitor(node.partName(), callback, user); });
    }
    // A copy belongs to another beacon, which finds its own node when it is prepared.
    CArticNode* clone() const override { return new CBeaconLightNode(nullptr); }

private:
    template <class Call>
    void eachNode(const char* name, Call call) {
        if (!manager_) return;
        for (std::uint32_t i = 0; i < manager_->getEntryCount(); ++i)
            if (CArticModel* node = CArticModelManager::findPartOf(manager_->entry(i)->model, name)) call(*node);
    }
    CModelManager* manager_;
};

bool hasLightNode(const CModelManager* manager) {
    for (std::uint32_t i = 0; manager && i < manager->getEntryCount(); ++i)
        if (CArticModelManager::findPartOf(manager->entry(i)->model, "light")) return true;
    return false;
}

}  // namespace

CStreamableObject* newAirportBeacon() {
    auto* beacon = new (std::nothrow) CAirportBeacon;
    if (!beacon) GTFO("No memory for airport beacon.");
    return beacon;
}

CAirportBeacon::CAirportBeacon() {
    setType("becn");
    gestalt_ |= gestalt::visible | gestalt::simulated | gestalt::hasModel;
}

CAirportBeacon::~CAirportBeacon() { delete weatherData_; }  // which leaves the weather system

int CAirportBeacon::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("lens"):
            stream.readInt(lensSequence_);
            return kHandled;
        case makeTag("turn"):
            stream.readDouble(turnRate_);
            return kHandled;
        default:
            return CModelObject::handleTag(tagText, stream);
    }
}

void CAirportBeacon::writeBody(CStream& stream) {
    CModelObject::writeBody(stream);
    stream.writeTag("lens", "--- lens color sequence --");
    stream.writeInt(lensSequence_);
    // The default rate is left out, so a beacon read without this tag keeps its initial value.
    if (turnRate_ != kDefaultTurnRate) {
        stream.writeTag("turn", "--- turn rate ( radians_per_sec ) --");
        stream.writeDouble(turnRate_);
    }
}

CWorldObject* CAirportBeacon::clone() {
    auto* copy = new CAirportBeacon;
    copy->assignFrom(*this);
    copy->lensSequence_ = lensSequence_;
    copy->turnRate_ = turnRate_;
    copy->angle_ = angle_;
    // The copy owns its duplicate through ownNode_ and never points at the source's node.
    // weatherData_ stays null, because each destructor deletes its own; Prepare creates one for
    // the copy.
    if (lightNode_) {
        copy->ownNode_.reset(lightNode_->clone());
        copy->lightNode_ = copy->ownNode_.get();
    }
    return copy;
}

std::int32_t CAirportBeacon::getTurnRate() const {
    // The negated comparison also catches NaN, so whatever reaches the cast fits the integer. The
    // cast drops the fraction: the default rate of about 1.257 gives 1.
    if (!(std::fabs(turnRate_) < 2147483647.0)) return 0;
    return static_cast<std::int32_t>(turnRate_);
}

void CAirportBeacon::takeLensSequenceFromAirport() {
    if (!gDBCache) return;
    double distance = 0.0;
    CAirport* airport = gDBCache->findNearestAirport(position_, &distance, 0);
    if (!airport) return;
    lensSequence_ = airport->beaconLensColor == 7 ? 2 : airport->beaconLensColor;
    airport->release();
}

void CAirportBeacon::perFrameRunning() {
    // The registration lasts for one frame, hence the call every frame. The node gets a raw
    // pointer, so the beacon must still exist when the node is drawn.
    if (lightNode_) lightNode_->addDrawCallback("light", &CAirportBeacon::drawBeams, this, 0);
}

void CAirportBeacon::simulate() {
    // frameStep counts 65536 to the second, so 32768 is half a second.
    const double seconds = static_cast<double>(frameStep) / 65536.0;
    // The step is wrapped before it is added: a huge step would otherwise swamp the angle, and one
    // that is not finite counts as 0 and leaves the angle as it was.
    angle_ = beaconWrap(angle_ + beaconWrap(seconds * turnRate_));
    if (lightNode_) lightNode_->setRotation(0.0, angle_, 0.0);
}

void CAirportBeacon::Prepare() {
    CModelManager* manager = activeModelManager();
    if ((!manager || !manager->hasModel()) && articulatedModelsAvailable())
        loadModel("beach.arm", makeTag("comp"), 0, 0);
    // The node comes from the articulated model's part tree; a node set from outside stays.
    auto* own = dynamic_cast<CBeaconLightNode*>(lightNode_);
    if ((!lightNode_ || own) && hasLightNode(activeModelManager())) {
        // Replacing ownNode_ destroys the node lightNode_ may still point to, so lightNode_ is set
        // again at once. This also replaces a clone's node, which has no manager.
        ownNode_ = std::make_unique<CBeaconLightNode>(activeModelManager());
        lightNode_ = ownNode_.get();
    }
    if (weatherData_)
        weatherData_->subscribe(position_);
    else
        weatherData_ = new CObjectWeatherData(position_);
    CModelObject::Prepare();
}

void CAirportBeacon::listFiles(StringList& list) {
    list.append(new StringSB("models\\beach.arm"));
    if (!articulatedModelsAvailable()) return;
    // A temporary manager loads the model just to list its files, so the beacon need not be
    // prepared.
    CArticModelManager manager;
    manager.loadModel("beach.arm", makeTag("comp"), 0, 0);
    manager.listFiles(list);
}

void CAirportBeacon::drawBeams(void* beacon) { static_cast<CAirportBeacon*>(beacon)->drawBeams(); }

bool CAirportBeacon::shinesNow() {
    if (!situation || situation->getDayPhase() != 1) return true;
    // By day only under an overcast above the beacon.
    if (!weatherData_) return false;
    CWeatherStatus status;
    weatherData_->getStatus(status);
    for (unsigned layer = 0; layer < CWeatherStatus::kCloudLayers; ++layer)
        if (status.getCloudCover(layer) == 5 && status.getCloudBase(layer) > position_.altitude) return true;
    return false;
}

void CAirportBeacon::drawBeams() {
    if (!shinesNow()) return;
    SBeaconBeam beams[3];
    const int count = beaconBeams(lensSequence_, beams);
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            drawBeam(*beams[i].texture);
            continue;
        }
        pushMini3DMatrix(0.0, beams[i].heading, 0.0, 0.0, 0.0, 0.0);
        drawBeam(*beams[i].texture);
        popMini3DMatrix();
    }
}

void CAirportBeacon::drawBeam(STextureRef& texture) {
    const float visibility = globeVisibility();
    // The beam starts 5 ft out along +z and 1 ft down in the node's frame. The guard below pops
    // this matrix on every return path.
    pushMini3DMatrix(0.0, 0.0, 0.0, 0.0, -1.0, 5.0);
    struct SPop {
        ~SPop() { popMini3DMatrix(); }
    } pop;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    const float d = CMini3D::depthOf(origin);
    if (d >= kBeamCutoff) return;
    SVector eye;
    CMini3D::getTranslation(eye);  // the eye in the beam's frame
    const double length = eye.length();
    if (length <= 0.0) return;
    // The cosine of the angle between the beam and the eye. Below 0 the eye is behind the beam and
    // nothing is drawn. The alpha uses its square, so 60 degrees off leaves a quarter of the
    // strength.
    const double uz = eye.z / length;
    if (uz < 0.0) return;
    float left, top, right, bottom;
    CMini3D::getViewport(&left, &top, &right, &bottom);
    const float extent = right - left;
    if (extent <= 0.0f) return;
    // Without a visibility (no globe) the beam takes the faintest fade rather than dividing by it.
    const double fade = std::max(visibility > 0.0f ? 1.0 - d / visibility : 0.2, 0.2);
    // Half way to the visibility limit and seen head-on, this is 0.5 * 1 * 255, cut to 127.
    const auto alpha = static_cast<std::uint32_t>(std::min(fade * uz * uz * 255.0, 255.0));
    const std::uint32_t colour = (alpha << 24) | 0x00FFFFFFu;
    const float factor = d < 1000.0f ? 2.75f : d < 3000.0f ? 2.5f : 2.25f;
    // The size grows with distance, so the quad keeps about the same share of the view: at 500 ft
    // in a view 639 wide, h is 2.75 * 500 / 639, about 2.15.
    const float h = factor * d / extent;
    constexpr float lo = 0.03125f, hi = 0.96875f;
    SLitVertex quad[4] = {{-h, 0, 0, 0, colour, 0, lo, hi},
                          {h, 0, 0, 0, colour, 0, hi, hi},
                          {h, 2 * h, 0, 0, colour, 0, hi, lo},
                          {-h, 2 * h, 0, 0, colour, 0, lo, lo}};
    static const std::uint16_t triangles[6] = {0, 3, 2, 0, 2, 1};
    CMini3D::useTexture(texture, 0);
    setMini3DDestBlend(1);
    CMini3D::drawPolyListD3DL(quad, 4, triangles, 2);
    setMini3DDestBlend(0);
}
