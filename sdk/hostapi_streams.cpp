// Host API entries 29 to 56: a plug-in's tagged streams. A stream record names its file in
// fixed fields and holds the host stream while open; every read and write goes through the
// host stream's own typed readers and writers, so plug-in files read like the host's own.
#include <cstdint>
#include <cstring>

#include "core/base/podset.h"
#include "core/base/qeltime.h"
#include "core/base/stream.h"
#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/object/eventmsg.h"
#include "core/object/msgreader.h"
#include "core/sim/worldobject.h"
#include "platform/paths.h"
#include "sdk/dllmanager.h"
#include "sdk/dllobjectref.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/filelookup.h"
#include "support/tag.h"

namespace {

// Gives null both for a null record and for a closed one, so the entries need a single test before
// they touch the host stream.
CStream* streamEntryStream(const SStream* record) { return record ? static_cast<CStream*>(record->stream) : nullptr; }

// A fixed field copied with its end: a plug-in may fill the whole field without one.
template <std::size_t N>
void streamEntryField(char (&out)[N + 1], const char (&field)[N]) {
    // The template ties the sizes together: a field of 4 characters only fits a buffer of 5, so
    // the end written after the copy always has its own place.
    std::memcpy(out, field, N);
    out[N] = 0;
}

// The streamable a listed record stands for: its host object, else its library's object.
// A world object's record holds its serial number; windows and views are not streamed.
CStreamableObject* streamEntryObject(const SDLLObject* record) {
    // An index of 0 means the record is not in the list. The test comes before any field is used
    // here, so a record the host did not list yields no object, not even its library.
    if (!record || SDLLObjectList.findIndex(const_cast<SDLLObject*>(record)) == 0) return nullptr;
    CStreamableObject* object = nullptr;
    switch (static_cast<std::uint32_t>(record->familyTag)) {
        case makeTag("gage"):
        case makeTag("came"):
        case makeTag("cont"):
        case makeTag("dpnd"):
            // These four families keep the object's address in the number, and it must have been
            // stored as a CStreamableObject pointer for this cast to give the same object back.
            object = reinterpret_cast<CStreamableObject*>(record->object);
            break;
        case makeTag("wobj"):
            // The range is tested before the number is narrowed to 32 bits. Without it 0x100000001
            // would become serial 1 and name an unrelated object.
            if (record->object > 0 && record->object <= 0x7FFFFFFF)
                object = dllWorldObject(static_cast<std::int32_t>(record->object));
            break;
        default:
            break;
    }
    // Families not handled above, serial numbers out of range and lookups that gave null all end
    // here, so a listed record without a host object stands for its library.
    return object ? object : static_cast<CDLLFile*>(record->library);
}

SPosition streamEntryPosition(const SDLLPosition& p) { return makePosition(p.latitude, p.longitude, p.altitude); }

// A 32-bit value through the stream's reader: 0, and the answer 0, without a stream.
template <class Read>
std::int32_t streamEntryWord(std::int32_t* out, SStream* stream, Read read) {
    // A null out still needs somewhere to read into, so that the value is consumed and the next
    // read starts in the right place.
    std::int32_t ignored = 0;
    std::int32_t& value = out ? *out : ignored;
    // Cleared before the read, so the caller's old number does not survive when there is no
    // stream.
    value = 0;
    CStream* host = streamEntryStream(stream);
    return host ? read(*host, value) : 0;
}

}  // namespace

