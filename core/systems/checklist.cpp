/*
 * Reads, writes and runs lists of timed messages to the vehicle. Each frame the manager steps its
 * current list, which waits out its countdown, runs one item and starts the next wait. An item
 * either sends its message or links to another list; the running list is then pushed on the call
 * stack and goes on after the linked one ends. When a list finishes, interrupted lists come before
 * queued types. The manager owns the lists and each list owns its items, while the current pointer
 * and the call stack merely point at owned lists and must be cleared before those are deleted.
 */
#include "core/systems/checklist.h"

#include <cstdio>
#include <cstring>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/object/alerthook.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "core/sim/flightevents.h"
#include "core/sound/soundengine.h"
#include "core/subsystems/subsystem.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// Both the panel views and the end-of-run signal go to this address. The value tells them apart: 0
// together with a panel tag asks for a view, 1 reports the end.
constexpr std::uint32_t kCockpitCamera = makeTag("aCam");
constexpr std::uint32_t kCockpitGroup = makeTag("cock");
// The flag bits a callout plays with.
constexpr unsigned kCalloutSoundFlags = 31;

// Blank means four zero characters, the state of a tag that was never read. A tag of four spaces
// does not count as blank.
bool isBlankTag(const char (&tag)[5]) { return !tag[0] && !tag[1] && !tag[2] && !tag[3]; }

void readTagText(CStream& stream, char (&out)[5]) { tagToString(stream.readCode(), out); }

void writeTagText(CStream& stream, const char* tag, const char* comment, const char (&value)[5]) {
    stream.writeTag(tag, comment);
    stream.writeCode(value);
}

void writeText(CStream& stream, const char* tag, const char* comment, const StringSB& value) {
    stream.writeTag(tag, comment);
    stream.writeString(value);
}

}  // namespace

// ---- item ----

CCheck::CCheck(CEventHandler* receiver) : message(new EventMessage(receiver)), receiver_(receiver) {}

CCheck::~CCheck() { delete message; }

void CCheck::assignFrom(const CCheck& other) {
    name = other.name;
    postDelay = other.postDelay;
    std::memcpy(panelTag, other.panelTag, sizeof panelTag);
    std::memcpy(gaugeTag, other.gaugeTag, sizeof gaugeTag);
    callout = other.callout;
    noLog = other.noLog;
    link = other.link;
    debug = other.debug;
    pause = other.pause;
    copyMessage(other.message);
}

// The caller owns the copy. A derived item has to override this, or its copies would be plain
// CCheck objects.
CCheck* CCheck::clone() const {
    auto* copy = new CCheck(receiver_);
    copy->assignFrom(*this);
    return copy;
}

void CCheck::copyMessage(const EventMessage* other) {
    // Without a source message or a receiver in it nothing is replaced, and the item keeps the
    // message it already has, so the pointer stays valid.
    if (!other || !other->receiver) return;
    EventMessage::replaceWithCopy(receiver_, message, other);
}

void CCheck::setReceiver(CEventHandler* receiver) {
    receiver_ = receiver;
    message->receiver = receiver;
    // A responder found through the old receiver may belong to another vehicle. It would also make
    // execute believe that the message had been answered.
    message->responder = nullptr;
}

int CCheck::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("emsg"):
            EventMessage::readSpec(receiver_, stream, message);
            return kHandled;
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("dlay"):
            stream.readFloat(postDelay);
            return kHandled;
        case makeTag("cpnl"):
            readTagText(stream, panelTag);
            return kHandled;
        case makeTag("gage"):
            readTagText(stream, gaugeTag);
            return kHandled;
        case makeTag("wav_"):
            stream.readString(callout);
            return kHandled;
        case makeTag("nLog"):
            // Flag tags carry no value: their presence alone sets the flag, so nothing more is
            // read from the stream.
            noLog = 1;
            return kHandled;
        case makeTag("link"):
            stream.readString(link);
            return kHandled;
        case makeTag("dbug"):
            debug = 1;
            return kHandled;
        case makeTag("cont"):
            // Item kinds that do not read pauses let the tag fall through to the base class, just
            // like an unknown tag.
            if (!readsPause()) break;
            pause = 1;
            return kHandled;
        default:
            break;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CCheck::writeBody(CStream& stream) {
    if (!name.isEmpty()) writeText(stream, "name", "-- Description --", name);
    if (!link.isEmpty()) writeText(stream, "link", "-- Sub Check List Name --", link);
    if (postDelay > 0.0f) {
        stream.writeTag("dlay", "-- Post Delay --");
        stream.writeFloat(postDelay);
    }
    if (!isBlankTag(panelTag)) writeTagText(stream, "cpnl", "-- Cockpit Panel Id --", panelTag);
    if (!isBlankTag(gaugeTag)) writeTagText(stream, "gage", "-- Cockpit Gauge Id --", gaugeTag);
    if (!callout.isEmpty()) writeText(stream, "wav_", "-- Callout .WAV --", callout);
    if (noLog) stream.writeTag("nLog", "-- Do Not Log Item --");
    // A message that was never described and holds no data is left out, so an item that is only a
    // link or a callout gets no empty message block.
    if (message->specified || message->dataType != msgtype::none) {
        stream.writeTag("emsg", "-- Message Data --");
        writeMessageObject(stream, message);
    }
}

