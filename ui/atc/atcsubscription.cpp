/*
 * Composes the radio traffic between one vehicle and one ATC site, answers questions about where
 * that vehicle stands relative to the site's airport and active runway, and saves and loads the
 * whole link. A message starts with one of the two begin methods, which fill in sender, addressee,
 * voice and opening call, and addPhraseTo then extends it phrase by phrase. Controller and pilot
 * share the call sign flag: the first controller message uses the full form and later messages
 * from either side the short one. Most questions tolerate a missing site, subscriber or runway and
 * answer with a neutral value. writeBody and handleTag form a pair, tied together by four-letter
 * tags.
 */
#include "ui/atc/atcsubscription.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/atc/zylphrases.h"
#include "core/base/stream.h"
#include "core/airport/runway.h"
#include "core/flight/airplane.h"
#include "core/navdb/comm.h"
#include "core/navdb/segment.h"
#include "core/radio/airwaves.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/vehicleinfo.h"
#include "core/sim/worldobject.h"
#include "core/terrain/globe.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "ui/atc/atcgoal.h"
#include "ui/atc/atcsite.h"
#include "platform/random.h"
#include "support/gtfo.h"
#include "support/tag.h"

// Counts upward only in this code, so a number is not handed out again when a subscription is
// destroyed.
int CATCSubscription::subscriptionCount = 0;

namespace {
// A vehicle class word's bit for the heavy wake category.
constexpr std::uint32_t kHeavyClass = 0x10;
}  // namespace

// The first subscription gets number 0. The taxi path is created here and lives as long as the
// object, which lets writeBody and handleTag use it without a null test.
CATCSubscription::CATCSubscription() : taxiPath(new CSegmentManager), subscriberNumber(subscriptionCount++) {}

// Gives up what the subscription holds: the runway claim, the taxi path, the goal tree, the
// controller's listener and a reference on the comm record. The site and the vehicle are not
// owned, but both are still dereferenced here, so they must outlive the subscription.
CATCSubscription::~CATCSubscription() {
    // The claim is dropped only when this subscriber is the site's current runway user, so another
    // vehicle's claim is left alone.
    if (holdsRunway()) site->freeRunway(subscriber);
    delete taxiPath;
    delete topGoal;
    if (atcListenerId >= 0) listenerList.untune(atcListenerId);
    if (commRecord) commRecord->release();
    if (subscriberIsUser()) radioATCLink().closeATCWindow();
}

bool CATCSubscription::holdsRunway() const { return site && subscriber && site->runwayUser == subscriber; }

void CATCSubscription::siteWeather(CWeatherStatus& out) const {
    // Without weather, a site or an airport, out is left exactly as the caller passed it, so the
    // caller's initial value serves as the default.
    if (weather && site && site->airport) weather->getStatusAt(out, site->airport->position());
}

bool CATCSubscription::subscriberIsUser() const {
    return subscriber && subscriber->testGestalt(gestalt::user) != 0;
}

double CATCSubscription::subscriberHeightAboveGround() const {
    if (!subscriber) return 0.0;
    const SPosition& at = subscriber->position();
    return at.altitude - groundAltitudeAt(at);
}

