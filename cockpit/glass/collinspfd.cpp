/*
 * Holds and updates the state behind a primary flight display: mode codes, deviations, marker
 * lights, speed bugs and decision height. handleTag reads link descriptions, and connect sends a
 * message along each one to find its source, looks up the vehicle's radios and picks the side to
 * follow. Each poll then runs updateTimers, which copies readings from the chosen autopilot panel,
 * radio and audio panel into plain fields. Messages and panel operations change some of the same
 * fields between polls. Sources that were not found stay null and are skipped, so connect has to
 * run before live readings appear.
 */
#include "cockpit/glass/collinspfd.h"

#include <algorithm>
#include <cstdio>

#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/radio/adf.h"
#include "core/radio/audiopanel.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/navindication.h"
#include "core/radio/radio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/monitors.h"
#include "platform/paths.h"
#include "support/clone.h"
#include "support/tag.h"

namespace {

// The position of a tag here is the slot in links_ that handleTag fills, so the order must match
// ELink.
constexpr std::uint32_t kPfdLinkTags[CCollinsPFD::kLinkCount] = {makeTag("alt1"), makeTag("alt2"), makeTag("aoaI"),
                                                                 makeTag("cnvd"), makeTag("ap1_"), makeTag("ap2_")};
// The order connect asks them in.
constexpr int kPfdConnectOrder[CCollinsPFD::kLinkCount] = {CCollinsPFD::kAltimeter1, CCollinsPFD::kAltimeter2,
                                                           CCollinsPFD::kFastSlow,   CCollinsPFD::kNavDisplay,
                                                           CCollinsPFD::kAutopilot1, CCollinsPFD::kAutopilot2};

// Indexed by the lateral codes that updateModes assigns, for example 6 for "LOC1". The last entry
// lies past the bound in lateralModeText and is never returned.
const char* const kPfdLateralModes[] = {"OFF ", "ROLL", "HDG ", "FHDG", "VOR1", "VOR2",
                                        "LOC1", "LOC2", "FLOC", "FWPT", "COUNT"};
// Indexed by the vertical codes from updateModes. Inserting a text in the middle shifts the later
// codes, including the climb modes, which are computed as 3 plus the climb number.
const char* const kPfdVerticalModes[] = {"OFF ", " GS ", "PITCH", " VS ",     "LCLM", "MCLM", "HCLM", "ALT ",
                                         "ALTS CAP", "ALTS", "VNAV", "DES ", "IAS ", "MACH", "COUNT"};

constexpr int kPfdMaxDecisionHeight = 2500;
// Upper end, inclusive, of the speeds accepted from the panels and from the autopilot's target.
constexpr float kPfdMaxSpeed = 500.0f;

// The meter's speed error over its outer limit: −1 slow … +1 fast.
float fastSlowReading(const CFastSlowMeter& meter) { return meter.deflection(); }

}  // namespace

const SClassInfo CCollinsPFD::classRecord("CCollinsPFD", makeTag("cpfd"), nullptr, &CGlassDisplay::classRecord, 0);

CCollinsPFD::CCollinsPFD() : CCollinsPFD(makeTag("cpfd")) {}

// reset is virtual, but during construction the call reaches this class's version, so a derived
// class must set up its own state itself.
CCollinsPFD::CCollinsPFD(std::uint32_t classTag) : CGlassDisplay(classTag) { reset(); }

// Only the link messages are owned. The sources found by connect belong to others and are not
// deleted.
CCollinsPFD::~CCollinsPFD() {
    for (EventMessage*& m : links_) {
        delete m;
        m = nullptr;
    }
}