extern "C" {

// Answers 1 with an open stream in the record, or 0 with a null one, after which the other entries
// treat the record as closed. The old stream value is overwritten without being looked at, so a
// plug-in need not clear it first, but an open record has to be closed before it is opened again.
std::int32_t zylHostOpenStream(SStream* record) {
    if (!record) return 0;
    char name[sizeof record->filename + 1];
    char mode[sizeof record->mode + 1];
    streamEntryField(name, record->filename);
    streamEntryField(mode, record->mode);
    // The record owns this stream from a successful open until zylHostCloseStream deletes it.
    auto* stream = new CPodFileStream("", name, mode, "none", CStream::kTextMode);
    // The stream object exists even when its file could not be opened, so it has to be deleted
    // here before the failure is reported.
    if (!stream->isOpen()) {
        delete stream;
        record->stream = nullptr;
        return 0;
    }
    record->stream = stream;
    return 1;
}

void zylHostCloseStream(SStream* record) {
    if (!record) return;
    // Deleting null does nothing, and the field is cleared right after, so closing the same record
    // twice is harmless.
    delete streamEntryStream(record);
    record->stream = nullptr;
}

// The value of where picks the places searched: 2 is the disk alone, 3 is the host's file lookup
// and then the disk, and any other value is the lookup alone. A file found only in a mounted pod
// therefore answers 0 for 2 but 1 for 3 and for 1.
std::int32_t zylHostDoesFileExist(const char* name, std::int32_t where) {
    if (!name) return 0;
    const auto onDisk = [name] {
        // Existence is tested by opening for reading, so a file that cannot be opened counts as
        // missing.
        std::FILE* file = platform::openResolved(name, "rb");
        if (!file) return 0;
        std::fclose(file);
        return 1;
    };
    if (where == 2) return onDisk();
    // The or is evaluated before the conditional, and the disk is tried only when the lookup found
    // nothing.
    if (where == 3) return fileExists("", name) || onDisk() ? 1 : 0;
    return fileExists("", name);
}

std::int32_t zylHostDoesVolumeExist(const char* volume) {
    // The tests run left to right, so the search happens only with a pod set and a name; otherwise
    // the answer is 0.
    return podSet && volume && podSet->findPodByVolumeName(volume) ? 1 : 0;
}

// Nothing is written unless both the stream and the object resolve, and the plug-in gets no answer
// either way. For a record that falls back to its library, the library is what gets written.
void zylHostWriteObjectToStream(SDLLObject* record, SStream* stream) {
    CStream* host = streamEntryStream(stream);
    CStreamableObject* object = streamEntryObject(record);
    if (host && object) object->writeTo(*host, nullptr, nullptr);
}

// Reads into the existing object and creates none. The record resolves by the same rules as for
// writing, so data written through a record is read back through one that stands for the same kind
// of object.
void zylHostReadObjectFromStream(SDLLObject* record, SStream* stream) {
    CStream* host = streamEntryStream(stream);
    CStreamableObject* object = streamEntryObject(record);
    if (host && object) object->readFrom(*host, 1);
}

void zylHostSkipObject(SStream* stream) {
    if (CStream* host = streamEntryStream(stream)) host->skipObject();
}

void zylHostAdvanceToTag(std::int32_t tag, SStream* stream) {
    CStream* host = streamEntryStream(stream);
    if (!host) return;
    // The tag is unpacked from its highest byte down, each cast keeping the low eight bits:
    // 0x7461696C becomes the text "tail". The fifth character ends the string.
    const char text[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                          static_cast<char>(tag), 0};
    host->seekTag(text);
}

// The answer is whatever the host reader returns, so a plug-in can tell a value of 0 that was read
// from a failed read, as far as the reader reports it.
std::int32_t zylHostReadInt(std::int32_t* out, SStream* stream) {
    return streamEntryWord(out, stream, [](CStream& host, std::int32_t& value) { return host.readInt(value); });
}

std::int32_t zylHostReadLong(std::int32_t* out, SStream* stream) {
    return streamEntryWord(out, stream, [](CStream& host, std::int32_t& value) { return host.readLong(value); });
}

void zylHostReadFloat(float* out, SStream* stream) {
    // Reading into a local keeps the stream moving even when out is null, and gives 0 when there
    // is no stream.
    float value = 0.0f;
    if (CStream* host = streamEntryStream(stream)) host->readFloat(value);
    if (out) *out = value;
}

void zylHostReadDouble(double* out, SStream* stream) {
    double value = 0.0;
    if (CStream* host = streamEntryStream(stream)) host->readDouble(value);
    if (out) *out = value;
}

// At most length - 1 characters and an end; nothing for a length of 0 or less.
void zylHostReadString(char* buffer, std::int32_t length, SStream* stream) {
    if (!buffer || length <= 0) return;
    // The buffer is emptied before the stream is tested, so a closed stream or a failed read
    // leaves an empty string and not the caller's old text.
    buffer[0] = 0;
    CStream* host = streamEntryStream(stream);
    if (!host) return;
    // The line goes into a buffer of the host's size first, not the caller's. A short caller
    // buffer thus cuts the text it gets without leaving the rest of that line for the next read.
    char line[CStream::kLineBufferSize] = {};
    if (!host->nextLine(line, CStream::kMaxLine)) return;
    // Line ends are taken off from the back and tabs skipped at the front, so "\t\tindented\r\n"
    // becomes "indented". Leading blanks other than tabs stay.
    std::size_t end = std::strlen(line);
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) line[--end] = 0;
    const char* text = line;
    while (*text == '\t') ++text;
    copyHostText(buffer, length, text);
}

// Hands back the pointer it was given, so null in gives null out, though the three parts are still
// read from the stream.
SDLLVector* zylHostReadVector(SDLLVector* out, SStream* stream) {
    SDLLVector value{};
    if (CStream* host = streamEntryStream(stream)) host->readVectorParts(value.x, value.y, value.z);
    if (out) *out = value;
    return out;
}

