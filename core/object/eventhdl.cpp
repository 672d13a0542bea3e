/*
 * Passes event messages along a graph of handlers. addReceiver enters a link at both ends, the
 * receiver in the sender's receivers_ and the sender in the receiver's senders_, and
 * removeReceiver takes it out of both. A list is made with its first link and deleted with its
 * last, so null means no links. forwardMessage walks receivers_, and the destructor undoes the
 * links from both sides so that no neighbour keeps a pointer to a dead handler.
 */
#include "core/object/eventhdl.h"

#include <new>

#include "support/gtfo.h"
#include "core/object/eventmsg.h"
#include "core/object/objhelp.h"
#include "support/stringsb.h"

CEventHandler::~CEventHandler() {
    if (receivers_) {
        // Positions count from 1. removeSender drops one entry per call from the receiver's list,
        // and a receiver linked twice is met twice here, so both entries go.
        for (uint32_t i = 1; i <= receivers_->count(); ++i) receivers_->at(i)->removeSender(this);
        delete receivers_;
        receivers_ = nullptr;
    }
    // Each sender's removeReceiver takes it out of our list (and drops the list when it empties).
    while (senders_ && senders_->count()) {
        CEventHandler* sender = senders_->first();
        // A sender entered by addSender alone has no receiver entry for us, and its removeReceiver
        // may return without touching our list. Without comparing the counts this loop would then
        // never end.
        const uint32_t before = senders_->count();
        sender->removeReceiver(this);
        if (senders_ && senders_->count() == before) senders_->removeAt(1);  // a one-way link
    }
    delete senders_;
    senders_ = nullptr;
    delete help_;
}

int CEventHandler::forwardMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!forwarding_ || !receivers_) {
        message.result = 0;
        return 0;
    }
    int result = 0;
    // The iterator follows removals, and forgets the list if the last receiver unlinks.
    CEventHandlerIter it(receivers_);
    while (CEventHandler* receiver = it.getItem(true)) {
        // Skipping leaves the result of the receiver before it in place. The receiver is not
        // touched after its call returns, as it may have been destroyed by then.
        if (!receiver->accepting_) continue;
        result = receiver->receiveMessage(id, group, message);
        // Only 1 stops the walk; other values are overwritten by the next receiver, so answers of
        // 2 and then 0 give 0.
        if (result == 1) break;
    }
    message.result = result;
    return result;
}

int CEventHandler::receiveMessage(std::uint32_t, std::uint32_t, EventMessage&) { return 0; }

void CEventHandler::addSender(CEventHandler* sender) {
    if (!sender) {
        GTFO("Invalid sender");
        return;
    }
    if (!senders_) {
        senders_ = new (std::nothrow) CEventHandlerList;
        if (!senders_) {
            GTFO("Could not allocate sender list");
            return;
        }
    }
    senders_->append(sender);
}

void CEventHandler::addReceiver(CEventHandler* receiver) {
    if (!receiver) return;
    if (!receivers_) {
        receivers_ = new (std::nothrow) CEventHandlerList;
        if (!receivers_) {
            GTFO("Could not allocate receiver list");
            return;
        }
    }
    // Nothing checks for duplicates: a receiver added twice is offered each message twice and
    // needs two removals.
    receivers_->append(receiver);
    receiver->addSender(this);
}

void CEventHandler::removeSender(CEventHandler* sender) {
    if (!senders_) return;
    senders_->remove(sender);
    if (senders_->count() == 0) {
        delete senders_;
        senders_ = nullptr;
    }
}

void CEventHandler::removeReceiver(CEventHandler* receiver) {
    if (!receiver || !receivers_) return;
    receivers_->remove(receiver);
    receiver->removeSender(this);
    // removeSender is virtual and runs between the two uses of the list, so receivers_ is tested
    // again.
    if (receivers_ && receivers_->count() == 0) {
        delete receivers_;
        receivers_ = nullptr;
    }
}

bool CEventHandler::enableForwarding() {
    forwarding_ = true;
    return false;
}

bool CEventHandler::acceptMessages() {
    accepting_ = true;
    return true;
}

bool CEventHandler::disableForwarding() {
    forwarding_ = false;
    return true;
}

bool CEventHandler::refuseMessages() {
    accepting_ = false;
    return true;
}

void CEventHandler::setHandlerFlag(std::uint8_t flag) { handlerFlag_ = flag; }

int CEventHandler::runCallback(const SCallbackRecord& record) {
    if (record.function) {
        if (record.userData) return record.function(this, record.item, record.userData);
        // Without user data the function gets no item either, even if the record has one.
        return record.function(this, nullptr, 0);
    }
    // User data without a function has nothing to call.
    if (record.userData) return 0;
    // Only the low 16 bits are the command: flags of 0x12345 run command 0x2345, and a record
    // without an item runs command 0.
    return command(record.item ? record.item->flags & 0xFFFF : 0);
}

void CEventHandler::pointerHook(std::int32_t, std::int32_t) {}

int CEventHandler::pointerDownFrom(std::int32_t, std::int32_t, std::int32_t, CEventHandler*) { return 0; }

int CEventHandler::pointerDown(std::int32_t x, std::int32_t y, std::int32_t buttons) {
    return pointerDownFrom(x, y, buttons, this);
}

int CEventHandler::pointerOver(std::int32_t, std::int32_t) { return 0; }

int CEventHandler::pointerUp(std::int32_t, std::int32_t, std::int32_t) { return 0; }

void CEventHandler::className(StringSB& out) const { out.assignText("CEventHandler"); }

void CEventHandler::parentName(StringSB& out) const { out.assignText("NoParent"); }

// The base adds an empty line. An override that appends its own names and then calls this one ends
// its lineage with it.
void CEventHandler::addHelpLines(StringList& lines) const { lines.append(new StringSB); }

void CEventHandler::classSignature(char (&out)[5]) const {
    out[0] = out[1] = out[2] = out[3] = '0';
    out[4] = 0;
}

CObjectHelp* CEventHandler::getObjectHelp() {
    // The names are asked for through virtual methods on the first request only; later calls
    // return the same object.
    if (help_) return help_;
    StringList* lines = new StringList(false);
    addHelpLines(*lines);
    StringSB name;
    className(name);
    char signature[5];
    classSignature(signature);
    help_ = new CObjectHelp(name, signature, "ZYL!", lines);
    return help_;
}

int CEventHandler::command(std::uint32_t) { return 0; }