// Copies the pilot's settings, not the readings, which the next updates work out again. The copy
// constructor also comes through here, after the delegated constructor has left the links null.
// The self-assignment test matters because the code below would otherwise clear this object's own
// sources.
CCollinsPFD& CCollinsPFD::operator=(const CCollinsPFD& other) {
    if (&other == this) return *this;
    CGlassDisplay::operator=(other);
    angleOfAttackShown_ = other.angleOfAttackShown_;
    flightDirectorShown_ = other.flightDirectorShown_;
    std::copy(std::begin(other.vSpeedShown_), std::end(other.vSpeedShown_), vSpeedShown_);
    std::copy(std::begin(other.vSpeedValue_), std::end(other.vSpeedValue_), vSpeedValue_);
    speedTargetShown_ = other.speedTargetShown_;
    speedTarget_ = other.speedTarget_;
    decisionHeight_ = other.decisionHeight_;
    // Each copied link addresses the copy; everything linked is found again by connect.
    for (int i = 0; i < kLinkCount; ++i) EventMessage::replaceWithCopy(this, links_[i], other.links_[i]);
    altimeters_[0] = altimeters_[1] = nullptr;
    fastSlow_ = nullptr;
    navDisplay_ = nullptr;
    autopilots_[0] = autopilots_[1] = nullptr;
    navRadios_[0] = navRadios_[1] = navSelected_ = nullptr;
    audioPanels_[0] = audioPanels_[1] = audioSelected_ = nullptr;
    adfs_[0] = adfs_[1] = adfSelected_ = nullptr;
    apSelected_ = nullptr;
    altSelected_ = nullptr;
    return *this;
}

CDependent* CCollinsPFD::clone() const { return cloneOf(*this); }

// Restores the starting values but leaves the links, the sources found by connect and the digit
// font alone, so it can run without a new connect.
void CCollinsPFD::reset() {
    angleOfAttackShown_ = 0;
    fastSlowValue_ = 0.0f;
    decisionHeightAlert_ = 0;
    markerLit_ = 0;
    markerKind_ = 1;
    altitudeAlert_ = 0;
    bankScaleGeometry_ = 0.8660254f;
    rollCos_ = rollSin_ = rollCos90_ = rollSin90_ = 0.0f;
    sphereX_ = sphereY_ = 0;
    sphereRadius_ = 0.0f;
    pitchOffset_ = pitchUnit_ = 0.0f;
    verticalArmed_ = verticalActive_ = lateralArmed_ = lateralActive_ = 0;
    flightDirectorShown_ = 1;
    fdPitch_ = fdRoll_ = 0.0f;
    autopilotSide_ = 0;
    autopilotEngaged_ = 0;
    // -1 means that no V-speed is being edited. The V-speed accessors test for it before using it
    // as an index.
    selectedVSpeed_ = -1;
    for (int i = 0; i < 4; ++i) {
        vSpeedShown_[i] = 1;
        vSpeedValue_[i] = 0.0f;
    }
    editTimer_ = 0.0f;
    speedTargetShown_ = 1;
    speedTarget_ = 0.0f;
    yawDamper_ = 0;
    tapeTop_ = tapeWidth_ = scaleWidth_ = 0;
    glideslopeShown_ = 0;
    glideslopeDeviation_ = 0.0f;
    lateralShown_ = 0;
    navaidKind_ = 1;
    lateralDeviation_ = 0.0f;
    decisionHeight_ = 200;
    halfSecondClock_ = 0.0f;
    halfSecondToggle_ = 0;
}

// Out-of-range codes give an empty text rather than null, so the result can be printed without a
// test.
const char* CCollinsPFD::lateralModeText(int code) {
    return code >= 0 && code < 10 ? kPfdLateralModes[code] : "";
}

const char* CCollinsPFD::verticalModeText(int code) {
    return code >= 0 && code < 14 ? kPfdVerticalModes[code] : "";
}

// ---- description and links ----

int CCollinsPFD::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kLinkCount; ++i) {
        if (kPfdLinkTags[i] == tag) {
            EventMessage::readSpec(this, stream, links_[i]);
            return kHandled;
        }
    }
    // Tags that name none of the six links are left to the base class.
    return CGlassDisplay::handleTag(tagText, stream);
}

