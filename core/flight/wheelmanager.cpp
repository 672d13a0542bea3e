// The wheel manager, which steps every wheel of a vehicle against the ground and sums their
// forces, and the wheel subsystem: one wheel's gear state for panels and other subsystems.
#include "core/flight/wheel.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/flight/vehiclewheels.h"
#include "core/flight/wheel_detail.h"
#include "core/math/intersect.h"
#include "core/math/units_distance.h"
#include "core/models/modelmanager.h"
#include "core/object/alerthook.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/sim/flightevents.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "core/weather/objweather.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

using namespace wheelparts;

const SClassInfo CWheelSubsystem::classRecord("CWheelSubsystem", makeTag("whls"),
                                              &newObjectAs<CSubsystem, CWheelSubsystem>, &CDependent::classRecord, 0);

// ---- the manager ----

void CWheelManager::setVehicle(CVehicle* vehicle) {
    // Replaces the adapter through which the wheels see their vehicle. ownVehicle_ owns it, while
    // ownWheels_ and vehicle_ are plain pointers to the same object, so all three must change
    // together. A null vehicle clears them all, and groundContact then answers -1.
    carrier_ = vehicle;
    auto own = vehicle ? std::make_unique<CVehicleWheels>(*vehicle) : nullptr;
    ownWheels_ = own.get();
    ownVehicle_ = std::move(own);
    vehicle_ = ownVehicle_.get();
}

// Runs one sub-step of ground contact. totals, moments and velocity come in as the state so far
// and are overwritten only where the result says so: 1 means forces were added, 2 that velocity
// was pushed back, 3 both, and -1 that there is no vehicle. Gear drag counts as force too, so bit
// 1 can be set in the air.
int CWheelManager::groundContact(double subStep, SVector& totals, SVector& moments, SVector& velocity) {
    if (!carrier_) return -1;
    CVehicle& v = *carrier_;
    // The vehicle's state is copied into members first, because the contact, hold and brake code
    // below reads them from there and not from the vehicle.
    step = subStep;
    inertia = v.inertia();
    bodyVelocity = v.velocityBody();
    worldVelocity = velocity;
    angularVelocity = v.angularVelocity();
    totalForce = totals;
    totalMoment = moments;
    cg = v.getCG();
    weight = v.totalWeight();
    // The vehicle's own adapter is called directly.
    const auto contact = [&](auto& wheels) {
        height = wheels.heightAboveGround();
        setSurface(v.groundType());
        wheels.beginContacts();
        const int touching = computeForces() ? 1 : 0;
        wheels.endContacts();
        return touching;
    };
    int result = ownWheels_ ? contact(*ownWheels_) : contact(*vehicle_);
    if (result) {
        totals = totalForce;
        moments = totalMoment;
    }
    if (pushBackFlag) {
        velocity = worldVelocity;
        result |= 2;
    }
    // The last two flags do not show in the result; they turn into events here.
    if (invertedFlag) postFlightEvent(translateText("Ouch!"), 2, carrier_, makeTag("ouch"), 5);
    if (crashFlag) {
        // Reported once: the vehicle lies frozen from now on, until it is revived.
        crashFlag = 0;
        crash();
    }
    return result;
}

CWheelManager::CWheelManager(CWheelVehicle* vehicle) : vehicle_(vehicle) {
    seedDefaults(dynamicFriction_, rollingFriction_, staticFriction_);
}

// Both tables are owned through raw pointers, which is why clone() must copy the tables themselves
// and not the pointers.
CWheelManager::~CWheelManager() {
    delete steeringTable_;
    delete brakeTable_;
}

// Builds a wheel from its four-letter signature and applies that kind's default lines, so settings
// read later override them. The caller owns the result until addWheel takes it; null comes back
// for an unknown signature or a failed allocation.
CWheel* CWheelManager::createWheel(const char* signatureWord) {
    struct Kind {
        const char* signature;
        std::int32_t dynamic;
        const char* lines[3];
    };
    static const Kind kKinds[] = {
        {"whel", CWheel::kWheel, {"All 1", "Water 0 20 1", nullptr}},
        {"bmpr", CWheel::kBumper, {"All 1", "Water 0 20 1", nullptr}},
        {"flot", CWheel::kFloat, {"All 0", "Water 1 2 1", "Snow 1 2 1"}},
        {"ski_", CWheel::kSki, {"All 0", "Water 0 20 1", "Snow 1 2 1"}},
    };
    for (const Kind& k : kKinds) {
        // The length test is needed beside strncmp, which would let a longer word such as "wheel"
        // or "whelk" be judged by its first four letters alone: "whelk" would pass as "whel".
        if (std::strncmp(signatureWord, k.signature, 4) != 0 || std::strlen(signatureWord) != 4) continue;
        auto* wheel = new (std::nothrow) CWheel(this);
        if (!wheel) {
            GTFO("Unable to allocate Suspension");
            return nullptr;
        }
        std::memcpy(wheel->signature, k.signature, 4);
        wheel->dynamic = k.dynamic;
        for (const char* line : k.lines)
            if (line) wheel->applyCompatibilityLine(line);
        return wheel;
    }
    GTFO("Invalid Signature");
    return nullptr;
}

