// What the older generation of subsystem classes (the lower-case class tags) share: the
// notice asking to replace them when a description is read, and their addressing, where the
// GROUP word names the value asked for.
#pragma once

#include <cstdint>

class CSubsystem;
class EventMessage;

// Shows "%s: Replace this Subsystem (Id:%s)" where the program has an editor toolkit to show it
// in; without one nothing is shown.
using ReplaceSubsystemNotice = void (*)(const char* text);
// Returns the previous notice; null puts the silent default back.
ReplaceSubsystemNotice setReplaceSubsystemNotice(ReplaceSubsystemNotice notice);

// The end of reading of every older class: with bit value 4 of `logEventMessageErrors`, the
// notice with the class name and the unit id. Nothing else.
void versionOneAfterRead(const CSubsystem& subsystem);

// Whether a message's UNIT word lets the subsystem answer: 0 or its unit number.
bool versionOneUnitMatches(const CSubsystem& subsystem, const EventMessage& message);

// Answers a real value with the subsystem as responder; returns 1.
int versionOneAnswer(CSubsystem& subsystem, EventMessage& message, double value);