// May run again: the linked pointers are cleared first, so a link that no longer gets an answer
// ends up null instead of keeping an old source.
void CCollinsPFD::connect() {
    CGlassDisplay::connect();
    altimeters_[0] = altimeters_[1] = nullptr;
    fastSlow_ = nullptr;
    navDisplay_ = nullptr;
    autopilots_[0] = autopilots_[1] = nullptr;
    for (int which : kPfdConnectOrder) {
        EventMessage* m = links_[which];
        if (!m) continue;
        m->receiver = static_cast<CDependent*>(this);
        // Cleared before sending, so that a responder left from an earlier send is not taken for
        // an answer to this one.
        m->responder = nullptr;
        m->send(kMessageGetData, m->group, m->system);
        CEventHandler* responder = m->responder;
        if (!responder) continue;
        switch (which) {
            case kAltimeter1:
            case kAltimeter2:
                // No altimeter subsystem answers yet: these links stay empty and the radio
                // altitude comes from the owner.
                break;
            // An answer from an object of another type casts to null, which the users of these
            // pointers treat like no answer.
            case kFastSlow: fastSlow_ = dynamic_cast<CFastSlowMeter*>(responder); break;
            case kNavDisplay: navDisplay_ = dynamic_cast<ICollinsND*>(responder); break;
            case kAutopilot1: autopilots_[0] = dynamic_cast<CAutopilotPanel*>(responder); break;
            case kAutopilot2: autopilots_[1] = dynamic_cast<CAutopilotPanel*>(responder); break;
            default: break;
        }
    }
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    for (int unit = 1; unit <= 2; ++unit) {
        // Units count from 1 and the arrays from 0, so unit 2 lands in slot 1.
        navRadios_[unit - 1] = findRadioByKind(vehicle, radiokind::kNav, unit);
        audioPanels_[unit - 1] = dynamic_cast<CAudioPanelRadio*>(findRadioByKind(vehicle, radiokind::kAudioPanel, unit));
        adfs_[unit - 1] = dynamic_cast<CAutoDirectionFinder*>(findRadioByKind(vehicle, radiokind::kADF, unit));
    }
    // The right-hand display follows side 2 but the altimeter of the first link, and the
    // left-hand one the other way round.
    const int side = unitNumber() == 2 ? 1 : 0;
    // Unit 2 gives side 1: navRadios_[1], autopilots_[1] and altimeters_[0]. Any other unit number
    // gives side 0 with altimeters_[1]. A later "nsys" message can move the navigation radio alone
    // to the other side, until connect runs again.
    navSelected_ = navRadios_[side];
    apSelected_ = autopilots_[side];
    audioSelected_ = audioPanels_[side];
    adfSelected_ = adfs_[side];
    altSelected_ = altimeters_[side == 1 ? 0 : 1];
}

// Returns 0 at once when group, hardware or unit do not match, without asking the base class. A
// tag handled here returns 1, and a matching message with an unknown tag or id goes on to the base
// class.
int CCollinsPFD::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_ || !message.matchAddressPart(kAddressHardware, hardware_) ||
        !message.matchAddressPart(kAddressUnit, unitNumber_))
        return 0;
    auto* self = static_cast<CDependent*>(this);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("aoai"): message.replyInt(self, angleOfAttackShown_); return 1;
            case makeTag("dh__"): message.replyInt(self, decisionHeight_); return 1;
            case makeTag("fbar"): message.replyInt(self, flightDirectorShown_ == 1 ? 1 : 0); return 1;
            case makeTag("nsys"):
                // Answers 1 only for the second radio. The null test keeps two missing radios from
                // comparing equal and reporting side 2.
                message.replyInt(self, navSelected_ && navSelected_ == navRadios_[1] ? 1 : 0);
                return 1;
            default: break;
        }
    } else if (id == kMessageSetData) {
        std::int32_t value = 0;
        message.getIntConverted(value);
        switch (dataTag) {
            case makeTag("aoai"): angleOfAttackShown_ = value; return 1;
            case makeTag("dh+_"):
                // The step comes from the message, unlike the fixed 10 of decisionHeightUp, and
                // the sum stops at the same upper limit.
                decisionHeight_ = std::min(decisionHeight_ + value, kPfdMaxDecisionHeight);
                return 1;
            case makeTag("dh-_"): decisionHeight_ = std::max(decisionHeight_ - value, 0); return 1;
            case makeTag("fbar"): flightDirectorShown_ = value != 0 ? 1 : 0; return 1;
            case makeTag("nsys"): navSelected_ = navRadios_[value != 0 ? 1 : 0]; return 1;
            default: break;
        }
    }
    return CGlassDisplay::receiveMessage(id, group, message);
}

// ---- panel operations ----

void CCollinsPFD::decisionHeightUp() {
    // Clamped rather than refused: 2495 goes to 2500, not 2505.
    decisionHeight_ = std::min(decisionHeight_ + 10, kPfdMaxDecisionHeight);
}

void CCollinsPFD::decisionHeightDown() { decisionHeight_ = std::max(decisionHeight_ - 10, 0); }

