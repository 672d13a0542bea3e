// Publish-and-subscribe links: a CSender broadcasts a notification (event code, subject code,
// pointer-sized datum) to every enabled receiver subscribed to it. Both sides keep lists of
// each other, so either may be deleted first and the other is unlinked. These links are
// separate from the event messages of CEventHandler.
#pragma once

#include <cstdint>

#include "support/dslist.h"

class CReceiver;
class CSender;

class CReceiverList : public DSTypedList<CReceiver> {
public:
    CReceiverList() : DSTypedList(true) {}
};
class CReceiverIter : public DSTypedIter<CReceiver> {
public:
    using DSTypedIter::DSTypedIter;
};
class CSenderList : public DSTypedList<CSender> {
public:
    CSenderList() : DSTypedList(true) {}
};
class CSenderIter : public DSTypedIter<CSender> {
public:
    using DSTypedIter::DSTypedIter;
};

class CSender {
public:
    CSender() = default;
    CSender(const CSender&) = delete;
    CSender& operator=(const CSender&) = delete;

    // Leaves each receiver with one sender fewer.
    virtual ~CSender();
    virtual void disable();
    virtual void reset();
    virtual void subscribe(CReceiver* receiver);
    virtual void unsubscribe(CReceiver* receiver);
    // Notifies every enabled receiver in order; a receiver may unsubscribe during the call.
    virtual void broadcast(std::uint32_t event, std::uint32_t subject, void* datum);
    virtual void notifyReceiver(CReceiver* receiver, std::uint32_t event, std::uint32_t subject, void* datum);

    bool isEnabled() const { return enabled_; }
    // Null until the first subscription and again once the last one goes.
    const CReceiverList* receivers() const { return receivers_; }

private:
    friend class CReceiver;

    bool enabled_ = true;
    CReceiverList* receivers_ = nullptr;
};

class CReceiver {
public:
    CReceiver() = default;
    CReceiver(const CReceiver&) = delete;
    CReceiver& operator=(const CReceiver&) = delete;

    // Unsubscribes from every sender.
    virtual ~CReceiver();
    virtual void disable();
    virtual void reset();
    virtual void notify(std::uint32_t event, std::uint32_t subject, void* datum) = 0;

    bool isEnabled() const { return enabled_; }
    const CSenderList* senders() const { return senders_; }

private:
    friend class CSender;

    bool enabled_ = true;
    CSenderList* senders_ = nullptr;
};