void CCheck::log() const {
    if (name.isEmpty() || noLog) return;
    postFlightEvent(translateText(name.text()), 3, nullptr, 0, 5);
}

void CCheck::showPanel() const {
    // noLog suppresses the view as well as the log entry. A gauge tag alone shows nothing, because
    // the view is addressed by its panel.
    if (isBlankTag(panelTag) || noLog) return;
    EventMessage view(receiver_);
    view.setIntValue(0);
    view.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(panelTag)));
    view.setAddressPart(kAddressUnit, static_cast<std::int32_t>(makeTag(gaugeTag)));
    view.send(kCockpitCamera, kCockpitGroup, 0);
}

void CCheck::playCallout() {
    // The name comes from a data file: it stays inside the program folder.
    if (callout.isEmpty() || !gFlightSoundEngine || !isProgramDataName(callout.text())) return;
    const std::uint32_t handle = gFlightSoundEngine->playSound(callout.text());
    // No handle means that no sound started, so the delay must not be stretched for it.
    if (!handle) return;
    gFlightSoundEngine->addSoundFlags(handle, kCalloutSoundFlags);
    const double length = gFlightSoundEngine->getSoundDuration(handle);
    // The wait is stretched to the length of the sound, so the next item does not talk over it: a
    // delay of 2 s with a 3.5 s callout becomes 3.5 s, while a delay of 5 s stays. The new value
    // remains in the item and also displaces a zero or negative delay.
    if (length > postDelay) postDelay = static_cast<float>(length);
}

void CCheck::execute() {
    if (message->dataType == msgtype::none) return;
    message->readOnly = 1;
    // Cleared first, so that the result read for the error text below comes from this request and
    // not from an earlier run of the item.
    message->result = 0;
    message->request(kMessageSetData);
    // An unanswered message is reported only when the lowest bit of the logging setting is on. The
    // list goes on in either case.
    if (!(logEventMessageErrors & 1) || message->responder) return;
    char group[5];
    tagToString(message->group, group);
    char format[96];
    // The text is built in two passes. The doubled percent sign leaves a plain %s in the format,
    // for example "Checklist Error: No Reply" followed by "Group: %s". That text is translated
    // with its placeholder, and the group is filled in afterwards.
    std::snprintf(format, sizeof format, "%s Error: %s\n   Group: %%s", errorKind(),
                  message->result == 1 ? "No Reply" : "Unknown Address");
    char text[160];
    std::snprintf(text, sizeof text, translateFormat(format), group);
    showAlert(text);
}

// ---- list ----

CCheckSet::CCheckSet(CEventHandler* receiver, CCheckSetManager* manager) : receiver_(receiver), manager_(manager) {}

CCheckSet::~CCheckSet() { deleteItems(); }

void CCheckSet::deleteItems() {
    for (CCheck* item : items_) delete item;
    items_.clear();
}

CCheckSet* CCheckSet::clone() const {
    // The empty list comes from a virtual maker, so derived lists copy to their own kind. It
    // starts with this list's receiver and manager; the position and countdown copied below let
    // the copy carry on from the same item.
    CCheckSet* copy = makeEmpty();
    copy->name = name;
    copy->type = type;
    copy->index = index;
    copy->defaultDelay = defaultDelay;
    copy->countdown = countdown;
    copy->noLogList = noLogList;
    copy->paused = paused;
    for (const CCheck* item : items_) {
        CCheck* itemCopy = item->clone();
        itemCopy->setReceiver(receiver_);
        copy->items_.push_back(itemCopy);
    }
    return copy;
}

// The list takes ownership and deletes the item in deleteItems, so the caller must not delete it.
// Items run in the order they are added.
void CCheckSet::addItem(CCheck* item) { items_.push_back(item); }

void CCheckSet::setReceiver(CEventHandler* receiver) {
    receiver_ = receiver;
    for (CCheck* item : items_) item->setReceiver(receiver);
}

