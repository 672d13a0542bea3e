/*
 * Gives the older subsystem classes their shared replacement notice, sent through a hook that
 * starts out null, and their unit matching and real-valued answers.
 */
#include "core/subsystems/versionone.h"

#include <cstdio>

#include "core/object/eventmsg.h"
#include "core/subsystems/subsystem.h"
#include "support/stringsb.h"

namespace {

ReplaceSubsystemNotice replaceNotice = nullptr;

}  // namespace

ReplaceSubsystemNotice setReplaceSubsystemNotice(ReplaceSubsystemNotice notice) {
    const ReplaceSubsystemNotice previous = replaceNotice;
    replaceNotice = notice;
    return previous;
}

void versionOneAfterRead(const CSubsystem& subsystem) {
    // Both tests come first, so without the bit or a hook no text is built.
    if (!(logEventMessageErrors & 4) || !replaceNotice) return;
    StringSB name;
    subsystem.className(name);
    char id[5];
    subsystem.getUnitIdText(id);
    // snprintf cuts an overlong text at 255 characters, so a long class name can't overrun the
    // buffer.
    char text[256];
    std::snprintf(text, sizeof text, "%s: Replace this Subsystem (Id:%s)", name.text(), id);
    replaceNotice(text);
}

bool versionOneUnitMatches(const CSubsystem& subsystem, const EventMessage& message) {
    const std::int32_t unit = message.addressPart(kAddressUnit);
    return unit == 0 || unit == subsystem.unitNumber();
}

int versionOneAnswer(CSubsystem& subsystem, EventMessage& message, double value) {
    message.answerReal(&subsystem, value);
    return 1;
}
