/*
 * Runs three subsystems over the vehicle's whole fuel model, which the base class finds in connect
 * and keeps in fuelModel_. The crossfeed selector turns a position tag from a message into valve
 * settings, and finds its current position by comparing the valves with its stored selections, not
 * by remembering the last choice. The fuel computer derives time, range and reserve figures from
 * the model's totals and the owner's speed when they are asked for. The imbalance watch works from
 * poll and reports through its announcer. Settings come in through handleTag and go out through
 * writeBody, which checks the stream's tag first.
 */
#include "core/subsystems/fuelselect.h"

#include <cmath>
#include <memory>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "support/clone.h"
#include "support/stringsb.h"
#include "support/tag.h"

// The record ties the class tag to a factory and to the parent's record. The constructor hands the
// same tag to CFuelSubsystem, so the two are kept alike.
const SClassInfo CCrossfeedControl::classRecord("CCrossfeedControl", makeTag("xfed"),
                                                &newObjectAs<CSubsystem, CCrossfeedControl>,
                                                &CFuelSubsystem::classRecord, 0);
const SClassInfo CFuelManagement::classRecord("CFuelManagement", makeTag("fmnt"),
                                              &newObjectAs<CSubsystem, CFuelManagement>, &CFuelSubsystem::classRecord,
                                              0);
const SClassInfo CFuelImbalance::classRecord("CFuelImbalance", makeTag("fimb"),
                                             &newObjectAs<CSubsystem, CFuelImbalance>, &CFuelSubsystem::classRecord, 0);

namespace {

// The address part is cast to unsigned so that it compares directly with makeTag values.
std::uint32_t selectionDataTag(const EventMessage& message) {
    return static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
}

}  // namespace

// ---- selections ----

