/*
 * Keeps short text lines for an identifier in a list and moves that list to and from a tagged
 * stream. Typed text enters through storeRemark, which reuses the identifier's entry if there is
 * one, while saved text enters through readRemarkList, which appends without looking for an
 * earlier entry. Both cut a line to kLineLength before it is kept. List positions run from 1, not
 * 0.
 */
#include "ui/gps/gpsremarks.h"

#include <cstring>
#include <memory>

#include "core/base/stream.h"
#include "support/tag.h"

namespace {

// Null and empty text count as blank, as does a run of spaces; a tab does not.
bool remarkLineBlank(const char* text) {
    for (; text && *text; ++text)
        if (*text != ' ') return false;
    return true;
}

// A line read from a file fits a remark field.
StringSB cutRemarkText(const StringSB& text) { return StringSB::initPrefix(text, CRemarkData::kLineLength); }

// One line of an entry; false, with the stream put back, at a tag line: the entry's count
// claimed more lines than it holds.
bool readRemarkLine(CStream& stream, StringSB& out) {
    if (stream.atEnd()) return false;
    const std::uint32_t at = stream.tell();
    stream.readString(out);
    const char* t = out.text();
    while (*t == ' ' || *t == '\t') ++t;
    // A tag is '<', four characters and '>', so the closing mark sits at index 5; testing the
    // length first keeps that index inside the text.
    if (t[0] == '<' && std::strlen(t) >= 6 && t[5] == '>') {
        stream.seek(at);
        return false;
    }
    return true;
}

}  // namespace

CRemarkData::CRemarkData(const char* id, const char* const (&texts)[kLineCount]) : identifier(id ? id : "") {
    setLines(texts);
}

void CRemarkData::setLines(const char* const (&texts)[kLineCount]) {
    for (int i = 0; i < kLineCount; ++i) {
        lines[i] = cutRemarkText(StringSB(texts[i] ? texts[i] : ""));
        // Cut first, then trimmed: "GATE 5  " is kept as "GATE 5".
        lines[i].trimRight();
    }
}

bool CRemarkData::isBlank() const {
    for (const StringSB& line : lines)
        if (!remarkLineBlank(line.text())) return false;
    return true;
}

int CRemarkData::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("data")) return CStreamableObject::handleTag(tagText, stream);
    StringSB text;
    stream.readString(text);
    identifier = cutRemarkText(text);
    std::int32_t count = 0;
    stream.readInt(count);
    // Without this, an entry read with one line would keep older text in the other two.
    for (StringSB& line : lines) line.clear();
    // Lines past the third are read and dropped, so the stream stays in step.
    for (std::int32_t i = 0; i < count && readRemarkLine(stream, text); ++i)
        if (i < kLineCount) lines[i] = cutRemarkText(text);
    return kHandled;
}

void CRemarkData::writeBody(CStream& stream) {
    stream.writeTag("data", "-- List Item --");
    stream.writeString(identifier);
    std::int32_t count = 0;
    // Counting and writing must use the same blank test, or the count would not match the lines
    // after it.
    for (const StringSB& line : lines)
        if (!remarkLineBlank(line.text())) ++count;
    stream.writeInt(count);
    for (const StringSB& line : lines)
        if (!remarkLineBlank(line.text())) stream.writeString(line);
}

CRemarkData* findRemark(const CRemarkDataList& list, const char* identifier) {
    for (std::uint32_t i = 1; i <= list.count(); ++i)
        if (list.at(i)->identifier.compareText(identifier ? identifier : "", false) == 0) return list.at(i);
    return nullptr;
}

void storeRemark(CRemarkDataList& list, const char* identifier, const char* const (&texts)[CRemarkData::kLineCount]) {
    bool blank = true;
    for (const char* text : texts)
        if (!remarkLineBlank(text)) blank = false;
    if (blank) return;
    if (CRemarkData* entry = findRemark(list, identifier)) {
        entry->setLines(texts);
        return;
    }
    list.append(new CRemarkData(identifier, texts));
}

void writeRemarkList(CStream& stream, const CRemarkDataList& list, const char* comment) {
    stream.writeTag("bk89", comment);
    stream.writeInt(static_cast<std::int32_t>(list.count()));
    for (std::uint32_t i = 1; i <= list.count(); ++i) list.at(i)->writeTo(stream, nullptr, nullptr);
}

void readRemarkList(CStream& stream, CRemarkDataList& list) {
    std::int32_t count = 0;
    stream.readInt(count);
    for (std::int32_t i = 0; i < count && !stream.atEnd(); ++i) {
        // The pointer owns the entry until release, so an exception thrown by readFrom does not
        // leak it.
        auto entry = std::make_unique<CRemarkData>();
        entry->readFrom(stream, 1);
        list.append(entry.release());
    }
}
