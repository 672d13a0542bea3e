// Message descriptions: an event message written in a tagged stream, as description files
// give the messages that gauges and subsystems send.
#pragma once

#include "core/base/streamable.h"

class EventMessage;

// Reads one message description into the message it is attached to.
class EventMessageReader : public CStreamableObject {
public:
    explicit EventMessageReader(EventMessage& message) : message_(message) {}
    int handleTag(const char* tagText, CStream& stream) override;

private:
    EventMessage& message_;
};