// Takes ownership through wheels_; the other two lists only point into it. Floats and skis go into
// neither, so the brake, steering and gear commands that walk wheelDynamics_ do not reach them,
// while the contact loop over wheels_ does.
void CWheelManager::addWheel(CWheel* wheel) {
    wheel->manager = this;
    wheels_.emplace_back(wheel);
    if (wheel->dynamic == CWheel::kWheel) wheelDynamics_.push_back(wheel);
    if (wheel->dynamic == CWheel::kBumper) bumpers_.push_back(wheel);
}

void CWheelManager::readFrictionLine(const char* line) {
    const std::vector<std::string> w = words(line);
    if (w.size() < 3) {
        GTFO("Wheel Friction Expects: Friction Type, Surface Type, Friction Value");
        return;
    }
    const int s = surfaceIndex(w[1].c_str());
    bool known = s >= 0;
    // Index 0 alone does not prove a match, so the word is compared with the first surface's name
    // before it is accepted.
    if (known && s == 0) known = sameText(w[1].c_str(), kSurfaceNames[0]);
    if (!known) {
        GTFO("WheelManager: invalid surface type");
        return;
    }
    // A friction type that frictionTable does not know is passed over without a message, and a
    // value that is not a number reads as 0.
    if (SFriction* table = frictionTable(w[0], dynamicFriction_, rollingFriction_, staticFriction_))
        setFriction(table, s, static_cast<float>(std::strtod(w[2].c_str(), nullptr)), 0);
}

// Finds the wheel a saved entry belongs to by name, then checks its signature. The first wheel
// with that name decides: if its signature differs the search ends and the entry is refused, even
// if a later wheel would have matched.
void CWheelManager::readSavedWheel(const char* signatureWord, const char* wheelName, CStream& stream) {
    for (const auto& wheel : wheels_) {
        if (!sameText(wheel->name.text(), wheelName)) continue;
        if (std::strncmp(wheel->signature, signatureWord, 4) == 0) {
            wheel->readFrom(stream, 1);
            return;
        }
        break;
    }
    showAlert("Unable to match wheels\nSave Game Invalid");
    // The saved object is passed over whole, so the rest of the situation reads on.
    stream.skipObject();
}

int CWheelManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("btbl"):
            readWheelTable(brakeTable_, stream);
            return kHandled;
        case makeTag("stbl"):
            readWheelTable(steeringTable_, stream);
            return kHandled;
        case makeTag("file"):
            readIncludedFile(*this, stream, fileName_, fileDepth_);
            return kHandled;
        case makeTag("frcn"):
            readBlock(stream, [this](const char* line) { readFrictionLine(line); });
            return kHandled;
        case makeTag("gSkd"):
            stream.readFloat(skidGain_);
            return kHandled;
        case makeTag("outp"):
            debugOutput_ = 1;
            return kHandled;
        case makeTag("pSkd"): {
            StringSB line;
            stream.readString(line);
            // Either skid tag may come first, so both create the part manager if it is not there
            // yet.
            if (!skidParts_) skidParts_ = std::make_unique<CKeyedPartManager>();
            skidParts_->readPartList(line);
            return kHandled;
        }
        case makeTag("rSkd"):
            if (!skidParts_) skidParts_ = std::make_unique<CKeyedPartManager>();
            skidParts_->setInverted(1);
            return kHandled;
        case makeTag("rMas"):
            stream.readFloat(ratedMass_);
            return kHandled;
        case makeTag("spdT"):
            stream.readFloat(holdSpeed_);
            return kHandled;
        case makeTag("susp"): {
            StringSB text;
            stream.readString(text);
            // The first word is the signature and the rest, joined by single spaces, is the name:
            // "whel Left Main" gives "whel" and "Left Main". An empty line gives an empty
            // signature.
            const std::vector<std::string> w = words(text.text());
            const std::string signatureWord = w.empty() ? std::string() : w[0];
            std::string wheelName;
            for (std::size_t i = 1; i < w.size(); ++i) wheelName += (i > 1 ? " " : "") + w[i];
            const std::uint32_t caller = makeTag(stream.getTag());
            // The enclosing object decides what the entry means. Inside "sveh" it defines a new
            // wheel, in a state stream it updates a wheel that already exists, and anywhere else
            // it is skipped whole.
            if (caller == makeTag("sveh")) {
                CWheel* wheel = createWheel(signatureWord.c_str());
                if (!wheel) return kHandled;
                wheel->name = wheelName.c_str();
                // The wheel joins the manager before its body is read, so its manager pointer is
                // already set while it handles its own tags.
                addWheel(wheel);
                wheel->readFrom(stream, 1);
            } else if (isStateStream(stream)) {
                readSavedWheel(signatureWord.c_str(), wheelName.c_str(), stream);
            } else {
                stream.skipObject();
            }
            return kHandled;
        }
        case makeTag("type"): {
            StringSB word;
            stream.readString(word);
            // A word's place in this list becomes the layout number, so the order must agree with
            // the layout constants. The match is exact, capitals included, and an unknown word
            // leaves the tricycle layout.
            static const char* const kLayouts[] = {"TRICYCLE", "TAIL_DRAGGER", "FOUR_WHEELER", "FIVE_WHEELER", "SKIDS"};
            layout_ = kTricycle;
            for (int i = 0; i < 5; ++i)
                if (std::strcmp(word.text(), kLayouts[i]) == 0) layout_ = i;
            return kHandled;
        }
        case makeTag("wave"):
            wave_.readFrom(stream, 1);
            return kHandled;
        default:
            return CVehiclePart::handleTag(tagText, stream);
    }
}