SDLLPosition* zylHostReadPosition(SDLLPosition* out, SStream* stream) {
    SDLLPosition value{};
    if (CStream* host = streamEntryStream(stream)) {
        // The host reader fills its own position type, whose longitude is a type of its own, so
        // the plain numbers are copied across afterwards.
        SPosition read;
        host->readVectorFlag(read);
        value = SDLLPosition{read.latitude, read.longitude.value, read.altitude};
    }
    if (out) *out = value;
    return out;
}

void zylHostReadTime(STime* out, SStream* stream) {
    // Unlike the number and vector readers, a null out returns before the read, so the stream does
    // not move.
    if (!out) return;
    // Without a stream this default time is what the plug-in receives: the first day of month 1 in
    // year 1, at 0:00, not zeros in every field.
    CQelTime time;
    if (CStream* host = streamEntryStream(stream)) host->readTime(time);
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    time.getDate(month, day, year);
    time.getTime(hour, minute, second);
    out->month = month;
    out->day = day;
    out->year = year;
    out->hour = hour;
    out->minute = minute;
    out->second = second;
}

void zylHostReadTimeDelta(SDLLDuration* out, SStream* stream) {
    // As with times, a null out leaves the stream where it was. With no stream the default
    // duration is copied, so old values in the record are still replaced.
    if (!out) return;
    SDuration d;
    if (CStream* host = streamEntryStream(stream)) host->readDuration(d);
    *out = SDLLDuration{d.years, d.months, d.days, d.hours, d.minutes, d.seconds, d.ms};
}

// Only the values that live in the record are copied: a pointer value would name the
// temporary message's own data.
void zylHostReadMessage(SMessage* out, SStream* stream) {
    CStream* host = streamEntryStream(stream);
    // A closed stream leaves the whole record as it was, where the number readers would have
    // written zeros.
    if (!out || !host) return;
    EventMessage message;
    EventMessageReader reader(message);
    reader.readFrom(*host, 1);
    out->id = static_cast<std::int32_t>(message.id);
    out->group = static_cast<std::int32_t>(message.group);
    out->dataType = static_cast<std::int32_t>(message.dataType);
    // The position in this list is the address part number: 0 is unit, 1 is hw and 7 is sw.
    // zylHostWriteMessage lists the fields in the same order, and the two must change together or
    // parts would swap places on a round trip.
    std::int32_t* words[kAddressPartCount] = {&out->unit, &out->hw,     &out->engine,  &out->tank,
                                              &out->gear, &out->unused, &out->datatag, &out->sw};
    for (int i = 0; i < kAddressPartCount; ++i) *words[i] = message.addressPart(i);
    // For other types no data field is touched, so a realData of 9 set beforehand is still 9 after
    // a message without a type.
    switch (message.dataType) {
        case msgtype::charType:
            out->charData = static_cast<char>(message.intValue());
            break;
        case msgtype::intType:
            out->intData = message.intValue();
            break;
        case msgtype::real:
            out->realData = message.realValue();
            break;
        default:
            break;
    }
}

// The writers take the value by address and do nothing when either it or the stream is missing; no
// failure is reported to the plug-in.
void zylHostWriteInt(const std::int32_t* value, SStream* stream) {
    if (CStream* host = streamEntryStream(stream); host && value) host->writeInt(*value);
}

void zylHostWriteLong(const std::int32_t* value, SStream* stream) {
    if (CStream* host = streamEntryStream(stream); host && value) host->writeLong(*value);
}

void zylHostWriteFloat(const float* value, SStream* stream) {
    if (CStream* host = streamEntryStream(stream); host && value) host->writeFloat(*value);
}

void zylHostWriteDouble(const double* value, SStream* stream) {
    if (CStream* host = streamEntryStream(stream); host && value) host->writeDouble(*value);
}

void zylHostWriteLine(const char* text, SStream* stream) {
    if (CStream* host = streamEntryStream(stream); host && text) host->writeLine(text);
}

void zylHostWriteVector(const SDLLVector* vector, SStream* stream) {
    if (CStream* host = streamEntryStream(stream); host && vector)
        host->writeVectorParts(vector->x, vector->y, vector->z);
}

// The numbers go through makePosition first, because the host writer takes the host's position
// type and not the plug-in's.
void zylHostWritePosition(const SDLLPosition* position, SStream* stream) {
    if (CStream* host = streamEntryStream(stream); host && position)
        host->writeVectorFlag(streamEntryPosition(*position));
}

void zylHostWriteTime(const STime* time, SStream* stream) {
    CStream* host = streamEntryStream(stream);
    if (!host || !time) return;
    CQelTime value;
    value.setDate(time->month, time->day, time->year);
    // The last argument is a fixed 0, so anything finer than a second in the plug-in's record is
    // dropped.
    value.setTime(time->hour, time->minute, time->second, 0);
    host->writeTime(value);
}