int USelectAct::handleTag(const char* tagText, CStream& stream) {
    // makeTag gives a compile-time constant, so four-letter tags can serve as case labels and
    // compare as integers.
    switch (makeTag(tagText)) {
        case makeTag("uNum"):
            stream.readInt(unitNumber);
            return kHandled;
        case makeTag("st8t"):
            stream.readInt(switchState);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void USelectAct::writeBody(CStream& stream) {
    // Valve settings go into an sveh stream only; a levl stream, for example, gets nothing from
    // here.
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    stream.writeTag("uNum", "-- Unit Number --");
    stream.writeInt(unitNumber);
    stream.writeTag("st8t", "-- Switch State --");
    stream.writeInt(switchState);
}

void USelectAct::className(StringSB& out) const { out = StringSB("USelectAct"); }

// The selection owns its actions, including those handed to addAction.
USelection::~USelection() {
    for (USelectAct* action : actions_) delete action;
}

// Makes a deep copy, so that both selections can delete their own actions. The self test has to
// come first, because the loop after it would free the very actions that are about to be cloned.
USelection& USelection::operator=(const USelection& other) {
    if (&other == this) return *this;
    for (USelectAct* action : actions_) delete action;
    actions_.clear();
    tag_ = other.tag_;
    status_ = other.status_;
    for (const USelectAct* action : other.actions_) actions_.push_back(action->clone());
    return *this;
}

USelection* USelection::clone() const { return cloneOf(*this); }

void USelection::className(StringSB& out) const { out = StringSB("USelection"); }

// Takes ownership of the action. Null is dropped here, which lets applyActions and matches use the
// list without testing its entries.
void USelection::addAction(USelectAct* action) {
    if (action) actions_.push_back(action);
}

int USelection::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("_id_"):
            tag_ = stream.readCode();
            return kHandled;
        // Inside a sact block the same tag means a valve state. The nested USelectAct reads that
        // one itself, so only the selection's own status arrives here.
        case makeTag("st8t"):
            stream.readInt(status_);
            return kHandled;
        case makeTag("sact"): {
            // The unique_ptr holds the action while it is read, so an exception from readFrom does
            // not leak it; release then passes it to the list.
            auto action = std::make_unique<USelectAct>();
            action->readFrom(stream, 1);
            addAction(action.release());
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Each action is written after a tag of its own, as the reader expects.
void USelection::writeBody(CStream& stream) {
    if (makeTag(stream.getTag()) != makeTag("sveh") || actions_.empty()) return;
    // Room for the four letters of the tag and the terminating zero, since the tag is held as an
    // integer.
    char text[5];
    tagToString(tag_, text);
    stream.writeTag("_id_", "-- Selection Tag --");
    stream.writeLine(text);
    stream.writeTag("st8t", "-- Status to report --");
    stream.writeInt(status_);
    for (USelectAct* action : actions_) {
        stream.writeTag("sact", "-- Selection Action Data --");
        action->writeTo(stream, nullptr, nullptr);
    }
}

// Sets the valves in list order, so a later action for the same unit is applied last. Without a
// model nothing is moved.
void USelection::applyActions(CFuelModelLink* model) const {
    if (!model) return;
    for (const USelectAct* action : actions_) model->setGroupCrossfeed(action->unitNumber, action->switchState);
}

// True when each action finds its valve in exactly its own state. With valves at 1 and 0, a
// position wanting 0 and 0 fails on the first action and one wanting 1 and 1 fails on the second.
// Without a model a valve counts as 0, so a position that shuts everything matches then.
bool USelection::matches(const CFuelModelLink* model) const {
    for (const USelectAct* action : actions_) {
        const int open = model ? model->groupCrossfeed(action->unitNumber) : 0;
        if (open != action->switchState) return false;
    }
    return true;
}

// ---- the crossfeed selector ----

CCrossfeedControl::CCrossfeedControl() : CFuelSubsystem(makeTag("xfed")) {
    hardware_ = hardware::SWITCH;
    silentState_ = 0;
}

CCrossfeedControl::~CCrossfeedControl() {
    for (USelection* selection : selections_) delete selection;
}

// The base part is copied first, then the selections are cloned. Sharing the pointers would free
// them twice, because the destructor deletes whatever is in the list.
CCrossfeedControl& CCrossfeedControl::operator=(const CCrossfeedControl& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    for (USelection* selection : selections_) delete selection;
    selections_.clear();
    for (const USelection* selection : other.selections_) selections_.push_back(selection->clone());
    announcer_ = other.announcer_;
    return *this;
}

CCrossfeedControl* CCrossfeedControl::clone() const { return cloneOf(*this); }

int CCrossfeedControl::handleTag(const char* tagText, CStream& stream) {
    // Repeated posn blocks append in the order read, and that order later decides which of several
    // matching positions is reported.
    if (makeTag(tagText) == makeTag("posn")) {
        auto selection = std::make_unique<USelection>();
        selection->readFrom(stream, 1);
        addSelection(selection.release());
        return kHandled;
    }
    return CFuelSubsystem::handleTag(tagText, stream);
}

// One `posn` tag before each selection, so that several read back.
void CCrossfeedControl::writeBody(CStream& stream) {
    CFuelSubsystem::writeBody(stream);
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    for (USelection* selection : selections_) {
        stream.writeTag("posn", "-- Selection Data --");
        selection->writeTo(stream, nullptr, nullptr);
    }
}

void CCrossfeedControl::prepareMessages() {
    CFuelSubsystem::prepareMessages();
    // listOwnAnnouncer passes messageInfo_ on, so the base class gets its turn to prepare messages
    // first.
    listOwnAnnouncer(announcer_, "xfed");
}

void CCrossfeedControl::addSelection(USelection* selection) {
    if (selection) selections_.push_back(selection);
}

// The first hit wins, so a second selection with the same tag can never be chosen by it.
USelection* CCrossfeedControl::findSelection(std::uint32_t tag) const {
    for (USelection* selection : selections_)
        if (selection->tag() == tag) return selection;
    return nullptr;
}

// Searches in list order. A position without actions matches whatever the valves do, so it hides
// the positions listed after it.
USelection* CCrossfeedControl::findActiveSelection() const {
    for (USelection* selection : selections_)
        if (selection->matches(fuelModel_)) return selection;
    return nullptr;
}

// An unknown tag leaves the valves and the announcer as they are. The announcer receives the
// selection's status, not its tag.
void CCrossfeedControl::selectPosition(std::uint32_t tag) {
    USelection* selection = findSelection(tag);
    if (!selection) return;
    selection->applyActions(fuelModel_);
    announcer_.setValue(selection->getStatus());
}

std::uint32_t CCrossfeedControl::getActivePosition() const {
    const USelection* selection = findActiveSelection();
    // A selection read without an _id_ tag also has tag 0, and so cannot be told from no match.
    return selection ? selection->tag() : 0;
}

int CCrossfeedControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // The tank part is not compared, and other messages go to the base class, where testsTankWord
    // leaves it out as well.
    if ((id != kMessageGetData && id != kMessageSetData) || !addressedHere(message, true, true, false))
        return CFuelSubsystem::receiveMessage(id, group, message);
    // The integer in a set message is the position tag itself. The reply is then worked out from
    // the valves, so an unknown tag is answered with the position that still stands, and an
    // earlier selection that matches too is named in place of the one asked for.
    if (id == kMessageSetData) selectPosition(static_cast<std::uint32_t>(message.intValue()));
    message.replyInt(this, static_cast<std::int32_t>(getActivePosition()));
    return 1;
}

// ---- the fuel computer ----

CFuelManagement::CFuelManagement() : CFuelSubsystem(makeTag("fmnt")) { hardware_ = hardware::OTHER; }

CFuelManagement& CFuelManagement::operator=(const CFuelManagement& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    distance_ = other.distance_;
    reserve_ = other.reserve_;
    initialFuel_ = other.initialFuel_;
    return *this;
}

CFuelManagement* CFuelManagement::clone() const { return cloneOf(*this); }

int CFuelManagement::handleTag(const char* tagText, CStream& stream) {
    // The values pass through the setters, not straight into the fields, so a negative number in
    // the text becomes 0.
    double value = 0.0;
    switch (makeTag(tagText)) {
        case makeTag("dist"):
            stream.readDouble(value);
            setDistance(value);
            return kHandled;
        case makeTag("rsrv"):
            stream.readDouble(value);
            setReserve(value);
            return kHandled;
        case makeTag("ifob"):
            stream.readDouble(value);
            setInitialFuel(value);
            return kHandled;
        default:
            return CFuelSubsystem::handleTag(tagText, stream);
    }
}

void CFuelManagement::writeBody(CStream& stream) {
    CFuelSubsystem::writeBody(stream);
    // These figures go into the levl stream, unlike the sveh settings of the other two classes. A
    // figure of 0 is left out, since a new object starts from 0 anyway.
    if (makeTag(stream.getTag()) != makeTag("levl")) return;
    if (reserve_ > 0.0) {
        stream.writeTag("rsrv", "-- Desired Fuel Reserve (lb) --");
        stream.writeDouble(reserve_);
    }
    if (initialFuel_ > 0.0) {
        stream.writeTag("ifob", "-- Initial Fuel Onboard (lb) --");
        stream.writeDouble(initialFuel_);
    }
    if (distance_ > 0.0) {
        stream.writeTag("dist", "-- Distance to Destination (ft) --");
        stream.writeDouble(distance_);
    }
}

void CFuelManagement::connect() {
    CFuelSubsystem::connect();
    // Has to follow the base connect, which sets fuelModel_. The fuel aboard at this moment is the
    // baseline for getFuelUsed.
    setInitialFuel(getFuelOnboard());
}

double CFuelManagement::getFuelOnboard() const { return fuelModel_ ? fuelModel_->totalFuelQuantity() : 0.0; }

double CFuelManagement::getTotalFuelFlow() const { return fuelModel_ ? fuelModel_->totalFuelFlow() : 0.0; }

// Seconds until the tanks are empty at the present flow: 600 lb at 0.05 lb/s gives 12000. Without
// flow the answer is 0, not infinity, which avoids a division by 0.
double CFuelManagement::getEndurance() const {
    const double flow = getTotalFuelFlow();
    return flow > 0.0 ? getFuelOnboard() / flow : 0.0;
}

// Turns negative when fuel is added beyond the baseline: 600 at the start and 650 aboard gives
// -50.
double CFuelManagement::getFuelUsed() const { return initialFuel_ - getFuelOnboard(); }

// At 0.05 lb/s and 3000 s to go this is 150 lb. Without speed the time is 0, and so is the result.
double CFuelManagement::getFuelToDestination() const { return getTotalFuelFlow() * getTimeToDestination(); }

// With 600 lb aboard, 150 needed and 100 in reserve, 350 remain. The result is not clamped, so a
// negative one shows by how much the fuel falls short.
double CFuelManagement::getFuelAtDestination() const { return getFuelOnboard() - getFuelToDestination() - reserve_; }

double CFuelManagement::getTimeToDestination() const {
    const double speed = getSpeed();
    return speed > 0.0 ? distance_ / speed : 0.0;
}

// Feet travelled per pound burned: 200 ft/s at 0.05 lb/s gives 4000.
double CFuelManagement::getFuelEconomy() const {
    const double flow = getTotalFuelFlow();
    return flow > 0.0 ? getSpeed() / flow : 0.0;
}

// Uses the x and z parts only, so climbing or sinking does not count. A velocity of (120, -30,
// 160) with a zero wind term gives the root of 14400 + 25600, which is 200.
double CFuelManagement::getSpeed() const {
    if (!owner_) return 0.0;
    const SVector& v = owner_->velocityWorld();
    const SVector& wind = owner_->windTerm();
    const double dx = v.x - wind.x;
    const double dz = v.z - wind.z;
    return std::sqrt(dx * dx + dz * dz);
}

int CFuelManagement::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Other messages go straight to CDependent, past the engine and tank test in CFuelSubsystem.
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CDependent::receiveMessage(id, group, message);
    const std::uint32_t tag = selectionDataTag(message);
    // The reply to a set is read back through the getter, so the sender sees the clamped figure:
    // -5 for rsrv is answered with 0.
    if (id == kMessageSetData) {
        const double value = message.realValue();
        if (tag == makeTag("rsrv")) {
            setReserve(value);
            message.replyFloat(this, static_cast<float>(getReserve()));
        } else if (tag == makeTag("ifob")) {
            setInitialFuel(value);
            message.replyFloat(this, static_cast<float>(getInitialFuel()));
        } else {
            // Any tag other than rsrv and ifob sets the distance, even one the table below does
            // not know.
            setDistance(value);
            message.replyFloat(this, static_cast<float>(getDistance()));
        }
        return 1;
    }
    using Getter = double (CFuelManagement::*)() const;
    // The entries point to virtual methods, so a call through this still reaches an override in a
    // derived class.
    static const struct {
        std::uint32_t tag;
        Getter get;
    } kAnswers[] = {
        {makeTag("frem"), &CFuelManagement::getFuelOnboard},
        {makeTag("flow"), &CFuelManagement::getTotalFuelFlow},
        {makeTag("time"), &CFuelManagement::getEndurance},
        {makeTag("used"), &CFuelManagement::getFuelUsed},
        {makeTag("_to_"), &CFuelManagement::getFuelToDestination},
        {makeTag("_at_"), &CFuelManagement::getFuelAtDestination},
        {makeTag("ETE_"), &CFuelManagement::getTimeToDestination},
        {makeTag("econ"), &CFuelManagement::getFuelEconomy},
        {makeTag("dist"), &CFuelManagement::getDistance},
        {makeTag("rsrv"), &CFuelManagement::getReserve},
        {makeTag("ifob"), &CFuelManagement::getInitialFuel},
    };
    for (const auto& answer : kAnswers) {
        if (answer.tag != tag) continue;
        message.replyFloat(this, static_cast<float>((this->*answer.get)()));
        return 1;
    }
    // An unknown tag still counts as handled and is answered with 0.
    message.replyInt(this, 0);
    return 1;
}

// ---- the imbalance watch ----

CFuelImbalance::CFuelImbalance() : CFuelSubsystem(makeTag("fimb")) { hardware_ = hardware::OTHER; }

CFuelImbalance& CFuelImbalance::operator=(const CFuelImbalance& other) {
    if (&other == this) return *this;
    CFuelSubsystem::operator=(other);
    announcer_ = other.announcer_;
    maxMoment_ = other.maxMoment_;
    // The copy carries on at the same point of the 69 second cycle.
    timer_ = other.timer_;
    return *this;
}

CFuelImbalance* CFuelImbalance::clone() const { return cloneOf(*this); }

int CFuelImbalance::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("mass")) {
        stream.readFloat(maxMoment_);
        return kHandled;
    }
    return CFuelSubsystem::handleTag(tagText, stream);
}