// Writes the signature and name on one line, such as "whel LeftWheel", which is the form the
// "susp" tag splits again and readSavedWheel matches by. A wheel renamed in between would no
// longer find its saved state.
void CWheelManager::writeBody(CStream& stream) {
    for (const auto& wheel : wheels_) {
        stream.writeTag("susp", "---- Dynamics Entry ----");
        StringSB line(wheel->signature);
        line.appendText(" ");
        line.appendText(wheel->name.text());
        stream.writeString(line);
        wheel->writeTo(stream, nullptr, nullptr);
    }
}

void CWheelManager::readFinished() {}

void CWheelManager::listFiles(StringList& files) {
    if (fileName_.length() != 0) {
        auto* path = new StringSB("world\\");
        path->appendText(fileName_.text());
        files.append(path);
    }
    for (const auto& wheel : wheels_) wheel->listFiles(files);
}

// Copies the manager with its own wheels and tables. The copy starts out pointing at the same
// vehicle adapter without owning it, and neither the carrier nor ownWheels_ is carried over, so
// setVehicle has to be called to tie it to a vehicle of its own.
CWheelManager* CWheelManager::clone() const {
    auto* copy = new CWheelManager(vehicle_);
    copy->wheelContacts = wheelContacts;
    copy->contacts = contacts;
    copy->layout_ = layout_;
    copy->ratedMass_ = ratedMass_;
    copy->contactFlag = contactFlag;
    copy->pushBackFlag = pushBackFlag;
    copy->invertedFlag = invertedFlag;
    copy->crashFlag = crashFlag;
    copy->fileName_ = fileName_;
    // Going through addWheel sets the new wheel's manager and rebuilds the wheel and bumper lists
    // with pointers to the copies; copying those lists directly would leave them aimed at this
    // manager's wheels.
    for (const auto& wheel : wheels_) copy->addWheel(wheel->clone());
    copy->steeringTable_ = steeringTable_ ? steeringTable_->clone() : nullptr;
    copy->brakeTable_ = brakeTable_ ? brakeTable_->clone() : nullptr;
    copy->keyframeModel_ = keyframeModel_;
    copy->skidGain_ = skidGain_;
    copy->skidValue_ = skidValue_;
    if (skidParts_) copy->skidParts_.reset(skidParts_->clone());
    std::memcpy(copy->dynamicFriction_, dynamicFriction_, sizeof dynamicFriction_);
    std::memcpy(copy->rollingFriction_, rollingFriction_, sizeof rollingFriction_);
    std::memcpy(copy->staticFriction_, staticFriction_, sizeof staticFriction_);
    return copy;
}

// Fills in the manager's friction for every surface a wheel has not set itself. It has to run
// after the files are read, or a wheel's own line could not be told from a gap.
void CWheelManager::copyFrictionDefaults() {
    for (const auto& wheel : wheels_) {
        for (int i = 0; i < kSurfaceCount; ++i) {
            if (!wheel->dynamicFriction[i].set) wheel->dynamicFriction[i] = dynamicFriction_[i];
            if (!wheel->rollingFriction[i].set) wheel->rollingFriction[i] = rollingFriction_[i];
            if (!wheel->staticFriction[i].set) wheel->staticFriction[i] = staticFriction_[i];
        }
    }
}

void CWheelManager::prepare() {
    // The springs are sized for the load shares about the vehicle's CG as it is now.
    if (carrier_) cg = carrier_->getCG();
    if (steeringTable_) steeringTable_->prepare();
    if (brakeTable_) brakeTable_->prepare();
    // The period is the distance between waves over their speed: an interval of 30 at speed 10
    // gives 3. The test keeps a speed of zero from dividing.
    if (wave_.speed > 0.0f) wave_.meanPeriod = wave_.period = wave_.interval / wave_.speed;
    copyFrictionDefaults();
    int i = 0;
    for (const auto& wheel : wheels_) {
        // Wheels are numbered from 1 in the order they were added.
        wheel->index = ++i;
        wheel->prepare();
    }
    const int n = wheelDynamicCount();
    // The wheel count picks the layout, and the declared type matters only with three wheels,
    // where anything but a tail dragger is laid out as a tricycle. Five wheels are accepted but
    // get no load shares here.
    if (n == 3 && layout_ == kTailDragger)
        layoutTailDragger();
    else if (n == 3)
        layoutTricycle();
    else if (n == 4)
        layoutQuad();
    else if (n != 5)
        GTFO("This wheel count is not supported");
}

namespace {

// A name given in the file wins; these fixed names only fill gaps.
void nameIfUnnamed(CWheel* wheel, const char* name) {
    if (wheel->name.length() == 0) wheel->name = name;
}

void invalidLocations() { GTFO("WheelManager: Invalid wheel locations"); }

}  // namespace