int CCheckSet::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("type"):
            stream.readString(type);
            return kHandled;
        case makeTag("dlay"):
            stream.readFloat(defaultDelay);
            return kHandled;
        case makeTag("nLog"):
            noLogList = 1;
            return kHandled;
        case makeTag("item"): {
            CCheck* item = makeItem();
            // The item joins the list before it is read, so it has an owner from the start.
            addItem(item);
            item->readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CCheckSet::writeBody(CStream& stream) {
    if (!name.isEmpty()) writeText(stream, "name", nameComment(), name);
    if (!type.isEmpty()) writeText(stream, "type", typeComment(), type);
    if (defaultDelay > 0.0f) {
        stream.writeTag("dlay", "-- Default Delay --");
        stream.writeFloat(defaultDelay);
    }
    if (noLogList) stream.writeTag("nLog", "-- Do Not Log List Items --");
    for (CCheck* item : items_) {
        stream.writeTag("item", "-- Check Item --");
        item->writeTo(stream, nullptr, nullptr);
    }
}

void CCheckSet::step(float dt, bool instant) {
    // With a wait of 1.0 and steps of 0.4 the countdown goes 0.6, 0.2, -0.2, and the next item
    // runs on the third step. The overshoot is dropped, not taken off the next wait.
    countdown -= dt;
    if (countdown > 0.0f && !instant) return;
    countdown = 0.0f;
    // The end is noticed one step after the last item, once its wait is over: a list of three
    // stops when index is 4. Until then it counts as running, so nothing queued can cut off the
    // last callout.
    if (index < 1 || items_.empty() || static_cast<std::size_t>(index) > items_.size()) {
        index = 0;
        return;
    }
    CCheck* item = items_[static_cast<std::size_t>(index - 1)];
    // The index moves on before the item runs. A list interrupted by a link is resumed at the item
    // after it; without this the same link would be called again on every return.
    ++index;
    // A pause item does nothing else: its message, callout and delay are skipped.
    if (item->pause) {
        paused = 1;
        return;
    }
    if (item->hasSubList()) {
        // The link is looked up as a list type. The countdown is already 0, so this list goes on
        // without a wait once the linked one has ended.
        if (manager_) manager_->callByType(item->link);
        return;
    }
    if (!instant && !noLogList) {
        item->log();
        item->showPanel();
        item->playCallout();
    }
    item->execute();
    // Read only after playCallout, which may have lengthened the delay. A positive value is used
    // as it is, 0 takes the list's default, and a negative one leaves the countdown at 0, so the
    // next item runs on the next step.
    if (item->postDelay > 0.0f)
        countdown = item->postDelay;
    else if (item->postDelay == 0.0f)
        countdown = defaultDelay;
}

// ---- runner ----

CCheckSetManager::CCheckSetManager(CEventHandler* receiver) : receiver_(receiver) {}

CCheckSetManager::~CCheckSetManager() {
    for (CCheckSet* set : sets_) delete set;
}

CCheckSetManager& CCheckSetManager::operator=(const CCheckSetManager& other) {
    // Assigning a manager to itself would otherwise delete the very lists that are about to be
    // copied.
    if (&other == this) return *this;
    instant = other.instant;
    fileName_ = other.fileName_;
    queue_ = other.queue_;
    // The call stack and the current pointer refer to lists deleted just below, so both are
    // emptied first.
    callStack_.clear();
    current_ = nullptr;
    for (CCheckSet* set : sets_) delete set;
    sets_.clear();
    // The copies run under this runner even before the owner rewires them.
    for (const CCheckSet* set : other.sets_) {
        sets_.push_back(set->clone());
        sets_.back()->setManager(this);
    }
    // The other manager's pointer refers to its own list, so the matching copy is looked up by
    // type. If several lists share the type, the first one becomes current.
    if (other.current_) current_ = findByType(other.current_->type);
    return *this;
}

CCheckSetManager* CCheckSetManager::clone() const {
    CCheckSetManager* copy = makeEmpty();
    *copy = *this;
    return copy;
}

void CCheckSetManager::addSet(CCheckSet* set) { sets_.push_back(set); }

void CCheckSetManager::setReceiver(CEventHandler* receiver) {
    receiver_ = receiver;
    for (CCheckSet* set : sets_) {
        set->setReceiver(receiver);
        set->setManager(this);
    }
}

int CCheckSetManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("file"):
            readIncludedFile(*this, stream, fileName_, fileDepth_);
            return kHandled;
        case makeTag("list"): {
            CCheckSet* set = makeSet();
            addSet(set);
            set->readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CCheckSetManager::writeBody(CStream& stream) {
    // Only a caller writing a "levl" gets the file name; for others nothing is written. The lists
    // themselves are not written here, since they live in the named file.
    if (!stream.callerIs("levl")) return;
    writeText(stream, "file", fileComment(), fileName_);
}

void CCheckSetManager::listFiles(StringList& files) const {
    if (fileName_.isEmpty()) return;
    auto* name = new StringSB("world\\");
    name->append(fileName_);
    files.append(name);
}

// With duplicate types the list added first wins, and the later ones cannot be reached by type.
// The result is null when no list matches.
CCheckSet* CCheckSetManager::findByType(const StringSB& type) const {
    for (CCheckSet* set : sets_)
        if (set->type == type) return set;
    return nullptr;
}

CCheckSet* CCheckSetManager::findByName(const StringSB& name) const {
    for (CCheckSet* set : sets_)
        if (set->name == name) return set;
    return nullptr;
}

void CCheckSetManager::startType(const StringSB& type) {
    if (!current_ || current_->type != type) current_ = findByType(type);
    if (current_) current_->start();
}

void CCheckSetManager::start(const StringSB& name) {
    if (isRunning()) return;
    if (!current_ || current_->name != name) current_ = findByName(name);
    if (current_) current_->start();
}

void CCheckSetManager::runByType(const char* type) {
    if (isRunning()) {
        queue_.emplace_back(type);
        return;
    }
    startType(StringSB(type));
}

void CCheckSetManager::callByType(const StringSB& type) {
    // A list that links to itself is pushed eight times; the ninth call is ignored and the
    // innermost run moves on to its next item, so a cycle comes to an end.
    if (static_cast<int>(callStack_.size()) >= kMaxSubListDepth) return;  // skipped: the list goes on
    if (isRunning()) callStack_.push_back(current_);
    // An unknown type leaves no current list. The runner then counts as not running, and the step
    // functions bring the pushed caller back at once.
    current_ = findByType(type);
    if (current_) current_->start();
}

void CCheckSetManager::clearQueue() {
    queue_.clear();
    // The interrupted lists have to go too, or stopping the current one would just resume its
    // caller. The step functions then return 0 without signalling the cockpit.
    callStack_.clear();
    if (current_) current_->stop();
}

bool CCheckSetManager::resumeOrTakeQueued() {
    if (!callStack_.empty()) {
        // Resumed without calling start, which would set the index back to 1 and run the whole
        // list again.
        current_ = callStack_.back();
        callStack_.pop_back();
        return true;
    }
    if (queue_.empty()) return false;
    // A copy, not a reference: pop_back destroys the queue's own string before startType uses the
    // text.
    const StringSB type = queue_.back();
    queue_.pop_back();
    startType(type);
    return true;
}

int CCheckSetManager::stepNormal(float dt) {
    if (!isRunning()) return 0;
    current_->step(dt, instant != 0);
    // Asked again because the step may have ended the list or replaced it with a linked one. A
    // linked list that is running counts as running, so the frame ends here with 0.
    if (isRunning()) return 0;
    if (resumeOrTakeQueued()) return -1;
    signalCockpitDone();
    return 1;
}

int CCheckSetManager::stepInstant(float dt) {
    if (!isRunning()) return 0;
    int answer = 0;
    while (isRunning()) {
        // Calling this directly also switches the manager to instant running, and it stays that
        // way afterwards.
        instant = 1;
        // The step may make a linked list current, so the list that was stepped is remembered in
        // order to read its own pause flag.
        CCheckSet* stepped = current_;
        stepped->step(dt, true);
        // A pause ends this call even though the run is instant. The flag is cleared and the index
        // already points past the pause, so the next call carries on with the following item.
        if (stepped->paused) {
            stepped->paused = 0;
            return answer;
        }
        if (isRunning()) continue;
        if (!resumeOrTakeQueued()) return 1;
        answer = -1;
    }
    return answer;
}

void CCheckSetManager::signalCockpitDone() const {
    EventMessage done(receiver_);
    done.setIntValue(1);
    done.send(kCockpitCamera, kCockpitGroup, 0);
}

void CCheckSetManager::listNames(StringList& names) const {
    for (const CCheckSet* set : sets_) names.append(new StringSB(set->name));
}

void CCheckSetManager::listItemsOf(const StringSB& name, StringList& names) const {
    // One budget serves the whole listing and is handed down by reference, while the depth is
    // counted separately for each branch.
    int linksLeft = kMaxListedLinks;
    if (const CCheckSet* set = findByName(name)) appendItemNames(*set, names, 0, linksLeft);
}

void CCheckSetManager::appendItemNames(const CCheckSet& set, StringList& names, int depth, int& linksLeft) const {
    for (const CCheck* item : set.items()) {
        if (!item->hasSubList()) {
            names.append(new StringSB(item->name));
            continue;
        }
        // A link beyond either limit is left out, but the rest of the list is still named.
        if (depth >= kMaxSubListDepth || linksLeft <= 0) continue;
        if (const CCheckSet* sub = findByName(item->link)) {
            // Only links that lead to a list use up the budget. The linked list's items appear in
            // place of the link, whose own name is not listed.
            --linksLeft;
            appendItemNames(*sub, names, depth + 1, linksLeft);
        }
    }
}
