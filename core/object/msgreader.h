// Message descriptions: an event message written in a tagged stream, as description files
// give the messages that gauges and subsystems send.
#pragma once

#include "core/base/streamable.h"

class EventMessage;

// Reads one message description into the message it is attached to, or writes it out.
class EventMessageReader : public CStreamableObject {
public:
    explicit EventMessageReader(EventMessage& message) : message_(message) {}
    int handleTag(const char* tagText, CStream& stream) override;
    // The message's description, as EventMessage::writeSpec writes it.
    void writeBody(CStream& stream) override;

private:
    EventMessage& message_;
};