// Picks the wheels by position, not by file order: the nose has the greatest z, left and right the
// smallest and greatest x. The shares are a lever balance about the CG. With the nose at z 10, the
// mains at -2 and the CG at 0, the base is 12, the nose carries 2/12 and each main half of 10/12,
// which adds up to 1.
void CWheelManager::layoutTricycle() {
    CWheel* nose = wheelDynamics_[0];
    CWheel* left = nose;
    CWheel* right = nose;
    for (CWheel* w : wheelDynamics_) {
        if (w->mountPosition.z > nose->mountPosition.z) nose = w;
        if (w->mountPosition.x < left->mountPosition.x) left = w;
        if (w->mountPosition.x > right->mountPosition.x) right = w;
    }
    nameIfUnnamed(nose, "NoseWheel");
    nameIfUnnamed(left, "LeftWheel");
    nameIfUnnamed(right, "RightWheel");
    const double base = nose->mountPosition.z - right->mountPosition.z;
    // Written as a negation so that a base that is not a number is refused as well. Nothing is
    // shared out or sized in that case.
    if (!(base > 0.0)) return invalidLocations();
    nose->loadShare = static_cast<float>((cg.z - right->mountPosition.z) / base);
    left->loadShare = right->loadShare = static_cast<float>((nose->mountPosition.z - cg.z) / base * 0.5);
    // sizeSpring comes after the shares are set, because the spring is sized for the load the
    // wheel carries.
    nose->sizeSpring();
    right->sizeSpring();
    left->sizeSpring();
}

// The same balance as the tricycle with the single wheel behind. With the mains at z 2, the tail
// at -18 and the CG at 0, the base is 20, the tail carries 2/20 and each main half of 18/20, or
// 0.45.
void CWheelManager::layoutTailDragger() {
    CWheel* tail = wheelDynamics_[0];
    CWheel* left = tail;
    CWheel* right = tail;
    for (CWheel* w : wheelDynamics_) {
        if (w->mountPosition.z < tail->mountPosition.z) tail = w;
        if (w->mountPosition.x < left->mountPosition.x) left = w;
        if (w->mountPosition.x > right->mountPosition.x) right = w;
    }
    nameIfUnnamed(tail, "TailWheel");
    nameIfUnnamed(left, "LeftWheel");
    nameIfUnnamed(right, "RightWheel");
    const double base = right->mountPosition.z - tail->mountPosition.z;
    if (!(base > 0.0)) return invalidLocations();
    tail->loadShare = static_cast<float>((right->mountPosition.z - cg.z) / base);
    left->loadShare = right->loadShare = static_cast<float>((cg.z - tail->mountPosition.z) / base * 0.5);
    tail->sizeSpring();
    right->sizeSpring();
    left->sizeSpring();
}

// Finds the four corners, then balances front against rear and halves each axle's share between
// its sides. With the front at z 6, the rear at -4 and the CG at 0, each rear wheel gets 0.3 and
// each front wheel 0.2.
void CWheelManager::layoutQuad() {
    CWheel* rf = wheelDynamics_[0];
    CWheel* lf = rf;
    CWheel* rr = rf;
    CWheel* lr = rf;
    for (CWheel* w : wheelDynamics_) {
        const SVector& p = w->mountPosition;
        // A wheel takes over a corner only if it lies at least as far out along both axes. Equal
        // values count, so two wheels on one axle can still replace each other by x alone.
        if (p.z >= rf->mountPosition.z && p.x >= rf->mountPosition.x) rf = w;
        if (p.z >= lf->mountPosition.z && p.x <= lf->mountPosition.x) lf = w;
        if (p.z <= rr->mountPosition.z && p.x >= rr->mountPosition.x) rr = w;
        if (p.z <= lr->mountPosition.z && p.x <= lr->mountPosition.x) lr = w;
    }
    nameIfUnnamed(rf, "RightFrontWheel");
    nameIfUnnamed(lf, "LeftFrontWheel");
    nameIfUnnamed(rr, "RightRearWheel");
    nameIfUnnamed(lr, "LeftRearWheel");
    const double base = lf->mountPosition.z - lr->mountPosition.z;
    if (!(base > 0.0)) return invalidLocations();
    rr->loadShare = lr->loadShare = static_cast<float>((lf->mountPosition.z - cg.z) / base * 0.5);
    rf->loadShare = lf->loadShare = static_cast<float>((cg.z - lr->mountPosition.z) / base * 0.5);
    lf->sizeSpring();
    rf->sizeSpring();
    lr->sizeSpring();
    rr->sizeSpring();
}