void CFuelImbalance::writeBody(CStream& stream) {
    CFuelSubsystem::writeBody(stream);
    if (makeTag(stream.getTag()) == makeTag("sveh") && maxMoment_ > 0.0f) {
        stream.writeTag("mass", "-- Max Mass Moment (slug-ft.sq) --");
        stream.writeFloat(maxMoment_);
    }
}

void CFuelImbalance::prepareMessages() {
    CFuelSubsystem::prepareMessages();
    listOwnAnnouncer(announcer_, "fimb");
}

// The balance is checked every 69 seconds, the first time at the first update.
void CFuelImbalance::poll(float& elapsed) {
    timer_ -= elapsed;
    // A timer of exactly 0 is not due yet; it has to fall below.
    if (timer_ >= 0.0f) return;
    // Adding, instead of setting 69, keeps the overshoot: a first step of 0.5 s goes from 0 to
    // -0.5 and then to 68.5. A step of 200 s leaves -131, so the next polls check again until the
    // timer is no longer negative.
    timer_ += 69.0f;
    if (!fuelModel_) return;
    double mass = 0.0;
    SVector moments;
    fuelModel_->fuelMassMoments(mass, moments);
    // Only the size of the x moment counts, not its side: against a limit of 10, -12 sets 1 and 3
    // sets 0. A moment equal to the limit does not trip it.
    announcer_.setValue(std::fabs(moments.x) > maxMoment_ ? 1 : 0);
}

int CFuelImbalance::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Skips CFuelSubsystem, and with it the test of the engine and tank address parts.
    return CDependent::receiveMessage(id, group, message);
}