void CCollinsPFD::selectNextVSpeed() {
    // Cycles -1, 0, 1, 2, 3, 0. The timer must be restarted with it, because poll drops the
    // selection as soon as the timer is at zero.
    selectedVSpeed_ = selectedVSpeed_ >= 3 ? 0 : selectedVSpeed_ + 1;
    restartEditTimer();
}

void CCollinsPFD::setVSpeedShown(int shown) {
    // Without a selection there is no slot to write, and the edit timer is left as it was.
    if (selectedVSpeed_ < 0) return;
    vSpeedShown_[selectedVSpeed_] = shown;
    restartEditTimer();
}

int CCollinsPFD::vSpeedShown() const { return selectedVSpeed_ < 0 ? 0 : vSpeedShown_[selectedVSpeed_]; }

void CCollinsPFD::setVSpeedValue(float knots) {
    // An out-of-range speed is ignored, not clamped, so the old value stays. The timer restarts
    // either way.
    if (selectedVSpeed_ >= 0 && knots >= 0.0f && knots <= kPfdMaxSpeed) vSpeedValue_[selectedVSpeed_] = knots;
    restartEditTimer();
}

float CCollinsPFD::vSpeedValue() const { return selectedVSpeed_ < 0 ? 0.0f : vSpeedValue_[selectedVSpeed_]; }

void CCollinsPFD::syncSpeedTarget() {
    // The current airspeed is taken only when no edit is running, so a target being adjusted is
    // not overwritten.
    if (editTimer_ <= 0.0f) speedTarget_ = indicatedAirspeed();
    restartEditTimer();
}

void CCollinsPFD::setSpeedTarget(float knots) {
    if (knots >= 0.0f && knots <= kPfdMaxSpeed) {
        speedTarget_ = knots;
        // The panel gets the same target because in a speed mode updateModes reads it back from
        // there, and an old value in the panel would replace the one just set.
        if (apSelected_) apSelected_->setIasTargetKnots(knots);
    }
    restartEditTimer();
}

// ---- the digit font ----

void CCollinsPFD::activate() {
    CGlassDisplay::activate();
    // A filled font means the load was already tried, so later activations do not open the file
    // again.
    if (!digitFont_.empty()) return;
    constexpr int frameBytes = kDigitWidth * kDigitHeight;
    // Filled with solid blocks before the file is opened, so each early return below still leaves
    // a complete, drawable font.
    digitFont_.assign(static_cast<std::size_t>(frameBytes) * kDigitFrames, 255);
    std::FILE* file = platform::openResolved("art\\pfdfont.raw", "rb");
    if (!file) return;
    // 14 rows, each holding the row of the ten digits side by side.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(frameBytes) * kDigitFrames);
    const std::size_t got = std::fread(image.data(), 1, image.size(), file);
    std::fclose(file);
    // A short file is as good as a missing one: solid blocks, never half-read digits.
    if (got != image.size()) return;
    // Regroups the pixels so that each digit is contiguous. For digit 3, row 2, column 5, the
    // source index is 2*80 + 3*8 + 5 = 189 and the target index is 3*112 + 2*8 + 5 = 357.
    for (int row = 0; row < kDigitHeight; ++row)
        for (int frame = 0; frame < kDigitFrames; ++frame)
            for (int x = 0; x < kDigitWidth; ++x)
                digitFont_[static_cast<std::size_t>(frame) * frameBytes + row * kDigitWidth + x] =
                    image[static_cast<std::size_t>(row) * kDigitWidth * kDigitFrames + frame * kDigitWidth + x];
}

const std::uint8_t* CCollinsPFD::digitPixels(int digit) const {
    // Null before activation or for a digit outside 0 to 9, so callers must test the result.
    // Otherwise it points at 112 bytes inside digitFont_, which stays the owner.
    if (digitFont_.empty() || digit < 0 || digit >= kDigitFrames) return nullptr;
    return digitFont_.data() + static_cast<std::size_t>(digit) * kDigitWidth * kDigitHeight;
}

// ---- every step ----

