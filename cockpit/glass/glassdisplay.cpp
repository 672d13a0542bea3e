/*
 * Holds what the glass displays share: links to four source subsystems, the power state,
 * brightness and the answering of messages. handleTag reads a link's message from the stream,
 * connect sends it and keeps the responder if its class fits, and accessors then read through that
 * pointer. A copy takes over the messages but not the pointers, so it has to be connected before
 * its links work.
 */
#include "cockpit/glass/glassdisplay.h"

#include "core/math/units.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/radio/autopilotpanel.h"
#include "core/sim/simobject.h"
#include "support/clone.h"
#include "support/tag.h"

namespace {

// Shares its index with sourceMessages_ and sources_, so the order here must follow the class's
// source constants.
constexpr std::uint32_t kGlassSourceTags[CGlassDisplay::kSourceCount] = {makeTag("alti"), makeTag("aspd"),
                                                                         makeTag("ap__"), makeTag("vs__")};

// The responder when it is of the class the link expects. The altimeter, airspeed and
// vertical speed indicator subsystems have no classes here yet, so those links stay empty
// and each display falls back on the owner's own values.
CEventHandler* glassSourceOfClass(int which, CEventHandler* responder) {
    if (which == CGlassDisplay::kAutopilotSource) return dynamic_cast<CAutopilotPanel*>(responder);
    return nullptr;
}

}  // namespace

const SClassInfo CGlassDisplay::classRecord("CGlassDisplay", makeTag("dpnd"), nullptr, &CDependent::classRecord, 0);

CGlassDisplay::CGlassDisplay(std::uint32_t classTag) : CDependent(classTag) { hardware_ = hardware::OTHER; }

CGlassDisplay::~CGlassDisplay() {
    for (EventMessage*& m : sourceMessages_) {
        delete m;
        m = nullptr;
    }
}

CGlassDisplay& CGlassDisplay::operator=(const CGlassDisplay& other) {
    // Without this early return, assigning a display to itself would clear its connected sources
    // in the loop below.
    if (&other == this) return *this;
    CDependent::operator=(other);
    on_ = other.on_;
    // Each copied message addresses the copy; the sources are found again by connect.
    for (int i = 0; i < kSourceCount; ++i) {
        EventMessage::replaceWithCopy(this, sourceMessages_[i], other.sourceMessages_[i]);
        sources_[i] = nullptr;
    }
    return *this;
}

CDependent* CGlassDisplay::clone() const { return cloneOf(*this); }

int CGlassDisplay::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kSourceCount; ++i) {
        if (kGlassSourceTags[i] == tag) {
            EventMessage::readSpec(this, stream, sourceMessages_[i]);
            return kHandled;
        }
    }
    return CDependent::handleTag(tagText, stream);
}

void CGlassDisplay::connect() {
    CDependent::connect();
    for (int i = 0; i < kSourceCount; ++i) {
        // Cleared first, so a link without a message or answered by the wrong class ends up empty
        // instead of keeping what an earlier connect found.
        sources_[i] = nullptr;
        EventMessage* m = sourceMessages_[i];
        if (!m) continue;
        m->receiver = static_cast<CDependent*>(this);
        m->send(kMessageGetData, m->group, m->system);
        if (m->responder) sources_[i] = glassSourceOfClass(i, m->responder);
    }
    activate();
}

void CGlassDisplay::poll(float&) {
    const std::int32_t activity = isActive();
    if (activity != on_) on_ = activity;
    updateTimers();
}

int CGlassDisplay::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_ || !message.matchAddressPart(kAddressHardware, hardware_) ||
        !message.matchAddressPart(kAddressUnit, unitNumber_))
        return 0;
    // Every question that passes the address check is answered here, whatever its data tag, and
    // does not reach CDependent; other messages do.
    if (id == kMessageGetData) {
        // A read-only message only records who answered.
        message.answerInt(this, 0);
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}

void CGlassDisplay::brighter() {
    brightness_ += brightnessStep_;
    if (brightness_ > 1.0f) brightness_ = 1.0f;
}

void CGlassDisplay::dimmer() {
    brightness_ -= brightnessStep_;
    if (brightness_ < 0.0f) brightness_ = 0.0f;
}

CAutopilotPanel* CGlassDisplay::autopilotPanel() const {
    // The static cast is enough because connect stores only what passed the dynamic_cast to this
    // class. Without a panel the result is null.
    return static_cast<CAutopilotPanel*>(sources_[kAutopilotSource]);
}

float CGlassDisplay::indicatedAirspeed() const {
    const auto* vehicle = dynamic_cast<const CSimulatedObject*>(owner());
    // With no owner, or one that is not a simulated object, the speed reads 0.
    if (!vehicle) return 0.0f;
    return static_cast<float>(vehicle->velocityBody().z * KNOTS_PER_FPS);
}
