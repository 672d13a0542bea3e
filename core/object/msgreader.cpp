/*
 * Turns event messages into tagged descriptions and back. For reading, readSpec puts a fresh
 * message in the slot and lets an EventMessageReader run over the stream; its handleTag passes
 * each value as text to the message's setField, which does the parsing. For writing, writeSpec
 * sends the words through formatWord in a form that setField accepts again. It writes neither
 * `bgno` nor `endo`, so the caller has to put these around it before the result can be read back.
 */
#include "core/object/msgreader.h"

#include <cstdio>
#include <cstring>

#include "core/object/eventmsg.h"
#include "core/base/stream.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

// Words from 65,535 up are written as quoted tags, smaller ones as numbers.
constexpr std::uint32_t kSmallestTagWord = 65535;

// Null for a type outside the table, which makes writeSpec fall back to the quoted tag.
const char* typeName(std::uint32_t type) {
    struct Entry {
        std::uint32_t type;
        const char* name;
    };
    static const Entry kNames[] = {
        {msgtype::charType, "CHAR"},     {msgtype::charPointer, "CHARPTR"}, {msgtype::intType, "INT"},
        {msgtype::intPointer, "INTPTR"}, {msgtype::real, "REAL"},           {msgtype::realPointer, "REALPTR"},
        {msgtype::string, "STRING"},     {msgtype::voidPointer, "VOID"},
    };
    for (const Entry& entry : kNames)
        if (entry.type == type) return entry.name;
    return nullptr;
}

// 65534 becomes `65534`, while the word for `setd` becomes `'setd'` with its quotes. Numbers on
// the second branch are below 65535, so the cast to int cannot turn them negative.
void formatWord(char (&out)[32], std::uint32_t word) {
    if (word >= kSmallestTagWord) {
        char tag[5];
        tagToString(word, tag);
        std::snprintf(out, sizeof out, "'%s'", tag);
    } else {
        std::snprintf(out, sizeof out, "%d", static_cast<int>(word));
    }
}

void writeWord(CStream& stream, const char* tag, const char* comment, std::uint32_t word) {
    char text[32];
    formatWord(text, word);
    stream.writeTag(tag, comment);
    stream.writeLine(text);
}

}  // namespace

// Simple tags just choose a field name and leave the switch to share the read at the bottom. The
// cases that return early either read their own line or leave the tag to the base class.
int EventMessageReader::handleTag(const char* tagText, CStream& stream) {
    const char* field = nullptr;
    switch (makeTag(tagText)) {
        case makeTag("id__"):
            field = "ID";
            break;
        case makeTag("grou"):
        // Both spellings set the group; writeSpec uses `grou`.
        case makeTag("conn"):
            field = "GROUP";
            break;
        case makeTag("syst"):
            field = "SYSTEM";
            break;
        case makeTag("acti"):
            field = "ACTION";
            break;
        case makeTag("type"):
            field = "DATATYPE";
            break;
        case makeTag("dtag"):
            field = "DATATAG";
            break;
        case makeTag("user"): {
            StringSB line;
            stream.readString(line);
            // A field name, a comma and its value, from a line of at most 255 characters.
            char text[256];
            std::snprintf(text, sizeof text, "%s", line.text());
            // Splits at the first comma, so `TANK,2` sets TANK to `2` and further commas stay in
            // the value. A line without a comma sets nothing but still counts as handled, and
            // reading goes on.
            char* comma = std::strchr(text, ',');
            if (comma) {
                *comma = 0;
                message_.setField(text, comma + 1);
            }
            return kHandled;
        }
        case makeTag("endo"):
            // Set just when the end tag is met; a description cut short does not get the mark
            // here.
            message_.specified = 1;
            return CStreamableObject::handleTag(tagText, stream);
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
    StringSB text;
    stream.readString(text);
    message_.setField(field, text.text());
    return kHandled;
}

void EventMessageReader::writeBody(CStream& stream) { EventMessage::writeSpec(stream, &message_); }

void EventMessage::readSpec(CEventHandler* holder, CStream& stream, EventMessage*& slot) {
    // The old message is deleted before anything is read, so the slot must hold null or a message
    // made with new. Afterwards it holds a new message, however little the stream contained.
    delete slot;
    slot = new EventMessage(holder);
    EventMessageReader reader(*slot);
    reader.readFrom(stream, 1);
}

void EventMessage::writeSpec(CStream& stream, const EventMessage* slot) {
    if (!slot) return;
    writeWord(stream, "id__", "-- message ID --", slot->id);
    writeWord(stream, "grou", "-- message group --", slot->group);
    stream.writeTag("type", "-- data type --");
    // The type goes out without its value: a message holding the real 29.92 writes just `REAL`.
    if (const char* name = typeName(slot->dataType)) {
        stream.writeLine(name);
    } else {
        // A type without a name goes out as its quoted tag, which reads back the same.
        char tag[5];
        tagToString(slot->dataType, tag);
        char text[8];
        std::snprintf(text, sizeof text, "'%s'", tag);
        stream.writeLine(text);
    }
    writeWord(stream, "syst", "-- message system --", slot->system);
    writeWord(stream, "acti", "-- message action --", slot->action);
    for (int i = 0; i < kAddressPartCount; ++i) {
        const std::uint32_t word = static_cast<std::uint32_t>(slot->address[i]);
        // Zero parts are left out, so a reader gets no line for them.
        if (!word) continue;
        char value[32];
        formatWord(value, word);
        char line[64];
        std::snprintf(line, sizeof line, "%s,%s", addressPartName(i), value);
        stream.writeTag("user", "-- user data --");
        stream.writeLine(line);
    }
}
