/*
 * Carries integer values from publishers to listeners by direct calls. An announcer remembers its
 * last value and tells its subscribers only when a new one differs. Subscribing works by matching:
 * a listener presents a request with a tag and a message, and the publisher looks for an announcer
 * of its own with the same tag and address, then adds the request's receiver. Announcers own their
 * message copy, while subscribers and listed announcers are plain pointers that are not owned.
 */
#include "core/subsystems/announce.h"

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "support/clone.h"
#include "support/tag.h"

const SClassInfo CAnnouncement::classRecord("CAnnouncement", makeTag("anmt"), nullptr, &CSubsystem::classRecord, 0);

CAnnouncer::~CAnnouncer() { delete message_; }

CAnnouncer& CAnnouncer::operator=(const CAnnouncer& other) {
    // Without this test, self-assignment would delete the message before copying it.
    if (&other == this) return *this;
    tag_ = other.tag_;
    lastValue_ = other.lastValue_;
    changedValue_ = other.changedValue_;
    delete message_;
    message_ = nullptr;
    if (other.message_) {
        message_ = new EventMessage(*other.message_);
        message_->responder = nullptr;
    }
    // Subscribers are added to those already present, so only a fresh target ends up with exactly
    // the same list.
    for (CAnnouncement* listener : other.subscribers_) subscribers_.push_back(listener);
    return *this;
}

int CAnnouncer::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("anId")) {
        tag_ = stream.readCode();
        delete message_;
        message_ = nullptr;
        EventMessage::readSpec(nullptr, stream, message_);
        return kHandled;
    }
    return CStreamableObject::handleTag(tagText, stream);
}

void CAnnouncer::writeEntry(CStream& stream) {
    if (!message_) return;
    stream.writeTag("anId", "-- Announciator Info --");
    // Four characters of the tag and the terminator.
    char text[5];
    tagToString(tag_, text);
    stream.writeCode(text);
    writeMessageObject(stream, message_);
}

void CAnnouncer::writeBody(CStream& stream) {
    // Stricter than writeEntry, which needs only a message and is called directly when a publisher
    // writes its whole list.
    if (stream.callerIs("sveh") && message_ && tag_) writeEntry(stream);
}

void CAnnouncer::getClassTag(char (&out)[5]) const { tagToString(makeTag("anne"), out); }

CAnnouncer* CAnnouncer::clone() const { return cloneOf(*this); }

void CAnnouncer::addSubscriber(CAnnouncement* listener) {
    // Duplicates are not filtered: a listener added twice is told twice.
    if (listener) subscribers_.push_back(listener);
}

void CAnnouncer::setMessage(std::uint32_t tag, const EventMessage* templateMessage) {
    tag_ = tag;
    // The template must not be the announcer's own message, since that is deleted before the copy
    // is made. A null template leaves a tag without a message, and subscribe then finds no match
    // here.
    delete message_;
    message_ = nullptr;
    if (templateMessage) {
        message_ = new EventMessage(*templateMessage);
        message_->responder = nullptr;
    }
}

void CAnnouncer::setReceiver(CEventHandler* handler) {
    if (!message_) return;
    message_->receiver = handler;
    message_->responder = nullptr;
}

// The stored value starts at -1, so a first value of 0 is announced. It is updated before the
// call-backs, so listeners already read the new value. Setting 1 twice announces once, and the
// second call leaves the changed value at 0.
void CAnnouncer::setValue(std::int32_t value) {
    changedValue_ = 0;
    if (value == lastValue_) return;
    changedValue_ = value;
    lastValue_ = value;
    announce();
}

// The size is read again on each step, so a listener added during the round is told in the same
// round.
void CAnnouncer::announce() {
    // By index: a listener may subscribe another while it is told.
    for (std::size_t i = 0; i < subscribers_.size(); ++i) subscribers_[i]->receiveAnnouncement(*this);
}

CAnnouncement& CAnnouncement::operator=(const CAnnouncement& other) {
    if (&other == this) return *this;
    CSubsystem::operator=(other);
    for (CAnnouncer* announcer : other.announcers_) announcers_.push_back(announcer);
    return *this;
}

int CAnnouncement::subscribe(CAnnouncer& request) {
    const EventMessage* wanted = request.message();
    if (!wanted) return 0;
    for (CAnnouncer* own : announcers_) {
        if (own->tag() != request.tag() || !own->message() || !own->message()->sameAddress(*wanted)) continue;
        // The receiver in the request's message is the listener itself; one that is not a
        // CAnnouncement cannot be called back and is not subscribed.
        if (auto* listener = dynamic_cast<CAnnouncement*>(wanted->receiver)) {
            own->addSubscriber(listener);
            return 1;
        }
    }
    return 0;
}

void CAnnouncement::writeAnnouncers(CStream& stream) {
    for (CAnnouncer* announcer : announcers_) announcer->writeEntry(stream);
}

CAnnouncer* CAnnouncement::addAnnouncer(CAnnouncer* announcer) {
    if (announcer) announcers_.push_back(announcer);
    return announcer;
}

void CAnnouncement::listAnnouncer(CAnnouncer* announcer) {
    // Compared by address, so two different announcers with the same tag are both listed.
    for (CAnnouncer* own : announcers_)
        if (own == announcer) return;
    addAnnouncer(announcer);
}