void zylHostWriteTimeDelta(const SDLLDuration* d, SStream* stream) {
    CStream* host = streamEntryStream(stream);
    if (!host || !d) return;
    host->writeDuration(SDuration(d->dYears, d->dMonths, d->dDays, d->dHours, d->dMinutes, d->dSeconds, d->dMillisecs));
}

// Writes the id, group, type and address parts. The record's data fields are not copied to the
// message, so a real message holding 3.25 is written with its type but without that number.
void zylHostWriteMessage(const SMessage* record, SStream* stream) {
    CStream* host = streamEntryStream(stream);
    if (!record || !host) return;
    EventMessage message;
    message.id = static_cast<std::uint32_t>(record->id);
    message.group = static_cast<std::uint32_t>(record->group);
    message.dataType = static_cast<std::uint32_t>(record->dataType);
    // Same order as the pointer list in zylHostReadMessage, since the index is the address part
    // number.
    const std::int32_t words[kAddressPartCount] = {record->unit, record->hw,     record->engine,  record->tank,
                                                   record->gear, record->unused, record->datatag, record->sw};
    for (int i = 0; i < kAddressPartCount; ++i) message.setAddressPart(i, words[i]);
    EventMessageReader writer(message);
    writer.writeTo(*host, nullptr, nullptr);
}

}  // extern "C"

// Fills only the stream slots, and the index constant, not the order of these lines, decides where
// an entry lands. The cast to one common type removes the signature, so the compiler cannot catch
// an entry put in the wrong slot or called through the wrong type; the caller has to cast back to
// the entry's exact type.
void fillStreamEntries(ZylHostEntry* table) {
    table[kHostOpenStream] = reinterpret_cast<ZylHostEntry>(zylHostOpenStream);
    table[kHostCloseStream] = reinterpret_cast<ZylHostEntry>(zylHostCloseStream);
    table[kHostDoesFileExist] = reinterpret_cast<ZylHostEntry>(zylHostDoesFileExist);
    table[kHostDoesVolumeExist] = reinterpret_cast<ZylHostEntry>(zylHostDoesVolumeExist);
    table[kHostWriteObjectToStream] = reinterpret_cast<ZylHostEntry>(zylHostWriteObjectToStream);
    table[kHostReadObjectFromStream] = reinterpret_cast<ZylHostEntry>(zylHostReadObjectFromStream);
    table[kHostSkipObject] = reinterpret_cast<ZylHostEntry>(zylHostSkipObject);
    table[kHostAdvanceToTag] = reinterpret_cast<ZylHostEntry>(zylHostAdvanceToTag);
    table[kHostReadInt] = reinterpret_cast<ZylHostEntry>(zylHostReadInt);
    table[kHostReadLong] = reinterpret_cast<ZylHostEntry>(zylHostReadLong);
    table[kHostReadFloat] = reinterpret_cast<ZylHostEntry>(zylHostReadFloat);
    table[kHostReadDouble] = reinterpret_cast<ZylHostEntry>(zylHostReadDouble);
    table[kHostReadString] = reinterpret_cast<ZylHostEntry>(zylHostReadString);
    table[kHostReadVector] = reinterpret_cast<ZylHostEntry>(zylHostReadVector);
    table[kHostReadPosition] = reinterpret_cast<ZylHostEntry>(zylHostReadPosition);
    table[kHostReadTime] = reinterpret_cast<ZylHostEntry>(zylHostReadTime);
    table[kHostReadTimeDelta] = reinterpret_cast<ZylHostEntry>(zylHostReadTimeDelta);
    table[kHostReadMessage] = reinterpret_cast<ZylHostEntry>(zylHostReadMessage);
    table[kHostWriteInt] = reinterpret_cast<ZylHostEntry>(zylHostWriteInt);
    table[kHostWriteLong] = reinterpret_cast<ZylHostEntry>(zylHostWriteLong);
    table[kHostWriteFloat] = reinterpret_cast<ZylHostEntry>(zylHostWriteFloat);
    table[kHostWriteDouble] = reinterpret_cast<ZylHostEntry>(zylHostWriteDouble);
    table[kHostWriteLine] = reinterpret_cast<ZylHostEntry>(zylHostWriteLine);
    table[kHostWriteVector] = reinterpret_cast<ZylHostEntry>(zylHostWriteVector);
    table[kHostWritePosition] = reinterpret_cast<ZylHostEntry>(zylHostWritePosition);
    table[kHostWriteTime] = reinterpret_cast<ZylHostEntry>(zylHostWriteTime);
    table[kHostWriteTimeDelta] = reinterpret_cast<ZylHostEntry>(zylHostWriteTimeDelta);
    table[kHostWriteMessage] = reinterpret_cast<ZylHostEntry>(zylHostWriteMessage);
}
