/*
 * Keeps one mixer group number and, on a message to its unit id, switches the mixers of that group
 * in the vehicle's mixer manager. The group comes from the description or from a set message, and
 * later switching applies to the group held at that moment.
 */
#include "core/subsystems/mixersubsystem.h"

#include "core/base/stream.h"
#include "core/input/mixer.h"
#include "core/object/eventmsg.h"
#include "support/tag.h"

CMixerSubsystem::CMixerSubsystem() : CDependent(makeTag("mixr")) {}

int CMixerSubsystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("grou"):
            stream.readInt(group_);
            return kHandled;
        case makeTag("mNum"):
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

int CMixerSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_) return CDependent::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        if (dataTag == makeTag("grou")) {
            message.replyInt(this, group_);
            return 1;
        }
        if (dataTag == makeTag("mixg")) {
            message.replyInt(this, message.intValue());
            return 1;
        }
    } else if (id == kMessageSetData) {
        if (dataTag == makeTag("grou")) {
            group_ = message.intValue();
            message.replyInt(this, group_);
            return 1;
        }
        if (dataTag == makeTag("mixg")) {
            // -1 disables, 1 enables and 0 flips each mixer by itself, so a group holding one
            // enabled and one disabled mixer ends with the two swapped. Another value changes no
            // mixer. The message is answered with the value in any case, even without a manager.
            const std::int32_t v = message.intValue();
            if (mixerManager_) {
                for (const auto& mixer : mixerManager_->mixers()) {
                    if (mixer->group != group_) continue;
                    if (v == -1)
                        mixer->enabled = 0;
                    else if (v == 1)
                        mixer->enabled = 1;
                    else if (v == 0)
                        mixer->enabled = mixer->enabled ? 0 : 1;
                }
            }
            message.replyInt(this, v);
            return 1;
        }
    }
    return CDependent::receiveMessage(id, group, message);
}