// Lets a brake go once nobody is applying it. A marker of -1, from setBrakes, holds the brake
// indefinitely. A marker of 1, from rateBrakes, counts up each sub-step: with 4 sub-steps it goes
// 2, 3, 4, 5, then 0, and the release starts on the call after that. A parked wheel is left alone.
inline void CWheelManager::ageBrake(CWheel& w) {
    if (w.parkingHold) return;
    if (w.brakeChannel == 0 || w.brakeMarker != 0) {
        if (w.brakeMarker == 0) return;  // nothing to age
        const int steps = vehicle_ ? vehicle_->subStepCount() : 1;
        if (w.brakeMarker > steps)
            w.brakeMarker = 0;
        else if (w.brakeMarker > 0)
            ++w.brakeMarker;
        return;
    }
    // A released brake stays released.
    if (w.brake == 0.0f && !std::signbit(w.brake)) return;
    float value = w.brake;
    rateLimit(0.0f, 1.0f, &value, static_cast<float>(step));
    w.brake = static_cast<float>(clampTo(value, 0.0, 1.0));
}

// Steps all enabled wheels against the ground, sums their forces into force and moment, and lets
// the deepest one decide how the vehicle is lifted or pushed back. Expects computeForces to have
// zeroed the sums. Returns 0 when nothing touches.
int CWheelManager::resolveContacts() {
    if (wheels_.empty()) return 0;
    // The totals from before the wheels act are kept, because the hold further down must cancel
    // them as well as the motion.
    savedForce = totalForce;
    savedMoment = totalMoment;
    for (CWheel* w : wheelDynamics_) {
        ageBrake(*w);
        if (w->brake > 0.0f) brakeActive_ = 1;
    }
    if (contactState() == 2) wave_.step(step);
    wheelContacts = contacts = 0;
    CWheel* deepest = nullptr;
    for (const auto& owned : wheels_) {
        CWheel* w = owned.get();
        if (!w->enabled) continue;
        bool touching = false;
        switch (w->dynamic) {
            case CWheel::kWheel:
            case CWheel::kFloat:
            case CWheel::kSki:
                touching = w->contactWheel();
                break;
            case CWheel::kBumper:
                touching = w->contactBumper();
                break;
            default:
                GTFO("Unknown Wheel Dynamic");
                return 0;
        }
        if (!touching) continue;
        ++contacts;
        // On a tie the earlier wheel stays the deepest.
        if (!deepest || w->remaining > deepest->remaining) deepest = w;
        force = force + w->force;
        moment = moment + w->moment;
        // Bumpers add force but do not count as wheels on the ground, so a vehicle lying on a
        // bumper does not meet the hold condition by that contact.
        if (w->dynamic != CWheel::kBumper) ++wheelContacts;
    }
    // Runs before the early return so that the skids also ease back in the air: with nothing
    // touching, the moment is zero and so is the target. A gain of 0.0001 and a moment of 5000
    // give a target of 0.5.
    if (layout_ == kSkids) {
        const float target = static_cast<float>(clampTo(skidGain_ * moment.z, -1.0, 1.0));
        lagFilter(target, 3.0f, &skidValue_, static_cast<float>(step));
    }
    if (!contacts) return 0;
    const int bits =
        deepest->dynamic == CWheel::kBumper ? deepest->deepestBumperResponse() : deepest->deepestResponse();
    // Bit 1 lifts the vehicle by what is left of the deepest wheel's penetration; bit 2 takes away
    // the velocity into the ground, which groundContact then hands back. Both use one wheel, so
    // several contacts do not correct the same depth twice.
    if ((bits & 1) && vehicle_) vehicle_->raise(deepest->remaining);
    if (bits & 2) {
        pushBackFlag = 1;
        worldVelocity = worldVelocity - deepest->intoGround;
    }
    for (double* c : {&force.x, &force.y, &force.z, &moment.x, &moment.y, &moment.z})
        if (std::fabs(*c) <= 0.0001) *c = 0.0;
    // At walking pace and below, a whole sub-step of friction can exceed what is needed to stop
    // and would drive the vehicle backwards. The step test also guards the divisions below.
    if (wheelContacts == wheelDynamicCount() && bodyVelocity.length() < holdSpeed_ && step > 0.0) {
        // The force that brings the vehicle to rest in exactly one sub-step, less what already
        // acts on it. With a mass of 100, a z velocity of 0.5, a step of 0.01 and 300 already
        // applied along z, that is -5000 - 300 = -5300.
        const SVector holdForce = bodyVelocity * (-(weight / kGravityFt / step)) - savedForce;
        const SVector holdMoment =
            SVector(inertia.x * angularVelocity.x, inertia.y * angularVelocity.y, inertia.z * angularVelocity.z) *
                (-1.0 / step) -
            savedMoment;
        // Trims a sum only where it overshoots the hold in the same direction. Against a hold of
        // -5300, a sum of -8000 becomes -5300, while -2000 or anything positive stays as it is.
        auto limit = [](double& summed, double hold) {
            if ((hold > 0.0 && summed > hold) || (hold < 0.0 && summed < hold)) summed = hold;
        };
        limit(force.x, holdForce.x);
        limit(force.z, holdForce.z);
        limit(moment.y, holdMoment.y);
        // Wheels locked by the parking brake do not roll: the tyres' grip holds the vehicle
        // still against whatever pushes it (the engine at full power too), up to that grip.
        // The brake's own force fades to nothing at rest, so without this it creeps.
        const double grip = parkingGrip();
        const double wanted = std::hypot(holdForce.x, holdForce.z);
        if (grip > 0.0 && wanted > 0.0) {
            // With a grip of 4000 against a wanted 5000 the share is 0.8, so the vehicle still
            // slides, but slower. Only a full share stops the turning about the vertical axis too.
            const double share = std::min(1.0, grip / wanted);
            force.x = holdForce.x * share;
            force.z = holdForce.z * share;
            if (share >= 1.0) moment.y = holdMoment.y;
        }
    }
    return 1;
}

