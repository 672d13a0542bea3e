/*
 * Copies failure items and sets as their own types and lists a set's item names through its
 * manager, adding none without one. The runner writes its sets only when the stream's caller is
 * sveh, each behind a list tag.
 */
#include "core/systems/failures.h"

#include "core/base/stream.h"

CFailure* CFailure::clone() const {
    auto* copy = new CFailure(receiver_);
    copy->assignFrom(*this);
    return copy;
}

CFailureSet* CFailureSet::clone() const { return static_cast<CFailureSet*>(CCheckSet::clone()); }

void CFailureSet::listItems(StringList& names) const {
    if (manager_) manager_->listItemsOf(name, names);
}

void CFailureSetManager::writeBody(CStream& stream) {
    CCheckSetManager::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    for (CCheckSet* set : sets_) {
        stream.writeTag("list", "-- Failure --");
        set->writeTo(stream, nullptr, nullptr);
    }
}

CFailureSetManager* CFailureSetManager::clone() const {
    return static_cast<CFailureSetManager*>(CCheckSetManager::clone());
}