void CCollinsPFD::poll(float& elapsed) {
    CGlassDisplay::poll(elapsed);  // runs updateTimers
    // Counted down after the base step, so a restart made by updateModes in this step already
    // loses this step's time.
    editTimer_ -= elapsed;
    if (editTimer_ <= 0.0f) {
        editTimer_ = 0.0f;
        // The selection lasts only while the timer is above zero. Any edit that restarts it gives
        // another ten seconds.
        selectedVSpeed_ = -1;
    }
    halfSecondClock_ += elapsed;
    // The remainder is kept, so the blink does not drift. A long step still flips the toggle once:
    // a clock at 1.3 runs down to 0.3 with a single change.
    if (halfSecondClock_ > 0.5f) {
        while (halfSecondClock_ > 0.5f) halfSecondClock_ -= 0.5f;
        halfSecondToggle_ = !halfSecondToggle_;
    }
}

void CCollinsPFD::updateTimers() {
    CGlassDisplay::updateTimers();
    if (apSelected_) updateModes(*apSelected_);
    if (navSelected_) updateNavigation(*navSelected_);
    if (audioSelected_) {
        // Kinds are 0 outer, 1 middle and 2 inner. If several lights are on, outer wins, then
        // inner, then middle. With none on, only the lit flag is cleared and the last kind stays.
        if (audioSelected_->light(CAudioPanelRadio::kOuterMarker)) {
            markerKind_ = 0;
            markerLit_ = 1;
        } else if (audioSelected_->light(CAudioPanelRadio::kInnerMarker)) {
            markerKind_ = 2;
            markerLit_ = 1;
        } else if (audioSelected_->light(CAudioPanelRadio::kMiddleMarker)) {
            markerKind_ = 1;
            markerLit_ = 1;
        } else {
            markerLit_ = 0;
        }
    }
    if (altSelected_) decisionHeightAlert_ = radioAltitude() <= static_cast<float>(decisionHeight_) ? 1 : 0;
    if (fastSlow_) fastSlowValue_ = fastSlowReading(*fastSlow_);
}

void CCollinsPFD::updateNavigation(CRadio& radio) {
    // Both scales are hidden first, so the return for a missing vehicle and failed tests below
    // leave them hidden instead of showing old deviations.
    lateralShown_ = 0;
    glideslopeShown_ = 0;
    const bool powered = radio.isPowered();
    // An unpowered radio counts as having no tuned station.
    CBasicNavaid* station = powered ? radio.tunedStation() : nullptr;
    if (auto* navaid = dynamic_cast<CNavaid*>(station)) {
        // The first matching bit decides, so a type with bits 8 and 1 gives kind 2. Without a
        // station, or with none of these bits, the previous kind stays.
        if (navaid->type & 8u)
            navaidKind_ = 2;
        else if (navaid->type & 1u)
            navaidKind_ = 1;
        else if (navaid->type & 64u)
            navaidKind_ = 0;
    }
    const auto* vehicle = dynamic_cast<const CVehicle*>(owner());
    if (!vehicle) return;
    // Without a linked navigation display the course is taken as 0.
    const std::int32_t course = navDisplay_ ? navDisplay_->getCourse() : 0;
    SNavIndication shown;
    computeNavIndication(*vehicle, station, radio.ilsLocalizer(), radio.glideSlopeSource(), course, shown);
    // Only a localizer moves the pointer: a VOR's course deviation is the navigation display's.
    if (shown.lateralFlag == 0 && shown.toFrom == navstate::kLocalizer) {
        lateralDeviation_ = static_cast<float>(shown.lateralDeviation);
        lateralShown_ = 1;
    }
    if (radio.ilsLocalizer() && shown.glideSlopeHidden == 0) {
        // The sign is turned round for the picture: an indicated 0.5 is stored as -0.5.
        glideslopeDeviation_ = -static_cast<float>(shown.glideSlopeDeviation);
        glideslopeShown_ = 1;
    }
}

