// Announcers: a cheaper channel than event messages between subsystems. A publisher owns
// announcers, each carrying one integer under a tag; listeners (announcements) subscribe and
// are called back whenever the value changes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/subsystems/subsystem.h"

class CAnnouncement;

class CAnnouncer : public CStreamableObject {
public:
    CAnnouncer() = default;
    ~CAnnouncer() override;
    CAnnouncer(const CAnnouncer& other) : CAnnouncer() { *this = other; }
    // Tag, values, a copy of the message and the same subscribers.
    CAnnouncer& operator=(const CAnnouncer& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void getClassTag(char (&out)[5]) const;
    virtual CAnnouncer* clone() const;
    virtual void addSubscriber(CAnnouncement* listener);
    // The tag and a copy of the template (same receiver and words, no responder).
    virtual void setMessage(std::uint32_t tag, const EventMessage* templateMessage);
    virtual void setReceiver(CEventHandler* handler);
    virtual std::int32_t getValue() const { return lastValue_; }
    // Announces when the value differs from the last one.
    virtual void setValue(std::int32_t value);
    virtual void announce();
    virtual std::int32_t getChangedValue() const { return changedValue_; }
    virtual void writeEntry(CStream& stream);
    virtual bool hasTag() const { return tag_ != 0; }

    std::uint32_t tag() const { return tag_; }
    EventMessage* message() const { return message_; }
    const std::vector<CAnnouncement*>& subscribers() const { return subscribers_; }

private:
    std::vector<CAnnouncement*> subscribers_;
    std::int32_t lastValue_ = -1;
    std::uint32_t tag_ = 0;
    EventMessage* message_ = nullptr;
    std::int32_t changedValue_ = 0;
};

class CAnnouncement : public CSubsystem {
public:
    static const SClassInfo classRecord;

    CAnnouncement() = default;
    using CSubsystem::CSubsystem;
    CAnnouncement& operator=(const CAnnouncement& other);

    // Takes the request when one of the own announcers has its tag and its message's address;
    // the request's receiver becomes a subscriber. 1 when taken.
    virtual int subscribe(CAnnouncer& request);
    virtual void writeAnnouncers(CStream& stream);
    virtual void receiveAnnouncement(CAnnouncer& announcer) { (void)announcer; }
    virtual CAnnouncer* addAnnouncer(CAnnouncer* announcer);
    // Adds the announcer unless it is listed already: for set-up that runs more than once.
    void listAnnouncer(CAnnouncer* announcer);

    const std::vector<CAnnouncer*>& announcers() const { return announcers_; }

protected:
    std::vector<CAnnouncer*> announcers_;  // not owned
};