// Sums static friction times strut load times brake factor over the wheels that can really hold:
// enabled, parked, braked, touching and not blown. Returns 0 if none qualifies, which leaves the
// hold to the trimming alone.
double CWheelManager::parkingGrip() const {
    const int s = surface_ >= 0 && surface_ < kSurfaceCount ? surface_ : 0;
    double grip = 0.0;
    for (const CWheel* w : wheelDynamics_) {
        if (!w->enabled || !w->parkingHold || w->brakeChannel == 0 || w->contactCount <= 0 || w->isBlown()) continue;
        grip += static_cast<double>(w->staticFriction[s].value) * w->strutVector.length() * w->brakeFactor;
    }
    return grip;
}

// Works out one sub-step's forces and adds them to the totals. crashFlag is not reset with the
// other flags: it stands until groundContact reports it or the settling time wipes it.
int CWheelManager::computeForces() {
    if (wheels_.empty()) return 0;
    contactFlag = pushBackFlag = invertedFlag = 0;
    force = moment = SVector();
    if (resolveContacts()) contactFlag = 1;
    SVector dragForce, dragMoment, sumForce, sumMoment;
    bool drag = false;
    CWheel::SDragAir air;
    // Gear drag is added after resolveContacts, so it takes no part in the trimming of forces near
    // standstill.
    for (CWheel* w : wheelDynamics_) {
        if (w->gearDrag(dragForce, dragMoment, air)) {
            drag = true;
            sumForce = sumForce + dragForce;
            sumMoment = sumMoment + dragMoment;
        }
    }
    if (drag) {
        contactFlag = 1;
        force = force + sumForce;
        moment = moment + sumMoment;
    }
    if (contactFlag) {
        totalForce = totalForce + force;
        totalMoment = totalMoment + moment;
    }
    // For a while after repairAll a crash raised by the wheels is dropped, so a vehicle that is
    // still settling is not wrecked again. This must follow resolveContacts to catch a flag raised
    // in the same sub-step.
    if (settleTimer_ > 0.0f) {
        crashFlag = 0;
        settleTimer_ -= static_cast<float>(step);
        if (settleTimer_ < 0.0f) settleTimer_ = 0.0f;
    }
    return contactFlag;
}

void CWheelManager::animate(double dt) {
    // Maps the skid value from -1..1 to the key range 0..1, so level skids sit at 0.5.
    if (layout_ == kSkids && skidParts_) skidParts_->setKeyValue((skidValue_ + 1.0f) * 0.5f);
    for (const auto& wheel : wheels_) wheel->animateWheel(dt);
    if (!debugOutput_) return;
    for (const auto& wheel : wheels_) wheel->writeDebugFile(wheelDebugTime);
    wheelDebugTime += dt;
}

void CWheelManager::stopSounds() {
    for (const auto& wheel : wheels_) wheel->stopSounds();
}

void CWheelManager::bindModel(CModelManager* model) {
    // A model manager of another type gives null here, and the parts and wheels are then bound to
    // null.
    keyframeModel_ = dynamic_cast<CKeyframeModelManager*>(model);
    if (skidParts_) skidParts_->setModelManager(keyframeModel_);
    for (const auto& wheel : wheels_) wheel->bindModel(keyframeModel_);
}

void CWheelManager::postStep(double dt) {
    animate(dt);
    if (carrier_) checkObstacle(dt, carrier_->position(), carrier_->velocityWorld());
}

// Looks for an obstacle along the path covered in dt and crashes the vehicle on a hit. This calls
// crash() directly, without crashFlag, so the settling time after a repair does not hold it back.
bool CWheelManager::checkObstacle(double dt, const SPosition& position, const SVector& velocity) {
    SVector path = velocity * dt;
    const double length = path.length();
    // Standing still there is no path to meet anything along.
    if (!vehicle_ || !(length > 0.0)) return false;
    // A short path is stretched to length 1 in the same direction: a move of 0.2 is still tested
    // one unit ahead.
    if (length < 1.0) path = path * (1.0 / length);
    SPosition end;
    copyPosition(end, position);
    end = addVector(end, path);
    if (!vehicle_->obstacleOn(position, end)) return false;
    crash();
    return true;
}

void CWheelManager::crash() {
    postFlightEvent(translateText("Crashed"), 2, carrier_, makeTag("fatl"), 5);
    // The event goes out even without a vehicle; only the freeze needs one.
    if (carrier_) carrier_->freeze();
}

void CWheelManager::resumeSounds() {
    for (const auto& wheel : wheels_) wheel->resumeSounds();
}