// Translates the panel's switches into codes for the two mode text tables. The alerter and yaw
// damper are read before the activity test, so they stay current while the panel is inactive. The
// speed target's flag is cleared each time and set again only in a speed mode.
void CCollinsPFD::updateModes(CAutopilotPanel& panel) {
    speedTargetShown_ = 0;
    altitudeAlert_ = panel.alerter();
    yawDamper_ = panel.yawDamper();
    if (!panel.isActive()) {
        lateralArmed_ = lateralActive_ = verticalArmed_ = verticalActive_ = 0;
        autopilotEngaged_ = 0;
        return;
    }
    lateralArmed_ = 0;
    lateralActive_ = 0;
    const std::int32_t fcs = panel.fcsSwitchPosition();
    const bool fms = fcs == -1 || fcs == -2;
    // During an intercept the path ahead is shown as armed. An approach to a localizer shows armed
    // 6 "LOC1" with active 2 "HDG ", and once the intercept ends, armed 0 with active 6.
    if (panel.interceptActive()) {
        if (fms)
            lateralArmed_ = 3;
        else if (panel.lateralPathIsVor())
            lateralArmed_ = 4;
        else if (panel.lateralPathIsLocalizer())
            lateralArmed_ = 6;
        else
            lateralArmed_ = 3;
    }
    if (!panel.navHold() && !panel.approach() && !panel.backCourse()) {
        lateralActive_ = panel.headingHold() ? 2 : panel.headingSelectArmed() ? 1 : 0;
    } else if (panel.interceptActive()) {
        lateralActive_ = 2;  // still flying the intercept heading
    } else if (fms) {
        lateralActive_ = 9;
    } else if (panel.lateralPathIsVor()) {
        lateralActive_ = 4;
    } else if (panel.lateralPathIsLocalizer()) {
        lateralActive_ = 6;
    } else {
        lateralActive_ = 9;
    }

    verticalArmed_ = 0;
    verticalActive_ = 0;
    // One armed mode is shown, in this priority. The glide slope (1) counts as armed only while
    // the approach is coupled laterally but not yet vertically; after that it can appear as the
    // active mode.
    if (panel.vnav())
        verticalArmed_ = 10;
    else if (panel.altitudeSelectArmed())
        verticalArmed_ = 9;
    else if (panel.approach() && panel.lateralCoupled() && panel.hasVerticalPath() && !panel.verticalCoupled())
        verticalArmed_ = 1;

    bool speedMode = false;
    // The first true test wins, so the order is the priority: an altitude capture hides an
    // altitude hold that is on at the same time.
    if (panel.altitudeCaptureActive()) {
        verticalActive_ = 8;
    } else if (panel.verticalSpeedHold()) {
        verticalActive_ = 3;
    } else if (panel.altitudeHold()) {
        verticalActive_ = 7;
    } else if (panel.pitchHold()) {
        verticalActive_ = 2;
    } else if (panel.verticalCoupled()) {
        verticalActive_ = 1;
    } else if (panel.descent()) {
        verticalActive_ = 11;
    } else if (const std::int32_t ias = panel.iasHold(); ias == 1 || ias == 2) {
        // Hold 1 shows "IAS " and hold 2 shows "MACH". Both count as speed modes and bring up the
        // speed target.
        verticalActive_ = ias == 1 ? 12 : 13;
        speedMode = true;
    } else if (const std::int32_t climb = panel.climb(); climb >= 1 && climb <= 3) {
        // Climb 1, 2 or 3 becomes code 4, 5 or 6: "LCLM", "MCLM" or "HCLM".
        verticalActive_ = 3 + climb;
        speedMode = true;
    } else if (panel.vnav() && !panel.altitudeSelectArmed()) {
        verticalActive_ = 10;
    }
    if (speedMode) {
        // The panel's target is taken, and the legend shown, only when it moves: restarting
        // the edit timer every step would never let a V-speed selection run out.
        const auto knots = static_cast<float>(panel.iasTargetKnots());
        if (knots >= 0.0f && knots <= kPfdMaxSpeed && knots != speedTarget_) {
            speedTarget_ = knots;
            panel.setIasTargetKnots(knots);
            restartEditTimer();
        }
        speedTargetShown_ = 1;
    }

    // The side is found by comparing addresses. If both links reached the same panel, side 0 is
    // shown.
    if (&panel == autopilots_[0])
        autopilotSide_ = 0;
    else if (&panel == autopilots_[1])
        autopilotSide_ = 1;
    autopilotEngaged_ = panel.autopilotEngaged();
    // Pitch changes sign while roll does not: a pitch command of 2 is stored as -2.
    fdPitch_ = -static_cast<float>(panel.fdPitchCommand());
    fdRoll_ = static_cast<float>(panel.fdRollCommand());
}

// Reads the owner's height above ground, or gives 0 when there is no owner.
float CCollinsPFD::radioAltitude() const {
    CSimulatedObject* vehicle = owner();
    if (!vehicle) return 0.0f;
    return static_cast<float>(vehicle->heightAboveGround());
}
