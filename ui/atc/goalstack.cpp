/*
 * Clears, reads and writes the saved goals through the slot methods of the owner, which alone
 * knows the goal type. Reading needs 'cont' before 'subs', because the count read first decides
 * how many pairs are taken from the stream.
 */
#include "ui/atc/goalstack.h"

#include "core/base/stream.h"
#include "support/tag.h"

void CGoalStackBase::clear() {
    // The count drops before the goal is deleted, so it never includes a slot already being
    // emptied.
    while (count > 0) {
        --count;
        deleteSavedGoal(count);
    }
}

int CGoalStackBase::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("cont"): {
            std::int32_t read = 0;
            stream.readInt(read);
            clear();
            // A stack that held more than it can is no stack of ours: it stays empty and its
            // pairs are passed over.
            if (read < 0 || read > capacity_) {
                streamDamaged_ = true;
                refusedPairs_ = read < 0 ? 0 : read;
                read = 0;
            }
            count = read;
            return kHandled;
        }
        case makeTag("subs"):
            for (int i = 0; i < count; ++i) {
                stream.readInt(savedPhase(i));
                const std::uint32_t code = stream.readCode();
                deleteSavedGoal(i);  // a repeated tag replaces what the first one read
                if (code == makeTag("null")) continue;
                if (!readSavedGoal(i, stream, code)) streamDamaged_ = true;
            }
            for (; refusedPairs_ > 0; --refusedPairs_) {
                std::int32_t ignored = 0;
                stream.readInt(ignored);
                if (stream.readCode() != makeTag("null")) stream.skipObject();
                // Setting 1 makes the loop's own decrement end it, so a huge refused count cannot
                // keep it running on a finished stream.
                if (stream.atEnd()) refusedPairs_ = 1;
            }
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CGoalStackBase::writeBody(CStream& stream) {
    // An empty stack writes neither tag.
    if (count < 1) return;
    stream.writeTag("cont", " -- stack item count");
    stream.writeInt(count);
    stream.writeTag("subs", " -- subgoals");
    for (int i = 0; i < count; ++i) {
        stream.writeInt(savedPhase(i));
        if (hasSavedGoal(i))
            writeSavedGoal(i, stream);
        else
            stream.writeCode("null");
    }
}