// A positive number shows that wheel, anything else the manager's own sums. An unknown wheel
// prints nothing.
void CWheelManager::debugPrint(CDebugTextTarget& target, int i) {
    if (i > 0) {
        if (CWheel* wheel = getWheel(i)) wheel->debugLines(target);
        return;
    }
    debugPrintVector(target, force, "F %6.0f %6.0f %6.0f");
    debugPrintVector(target, moment, "M %6.0f %6.0f %6.0f");
    debugPrintVector(target, totalForce, "tF %6.0f %6.0f %6.0f");
    debugPrintVector(target, totalMoment, "tM %6.0f %6.0f %6.0f");
    debugPrintVector(target, bodyVelocity, "bGS %6.0f %6.0f %6.0f");
}

// An unknown surface keeps the last valid one; surface 0 is used only if there has been none yet.
void CWheelManager::setSurface(int i) {
    if (i >= 0 && i < kSurfaceCount)
        surface_ = i;
    else if (surface_ < 0)
        surface_ = 0;
}

void CWheelManager::setSurfaceCondition(int c) {
    static const float kFactors[] = {1.0f, 0.95f, 0.9f, 0.8f, 0.5f, 0.1f};
    // Values outside 1 to 5 mean full friction, so 4 gives 0.5 and 7 gives 1.
    const float factor = c >= 1 && c <= 5 ? kFactors[c] : 1.0f;
    for (CWheel* w : wheelDynamics_) w->condition = factor;
}

double CWheelManager::steerFrictionFactor() const {
    const int s = surface_ >= 0 && surface_ < kSurfaceCount ? surface_ : 0;
    // The first steerable wheel stands for all of them, and without one the factor is 0.
    for (const CWheel* w : wheelDynamics_) {
        if (w->steerMode == 0) continue;
        double friction = w->dynamicFriction[s].value;
        if (!ignoreSlickness) friction *= w->condition;
        return friction * w->lateralSlope * w->loadShare * w->maxSteer;
    }
    return 0.0;
}

bool CWheelManager::isAnyRetractable() const {
    for (const auto& w : wheels_)
        if (w->transitTime > 0.0f) return true;
    return false;
}

bool CWheelManager::isAnyWorn() const {
    for (const auto& w : wheels_)
        for (const CDamageData& d : w->damage)
            if (d.isWornOut()) return true;
    return false;
}

void CWheelManager::repairAll() {
    for (const auto& w : wheels_) w->repair();
    // Relies on the contact count of the last sub-step: a vehicle on the ground gets its gear down
    // at once, since there is no room to swing it out.
    if (contacts > 0 && !isGearExtended()) setAllExtended();
    settleTimer_ = 2.0f;
}

// Counts only wheels, not bumpers, floats or skis, and skips damage kinds that are disabled or
// have no life set.
double CWheelManager::totalDamage() const {
    double sum = 0.0;
    for (CWheel* w : wheelDynamics_)
        for (int i = 0; i < CWheel::kDamageCount; ++i)
            if (w->damage[i].enabled && hasLife(w->damage[i])) sum += w->damageLevel(static_cast<CWheel::Damage>(i));
    return sum;
}

// Sets the end state at once for all wheels, bumpers included, unlike retractGear, which only
// starts the movement. gearPosition runs from 0, retracted, to transitTime, extended.
void CWheelManager::setAllRetracted() {
    for (const auto& w : wheels_) {
        w->gearState = CWheel::kRetracted;
        w->gearPosition = 0.0f;
    }
}

void CWheelManager::setAllExtended() {
    for (const auto& w : wheels_) {
        w->gearState = CWheel::kExtended;
        w->gearPosition = w->transitTime;
    }
}

void CWheelManager::setSteering(double x) {
    for (CWheel* w : wheelDynamics_) w->steering = w->steerMode != 0 ? static_cast<float>(x) : 0.0f;
}

void CWheelManager::noteBrakeActive() {
    for (CWheel* w : wheelDynamics_)
        if (w->brake > 0.0f) brakeActive_ = 1;
}

// Channel 0 in the call means all channels, but channel 0 on a wheel means it has no brake. A
// nonzero value is marked -1 and so holds until the next command; zero clears the marker.
void CWheelManager::setBrakes(double value, int channel) {
    for (CWheel* w : wheelDynamics_) {
        if (w->brakeChannel == 0 || (channel != 0 && channel != w->brakeChannel)) continue;
        w->brake = static_cast<float>(value);
        w->brakeMarker = value != 0.0 ? -1 : 0;
    }
    noteBrakeActive();
}

// Builds the brake up gradually, at a third of the rate ageBrake uses to release it. The marker of
// 1 soon runs out, so the call has to be repeated while the brake is wanted.
void CWheelManager::rateBrakes(int channel) {
    for (CWheel* w : wheelDynamics_) {
        if (w->brakeChannel == 0 || (channel != 0 && channel != w->brakeChannel) || w->parkingHold) continue;
        float value = w->brake;
        rateLimit(1.0f, 0.3333f, &value, static_cast<float>(step));
        w->brake = static_cast<float>(clampTo(value, 0.0, 1.0));
        w->brakeMarker = 1;
    }
    noteBrakeActive();
}

void CWheelManager::setParkingBrake(int on, int channel) {
    for (CWheel* w : wheelDynamics_) {
        if (w->brakeChannel == 0 || (channel != 0 && channel != w->brakeChannel)) continue;
        // The hold flag keeps ageBrake and rateBrakes off the wheel, so the brake stays full until
        // it is cleared here or toggled.
        w->parkingHold = on;
        w->brake = on ? 1.0f : 0.0f;
    }
    noteBrakeActive();
}

