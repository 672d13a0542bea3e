/*
 * Keeps the two-sided links between senders and receivers. Each subscription is one entry in the
 * sender's list and one in the receiver's, so each change must touch both; a list is made on first
 * use and dropped to null when its last entry goes. Whichever side is destroyed first removes
 * itself from the other.
 */
#include "core/object/senderreceiver.h"

#include <new>

#include "support/gtfo.h"

namespace {

// Removes the item from the list, and drops the list when it empties.
template <class List, class Item>
void unlink(List*& list, Item* item) {
    if (!list) return;
    list->remove(item);
    if (list->count() == 0) {
        delete list;
        list = nullptr;
    }
}

template <class List>
bool ensureList(List*& list, const char* failure) {
    if (list) return true;
    list = new (std::nothrow) List;
    if (!list) GTFO("%s", failure);
    return list != nullptr;
}

}  // namespace

CSender::~CSender() {
    if (!receivers_) return;
    for (uint32_t i = 1; i <= receivers_->count(); ++i) unlink(receivers_->at(i)->senders_, this);
    delete receivers_;
    receivers_ = nullptr;
}

void CSender::disable() { enabled_ = false; }

void CSender::reset() { enabled_ = true; }

void CSender::subscribe(CReceiver* receiver) {
    if (!receiver) return;
    if (!ensureList(receivers_, "Could not allocate receiver list")) return;
    if (!ensureList(receiver->senders_, "Could not allocate sender list")) return;
    receivers_->append(receiver);
    receiver->senders_->append(this);
}

void CSender::unsubscribe(CReceiver* receiver) {
    if (!receiver || !receivers_) return;
    // This may delete receivers_ and set it to null, so nothing after it uses the sender's list.
    unlink(receivers_, receiver);
    unlink(receiver->senders_, this);
}

void CSender::broadcast(std::uint32_t event, std::uint32_t subject, void* datum) {
    if (!enabled_ || !receivers_) return;
    // The iterator follows removals and forgets the list if it is deleted under it.
    CReceiverIter it(receivers_);
    // The receiver's own flag is read at its turn, so one disabled by an earlier receiver in the
    // same broadcast is skipped.
    while (CReceiver* receiver = it.getItem(true))
        if (receiver->enabled_) receiver->notify(event, subject, datum);
}

// Checks neither side's enabled flag and needs no subscription.
void CSender::notifyReceiver(CReceiver* receiver, std::uint32_t event, std::uint32_t subject, void* datum) {
    if (receiver) receiver->notify(event, subject, datum);
}

CReceiver::~CReceiver() {
    // senders_ is tested again on each pass, because unsubscribing from the last sender deletes
    // the list and nulls the pointer.
    while (senders_ && senders_->count()) {
        CSender* sender = senders_->first();
        const uint32_t before = senders_->count();
        sender->unsubscribe(this);
        if (senders_ && senders_->count() == before) senders_->removeAt(1);  // not in the sender's list
    }
    delete senders_;
    senders_ = nullptr;
}

void CReceiver::disable() { enabled_ = false; }

void CReceiver::reset() { enabled_ = true; }
