// The base through which objects take part in event messages. A handler keeps links to its
// receivers (handlers it forwards to) and its senders (handlers that forward to it); a message
// it does not answer itself is offered to its receivers in order until one handles it.
// Links always hold the objects' CEventHandler parts.
//
// The same base carries the object's help text, the callback entry of command bindings and the
// pointer events of the cockpit, gauges, windows and vehicles.
#pragma once

#include <cstdint>

#include "support/dslist.h"

class CEventHandler;
class CObjectHelp;
class CStreamableObject;
class EventMessage;
class StringList;
class StringSB;

class CEventHandlerList : public DSTypedList<CEventHandler> {
public:
    CEventHandlerList() : DSTypedList(true) {}  // links only: never deletes the handlers
};

class CEventHandlerIter : public DSTypedIter<CEventHandler> {
public:
    using DSTypedIter::DSTypedIter;
};

// A command binding as its target sees it: a function, a user-data word and an item whose flag
// word carries the command code.
struct SCallbackItem {
    std::uint32_t flags = 0;
};

using EventCallback = int (*)(CEventHandler* target, SCallbackItem* item, std::intptr_t userData);

struct SCallbackRecord {
    EventCallback function = nullptr;
    std::intptr_t userData = 0;
    SCallbackItem* item = nullptr;
};

class CEventHandler {
public:
    CEventHandler() = default;
    CEventHandler(const CEventHandler&) = delete;
    CEventHandler& operator=(const CEventHandler&) = delete;

    // Unlinks this handler from every sender and receiver and frees its help.
    virtual ~CEventHandler();
    // Offers the message to the accepting receivers in order; stops at the first that returns
    // 1. Stores the last return value as the message's result and returns it. A receiver may
    // unlink itself (or be destroyed) during the call.
    virtual int forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message);
    // The answer to a message; classes override it. The base answers nothing.
    virtual int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message);
    virtual void addSender(CEventHandler* sender);
    // Links r as a receiver and this handler as one of r's senders.
    virtual void addReceiver(CEventHandler* receiver);
    virtual void removeSender(CEventHandler* sender);
    virtual void removeReceiver(CEventHandler* receiver);
    virtual bool enableForwarding();
    virtual bool acceptMessages();
    virtual bool disableForwarding();
    virtual bool refuseMessages();
    virtual void setHandlerFlag(std::uint8_t flag);
    // Runs a command binding: its function when it has one or user data, else `command`.
    virtual int runCallback(const SCallbackRecord& record);
    virtual void pointerHook(std::int32_t a, std::int32_t b);
    // Pointer events at screen pixel (x, y); each returns 1 when the object took the event.
    virtual int pointerDownFrom(std::int32_t x, std::int32_t y, std::int32_t buttons, CEventHandler* from);
    virtual int pointerDown(std::int32_t x, std::int32_t y, std::int32_t buttons);
    virtual int pointerOver(std::int32_t x, std::int32_t y);
    virtual int pointerUp(std::int32_t x, std::int32_t y, std::int32_t buttons);
    // Help text and the names used in event-message reports.
    virtual void className(StringSB& out) const;
    virtual void parentName(StringSB& out) const;
    virtual void addHelpLines(StringList& lines) const;
    virtual void classSignature(char (&out)[5]) const;
    // Made once, on first request, and deleted with the handler.
    virtual CObjectHelp* getObjectHelp();
    // What the class registry asks of the objects it makes: a new copy of a spawned object
    // (a world object's clone), and the name of the file the object was read from.
    virtual CStreamableObject* spawnCopy() { return nullptr; }
    virtual void readFromFile(const char* fileName) { (void)fileName; }
    virtual int command(std::uint32_t flags);

    std::uint8_t handlerFlag() const { return handlerFlag_; }
    // Null until the first link of that kind, and again once the last one goes.
    const CEventHandlerList* senders() const { return senders_; }
    const CEventHandlerList* receivers() const { return receivers_; }

private:
    bool forwarding_ = true;
    bool accepting_ = true;
    CEventHandlerList* senders_ = nullptr;
    CEventHandlerList* receivers_ = nullptr;
    std::uint8_t handlerFlag_ = 1;
    CObjectHelp* help_ = nullptr;
};