void CWheelManager::toggleParkingBrake() {
    // Each wheel flips its own state, so wheels that differ beforehand still differ afterwards.
    for (CWheel* w : wheelDynamics_) {
        if (w->brakeChannel == 0) continue;
        w->parkingHold = w->parkingHold ? 0 : 1;
        w->brake = w->parkingHold ? 1.0f : 0.0f;
    }
    noteBrakeActive();
}

bool CWheelManager::isParkingBrakeSet() const {
    for (CWheel* w : wheelDynamics_)
        if (w->parkingHold) return true;
    return false;
}

bool CWheelManager::isAnyBrakeApplied() const {
    for (CWheel* w : wheelDynamics_)
        if (w->brake != 0.0f) return true;
    return false;
}

// Reading clears the flag, so a brake applied at any time since the last call is reported once; a
// second reader would miss it.
int CWheelManager::takeBrakeActive() {
    const int active = brakeActive_;
    brakeActive_ = 0;
    return active;
}

void CWheelManager::retractGear() {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kRetracted) w->gearState = CWheel::kRetracting;
}

void CWheelManager::extendGear() {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kExtended) w->gearState = CWheel::kExtending;
}

// With no entries in wheelDynamics_ this is true, and so is isGearExtended.
bool CWheelManager::isGearRetracted() const {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kRetracted) return false;
    return true;
}

std::int32_t CWheelManager::legState(std::int32_t leg) const {
    const CWheel* wheel = getWheel(leg);
    return wheel ? wheel->gearState : 0;
}

bool CWheelManager::isGearExtended() const {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kExtended) return false;
    return true;
}

bool CWheelManager::isGearInTransit() const {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kRetracted && w->gearState != CWheel::kExtended) return true;
    return false;
}

double CWheelManager::steeringGain(double feetPerSecond) const {
    // The table is looked up in knots, so 100 feet per second reads the entry near 59. Without a
    // table the gain is 1, which changes nothing.
    return steeringTable_ ? steeringTable_->lookup(feetPerSecond * kKnotsPerFps) : 1.0;
}

double CWheelManager::brakeGain(double feetPerSecond) const {
    return brakeTable_ ? brakeTable_->lookup(feetPerSecond * kKnotsPerFps) : 1.0;
}

// ---- the wheel subsystem ----

int CWheelSubsystem::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("wNum")) {
        stream.readInt(wheelNumber_);
        return kHandled;
    }
    return CDependent::handleTag(tagText, stream);
}

// Anything but a CWheelManager leaves manager_ null, and receiveMessage then answers 0 for the
// wheel's state.
void CWheelSubsystem::connect() { manager_ = dynamic_cast<CWheelManager*>(vehicleLink().wheelManager(owner_)); }

CWheelSubsystem* CWheelSubsystem::clone() const {
    auto* copy = new CWheelSubsystem;
    static_cast<CDependent&>(*copy) = *this;
    copy->manager_ = manager_;
    copy->wheelNumber_ = wheelNumber_;
    return copy;
}

// Answers get and set messages addressed to this unit and passes the rest on. A set acts first and
// the reply gives the state afterwards: "_dn_" on a retracted wheel starts it moving and answers
// 0, as it is not down yet.
int CWheelSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || message.group != unitId_)
        return CDependent::receiveMessage(id, group, message);
    const bool set = id == kMessageSetData;
    CWheel* w = manager_ ? manager_->getWheel(wheelNumber_) : nullptr;
    std::int32_t answer = 0;
    switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
        case makeTag("_dn_"):
            if (w && set && w->gearState != CWheel::kExtended) w->gearState = CWheel::kExtending;
            answer = w && w->gearState == CWheel::kExtended;
            break;
        case makeTag("_up_"):
            if (w && set && w->gearState != CWheel::kRetracted) w->gearState = CWheel::kRetracting;
            answer = w && w->gearState == CWheel::kRetracted;
            break;
        case makeTag("_is_"):
            answer = w && w->transitTime > 0.0f;
            break;
        case makeTag("xsit"):
            if (w && set) {
                // The toggle works only from either end; a wheel already moving carries on in its
                // direction.
                if (w->gearState == CWheel::kRetracted)
                    w->gearState = CWheel::kExtending;
                else if (w->gearState == CWheel::kExtended)
                    w->gearState = CWheel::kRetracting;
            }
            answer = w && w->gearState != CWheel::kRetracted && w->gearState != CWheel::kExtended;
            break;
        case makeTag("fail"):
            if (w && set) w->failed = message.intValue() != 0;
            answer = w ? w->failed : 0;
            break;
        case makeTag("nabl"):
            if (w && set) w->enabled = message.intValue() != 0;
            answer = w ? w->enabled : 0;
            break;
        case makeTag("wNum"):
            // The wheel was looked up above, so a new number takes effect with the next message.
            if (set) wheelNumber_ = message.intValue();
            answer = wheelNumber_;
            break;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
    message.replyInt(this, answer);
    return 1;
}