double CATCSubscription::subscriberSpeed() const {
    if (!subscriber) return 0.0;
    const SVector& v = subscriber->velocityWorld();
    // This is the length of the full three-dimensional velocity, so climb and descent count
    // towards it as well as movement over the ground.
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool CATCSubscription::subscriberIsAIFlown() const { return subscriber && subscriber->aiPilotOn() != 0; }

bool CATCSubscription::subscriberHasGroundContact() const {
    return subscriber && subscriber->groundContactState() != 0;
}

// ---- composing ----

namespace {
// The cast doubles as the null test: a null pointer or a vehicle that is not an airplane gives
// false before the vehicle info is touched.
bool isHeavy(const CVehicle* vehicle) {
    if (!dynamic_cast<const CAirplane*>(vehicle) || !vehicle->vehicleInfo()) return false;
    return (vehicle->vehicleInfo()->classification() & kHeavyClass) != 0;
}
}  // namespace

// The symbols are stored under currentSpeaker, so callers must set that field before calling this.
void CATCSubscription::setCallsign(bool abbreviated) {
    if (!phraseDictionary || !subscriber) return;
    const StringSB id = abbreviated ? subscriber->getShortCallSign() : subscriber->getAircraftId();
    phraseDictionary->setCallsignSymbols(currentSpeaker, subscriber->getMake().text(), id.text(), isHeavy(subscriber));
}

// Overwrites the header, phrase count, waves and text, so one message object can be reused for
// transmission after transmission. It must run before any phrase is added, because phrases added
// earlier would be dropped.
void CATCSubscription::beginControllerMessage(CRadioTransmission& message) {
    message.position = sitePosition();
    message.frequency = tunedFrequency;
    // The answer goes back to this subscription's pilot queue.
    message.sender = subscriberNumber;
    message.pilotWasSender = 0;
    message.atcId = subscriberNumber;
    message.senderName = siteName();
    message.phraseCount = 0;
    message.senderListener = atcListenerId;
    message.addressee = pilotListenerId;
    currentSpeaker = atcSpeakerNumber;
    const bool abbreviated = useAbbreviatedCallsign != 0;
    setCallsign(abbreviated);
    if (phraseDictionary && commRecord)
        phraseDictionary->setSiteSymbols(currentSpeaker, siteName().text(), *commRecord);
    std::string waves, text;
    // The opening phrase depends on the flag as it stood on entry: 970 goes with the full call
    // sign, 980 with the short one.
    if (phraseDictionary) phraseDictionary->setPhrase(currentSpeaker, abbreviated ? 980 : 970, waves, text);
    message.waves = waves.c_str();
    message.text = text.c_str();
    // Set only after the opening is composed, so this message still uses the full call sign if it
    // was the first. beginPilotMessage reads the flag but does not set it, so a pilot keeps using
    // the full form until the controller has spoken.
    useAbbreviatedCallsign = 1;
}

void CATCSubscription::beginPilotMessage(CRadioTransmission& message) {
    message.position = subscriber ? subscriber->position() : SPosition{};
    message.frequency = tunedFrequency;
    message.phraseCount = 0;
    message.sender = subscriberNumber;
    message.pilotWasSender = 1;
    message.atcId = subscriberNumber;
    message.senderName = subscriber ? subscriber->getAircraftId() : StringSB();
    message.senderListener = pilotListenerId;
    message.addressee = atcListenerId;
    message.waves = "";
    message.text = "";
    // The voice must be chosen before the next line copies its number into currentSpeaker, under
    // which the call sign and site symbols are then stored.
    choosePilotVoice();
    currentSpeaker = pilotSpeakerNumber;
    const bool abbreviated = useAbbreviatedCallsign != 0;
    // The pilot's site symbols are set only for the full opening, whereas the controller's are set
    // for every message.
    if (!abbreviated && phraseDictionary && commRecord)
        phraseDictionary->setSiteSymbols(currentSpeaker, siteName().text(), *commRecord);
    setCallsign(abbreviated);
    std::string waves, text;
    if (phraseDictionary) phraseDictionary->setPhrase(currentSpeaker, abbreviated ? 900 : 950, waves, text);
    message.waves = waves.c_str();
    message.text = text.c_str();
}

void CATCSubscription::addPhraseTo(CRadioTransmission& message, int phraseId, const char* tag, int readbackId) {
    // Keeps the index inside the phrases array. A full message stays as it was and the extra
    // phrase is reported and dropped; a negative count is refused the same way.
    if (message.phraseCount < 0 || message.phraseCount >= CRadioTransmission::kMaxPhrases) {
        std::fprintf(stderr, "a radio message holds %d phrases: phrase %d is left out\n",
                     CRadioTransmission::kMaxPhrases, phraseId);
        return;
    }
    SRadioPhrase& entry = message.phrases[message.phraseCount++];
    entry.phrase = phraseId;
    entry.readbackPhrase = readbackId;
    // Exactly four characters are copied, so tag must point to at least four; the terminator is
    // added separately.
    for (int i = 0; i < 4; ++i) entry.tag[i] = tag[i];
    entry.tag[4] = 0;
    // The phrase entry is already recorded at this point, so without a dictionary the message
    // still carries its phrase numbers and lacks only the waves and text.
    if (!phraseDictionary) return;
    // The speaker follows the message's own direction rather than currentSpeaker, so a phrase gets
    // the right voice even if another message was begun in between.
    const int speaker = message.pilotWasSender ? pilotSpeakerNumber : atcSpeakerNumber;
    std::string waves(message.waves.text()), text(message.text.text());
    phraseDictionary->speakPhrase(speaker, phraseId, waves, text);
    message.waves = waves.c_str();
    message.text = text.c_str();
}

// The user's vehicle takes the selected speaker whenever one is set. Otherwise a voice already
// chosen or loaded is kept, so a pilot does not change voice between messages, and a random one is
// drawn only the first time.
void CATCSubscription::choosePilotVoice() {
    int pilots[10];
    int count = 0;
    if (phraseDictionary) phraseDictionary->speakersOfType(CSpeaker::kPilot, pilots, count, 10);
    if (subscriberIsUser() && userSpeaker >= 0) {
        pilotSpeakerNumber = userSpeaker;
        for (int i = 0; i < count; ++i)
            if (pilots[i] == userSpeaker) return;
        GTFO("Error: User selected speaker %d but this is not a pilot speaker", userSpeaker);
        return;
    }
    if (pilotSpeakerNumber >= 0 || count == 0) return;
    int pick = pilots[platform::nextRandom() % count];
    // Redraws to keep other pilots off the user's voice. With a single pilot voice there is no
    // alternative, so it is shared; the cap of 100 draws keeps the loop finite.
    if (userSpeaker >= 0 && count >= 2)
        for (int draws = 0; pick == userSpeaker && draws < 100; ++draws) pick = pilots[platform::nextRandom() % count];
    pilotSpeakerNumber = pick;
}

// ---- questions ----

StringSB CATCSubscription::siteName() const { return site ? site->name() : StringSB(); }
CAirport* CATCSubscription::airport() const { return site ? site->airport : nullptr; }
CFlightPlan* CATCSubscription::flightPlan() const { return subscriber ? vehicleFlightPlan(*subscriber) : nullptr; }
float CATCSubscription::frameSeconds() const { return situation ? situation->getFrameSeconds() : 0.0f; }

// Falls back from the airport to the comm record, and then to a default position when neither
// exists.
SPosition CATCSubscription::sitePosition() const {
    if (const CAirport* a = airport()) return a->position();
    if (commRecord) return commRecord->position;
    return SPosition{};
}

// Matches by identifier text, not by pointer, so the result may be a different object from the
// site's own airport. An empty identifier matches nothing.
CAirport* CATCSubscription::airportObject() const {
    const CAirport* own = airport();
    const CWorldObjectList* list = situation ? situation->airportObjects : nullptr;
    if (!own || !list || own->facilityId.isEmpty()) return nullptr;
    // The list is indexed from 1, so the last valid index equals the count.
    for (std::uint32_t i = 1; i <= list->count(); ++i) {
        auto* candidate = dynamic_cast<CAirport*>(list->at(i));
        if (candidate && !candidate->facilityId.isEmpty() &&
            std::strcmp(candidate->facilityId.text(), own->facilityId.text()) == 0)
            return candidate;
    }
    return nullptr;
}

bool CATCSubscription::isNear(const SPosition& position) const {
    return subscriber && greatCircleDistance(subscriber->position(), position) < 300.0;
}

namespace {
constexpr double kRunwayFeetPerNm = 6076.0;
constexpr double kFeetPerStatuteMile = 5280.0;

double along(const double (&axis)[3], const SVector& v) { return v.x * axis[0] + v.y * axis[1] + v.z * axis[2]; }
}  // namespace

// Projects the vector from the threshold onto the runway axis. A projection of 12152 feet gives
// 12152 / 6076 = 2.0; a position on the other side of the threshold gives a negative value.
double CATCSubscription::distanceAlongRunway(const SPosition& position) const {
    if (!site || !site->activeEnd) return 0.0;
    return along(site->runwayAxis, subtractPosition(position, site->activeEnd->pos)) / kRunwayFeetPerNm;
}

double CATCSubscription::distanceAcrossRunway(const SPosition& position) const {
    if (!site || !site->activeEnd) return 0.0;
    return along(site->crossAxis, subtractPosition(position, site->activeEnd->pos)) / kRunwayFeetPerNm;
}

// Takes statute miles, while distanceAlongRunway answers in nautical miles, so convert before
// passing one to the other. With a unit axis, 1.0 here lies 5280 feet out, which
// distanceAlongRunway reports as about 0.87.
SPosition CATCSubscription::pointFromThreshold(double alongMiles, double acrossMiles) const {
    if (!site || !site->activeEnd) return sitePosition();
    const double a = alongMiles * kFeetPerStatuteMile, c = acrossMiles * kFeetPerStatuteMile;
    const double* r = site->runwayAxis;
    const double* x = site->crossAxis;
    return addVector(site->activeEnd->pos, SVector(a * r[0] + c * x[0], a * r[1] + c * x[1], a * r[2] + c * x[2]));
}

bool CATCSubscription::isNearRunwayStart() const {
    if (!site || !site->activeRunway || !site->activeEnd || !subscriber) return false;
    const CRunway& runway = *site->activeRunway;
    const SPosition& at = subscriber->position();
    // Subtracting half the width measures from the runway edge instead of the centreline. With a
    // width of 150, a position passes up to 275 from the centreline.
    const double offset = std::fabs(runway.lateralOffsetFromEnd(at, *site->activeEnd)) - runway.width * 0.5;
    const double distance = runway.distanceFromEnd(at, *site->activeEnd);
    // The range starts 130 before the threshold and ends a quarter of the way down, so a runway of
    // length 8000 accepts distances from -130 to 2000, both ends excluded.
    return offset < 200.0 && distance > -130.0 && distance < runway.length * 0.25;
}

bool CATCSubscription::onActiveRunwayArea() const {
    return site && site->activeRunway && subscriber && site->activeRunway->contains(subscriber->position());
}

bool CATCSubscription::onAirport() const {
    const CAirport* a = airport();
    return a && subscriber && a->contains(subscriber->position());
}

bool CATCSubscription::claimRunway(CVehicle* vehicle) { return site && site->claimRunway(vehicle); }
void CATCSubscription::freeRunway(CVehicle* vehicle) {
    if (site) site->freeRunway(vehicle);
}

// Compares assigned codes, not what the other transponders are actually set to.
bool CATCSubscription::codeHeldByOther(int code) const {
    if (!site) return false;
    for (const CATCSubscription* other : site->subscriptions)
        if (other != this && other->desiredSquawkCode == code) return true;
    return false;
}

int CATCSubscription::transponderCode() const {
    auto* transponder = dynamic_cast<CTransponder*>(findRadioByKind(subscriber, 8, 1));
    if (!transponder) return -1;
    const int mode = transponder->operatingMode();
    // In any other operating mode the code is reported as -1, the same as having no transponder,
    // and squawkIsInvalid rejects that value for VFR and IFR alike.
    return mode == 5 || mode == 6 ? transponder->code() : -1;
}

namespace {
// Builds a decimal number whose digits are the code's digits: draws of 3, 5, 0 and 7 give 3507.
// The first digit runs from 0 to 6 and the others from 0 to 7, so 7500, 7600 and 7700 cannot come
// out.
int drawSquawk() {
    int code = (platform::nextRandom() % 7) * 1000;
    code += (platform::nextRandom() & 7) * 100;
    code += (platform::nextRandom() & 7) * 10;
    return code + (platform::nextRandom() & 7);
}
}  // namespace

int CATCSubscription::randomSquawk() const {
    if (vfr) return 1200;
    for (;;) {
        const int code = drawSquawk();
        // 1200 is accepted even if others have it, because it is a shared code; any other code
        // must be unassigned within the site.
        if (code == 1200 || !codeHeldByOther(code)) return code;
    }
}

// Under VFR only 1200 passes. Otherwise the code must lie in 0 to 7777, must not be one of the
// three reserved emergency codes and, unless it is 1200, must not be assigned to another
// subscription.
bool CATCSubscription::squawkIsInvalid(int code) const {
    if (vfr) return code != 1200;
    if (code < 0 || code > 7777 || code == 7500 || code == 7600 || code == 7700) return true;
    return code != 1200 && codeHeldByOther(code);
}

void CATCSubscription::openATCWindow() {
    if (topGoal) topGoal->offerChoices();
}

void CATCSubscription::describeGoals(StringList& lines) const {
    if (!topGoal) return;
    lines.append(new StringSB("ATC"));
    topGoal->describe(lines, 0);
}

// Rounds the magnitude and then restores the sign, so negative altitudes mirror positive ones. For
// example, 1400 gives 1000, 1600 gives 2000, 960 gives 1000 and -1600 gives -2000.
float roundAltitude(float feet) {
    const float magnitude = std::fabs(feet);
    const float rounded = magnitude >= 1000.0f ? std::trunc((magnitude + 500.0f) * 0.001f) * 1000.0f
                                               : std::trunc((magnitude + 50.0f) * 0.01f) * 100.0f;
    return feet < 0.0f ? -rounded : rounded;
}

// Height over 1000 gives minutes and speed over 60 gives miles per minute, hence the divisor
// 60000. From 10000 to 4000 at 240 knots the result is 6000 * 240 / 60000 = 24. The limit is
// tested first, so one above 200 gives 200 even when no descent is needed.
float descentDistance(float from, float to, float speed, float limit) {
    if (limit > 200.0f) return 200.0f;
    return from > to ? (from - to) * speed * (1.0f / 60000.0f) : 0.0f;
}

// ---- stream form ----

void CATCSubscription::writeBody(CStream& stream) {
    // Center and ATIS subscriptions write no body at all.
    if (commRecord && (commRecord->flags == CComm::kCenter || commRecord->flags == CComm::kATIS)) return;
    if (!pilotQueue.isEmpty()) {
        stream.writeTag("pltT", "---- pilotToController ----");
        pilotQueue.writeTo(stream, nullptr, nullptr);
    }
    if (!controllerQueue.isEmpty()) {
        stream.writeTag("cntr", "---- controllerToPilot ----");
        controllerQueue.writeTo(stream, nullptr, nullptr);
    }
    stream.writeTag("msg_", "---- msg ----");
    messageUnderConstruction.writeTo(stream, nullptr, nullptr);
    stream.writeTag("lstT", "---- lastTransmission ----");
    lastTransmission.writeTo(stream, nullptr, nullptr);
    stream.writeTag("dalt", "---- desiredAltitude ----");
    stream.writeFloat(desiredAltitude);
    stream.writeTag("dhed", "---- desiredMagneticHeading ----");
    stream.writeFloat(desiredMagneticHeading);
    stream.writeTag("sAbb", "---- useAbbreviatedCallsign ----");
    stream.writeInt(useAbbreviatedCallsign);
    if (taxiPath->count() > 0) {
        stream.writeTag("taxi", "---- taxiway path----");
        taxiPath->writeTo(stream, nullptr, nullptr);
    }
    stream.writeTag("vfr_", "---- vfr ----");
    stream.writeInt(vfr);
    stream.writeTag("sqwk", "---- desiredSquawkCode ----");
    stream.writeInt(desiredSquawkCode);
    if (atisCode) {
        stream.writeTag("tsCd", "---- atisCode ----");
        stream.writeChar(atisCode);
    }
    stream.writeTag("frqn", "---- frequency ----");
    stream.writeDouble(tunedFrequency.toMHz());
    stream.writeTag("rtrn", "---- returnValue ----");
    stream.writeInt(returnValue);
    stream.writeTag("tcVc", "---- atcSpeakerNumber ----");
    stream.writeInt(atcSpeakerNumber);
    stream.writeTag("pltV", "---- pilotSpeakerNumber ----");
    stream.writeInt(pilotSpeakerNumber);
    stream.writeTag("cont", "---- count ----");
    stream.writeInt(subscriptionCount);
    stream.writeTag("atln", "---- atc listener ID ----");
    stream.writeInt(atcListenerId);
    stream.writeTag("plln", "----  ----");
    stream.writeInt(pilotListenerId);
    if (topGoal) {
        stream.writeTag("goal", "---- goal tree ----");
        // The goal's class code goes ahead of its body because the reader has to create an object
        // of the right class before it can load the contents.
        char tag[5] = {};
        topGoal->classTag(tag);
        stream.writeCode(tag);
        topGoal->writeTo(stream, nullptr, nullptr);
    }
}

int CATCSubscription::handleTag(const char* tagText, CStream& stream) {
    std::int32_t value = 0;
    switch (makeTag(tagText)) {
        case makeTag("pltT"):
            pilotQueue.readFrom(stream, 1);
            return kHandled;
        case makeTag("cntr"):
            controllerQueue.readFrom(stream, 1);
            return kHandled;
        case makeTag("msg_"):
            messageUnderConstruction.readFrom(stream, 1);
            return kHandled;
        case makeTag("lstT"):
            lastTransmission.readFrom(stream, 1);
            return kHandled;
        case makeTag("dalt"):
            stream.readFloat(desiredAltitude);
            return kHandled;
        case makeTag("dhed"):
            stream.readFloat(desiredMagneticHeading);
            return kHandled;
        case makeTag("sAbb"):
            stream.readInt(value);
            useAbbreviatedCallsign = value;
            return kHandled;
        case makeTag("taxi"):
            taxiPath->readFrom(stream, 1);
            return kHandled;
        case makeTag("vfr_"):
            stream.readInt(value);
            vfr = value;
            return kHandled;
        case makeTag("sqwk"):
            stream.readInt(value);
            desiredSquawkCode = value;
            return kHandled;
        case makeTag("tsCd"):
            stream.readChar(atisCode);
            return kHandled;
        case makeTag("frqn"): {
            double mhz = 0.0;
            stream.readDouble(mhz);
            // The frequency is stored in megahertz and rebuilt through CComFreq, mirroring the
            // toMHz call in writeBody.
            tunedFrequency = CComFreq(mhz);
            return kHandled;
        }
        case makeTag("rtrn"):
            stream.readInt(value);
            returnValue = value;
            return kHandled;
        case makeTag("tcVc"):
            stream.readInt(value);
            atcSpeakerNumber = value;
            return kHandled;
        case makeTag("pltV"):
            stream.readInt(value);
            pilotSpeakerNumber = value;
            return kHandled;
        case makeTag("atln"):
            stream.readInt(value);
            atcListenerId = value;
            return kHandled;
        case makeTag("plln"):
            stream.readInt(value);
            pilotListenerId = value;
            return kHandled;
        case makeTag("goal"): {
            const std::uint32_t code = stream.readCode();
            // Any goal tree already present is freed first, so loading into a used subscription or
            // meeting the tag twice does not leak.
            delete topGoal;
            topGoal = makeGoal(code);
            // A goal the program cannot make is passed over: the subscription starts afresh.
            if (!topGoal) {
                // Steps over the unknown goal's body so that reading resumes at the next tag;
                // topGoal is null here.
                stream.skipObject();
                return kHandled;
            }
            // The link back to this subscription is set before reading, so it is in place while
            // the goal tree loads.
            topGoal->subscription = this;
            topGoal->readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}
