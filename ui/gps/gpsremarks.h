// The user's own remarks on airports: three short lines per airport identifier, kept by the
// airport page and saved with the situation under 'bk89'.
#pragma once
#include <cstdint>

#include "core/base/streamable.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CStream;

class CRemarkData : public CStreamableObject {
public:
    static constexpr int kLineCount = 3;
    // What a remark field holds; longer texts read from a file are cut to it.
    static constexpr int kLineLength = 15;

    CRemarkData() = default;
    // Empty lines close up: the entry keeps the non-empty ones in order.
    CRemarkData(const char* id, const char* const (&texts)[kLineCount]);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    void setLines(const char* const (&texts)[kLineCount]);
    bool isBlank() const;

    StringSB identifier;
    StringSB lines[kLineCount];
};

class CRemarkDataList : public DSTypedList<CRemarkData> {
public:
    CRemarkDataList() : DSTypedList(false) {}
};
class CRemarkDataIter : public DSTypedIter<CRemarkData> {
public:
    using DSTypedIter::DSTypedIter;
};

// The entry of an identifier, any case; none when there is none.
CRemarkData* findRemark(const CRemarkDataList& list, const char* identifier);
// Three blank lines change nothing; otherwise the identifier's entry takes them, or a new entry
// is appended.
void storeRemark(CRemarkDataList& list, const char* identifier, const char* const (&texts)[CRemarkData::kLineCount]);
// The 'bk89' tag with its comment and the list after it.
void writeRemarkList(CStream& stream, const CRemarkDataList& list, const char* comment = "-- APT Page Remark List --");
// What follows a 'bk89' tag: the entry count and the entries, each appended to the list.
void readRemarkList(CStream& stream, CRemarkDataList& list);
