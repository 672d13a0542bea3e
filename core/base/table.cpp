/*
 * Fills a table from tagged text, packs its entries into segments and answers lookups from those.
 * Each tag handler appends entries the table owns; prepare then derives every entry's line from
 * its predecessor, and lookups walk a cursor over the result. The segments are a snapshot with
 * borrowed polynomial pointers, so entries appended after prepare do not reach lookups until it
 * runs again. Writing starts from the entries, not the segments.
 */
#include "core/base/table.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/base/stream.h"
#include "core/math/simutil.h"
#include "support/gtfo.h"
#include "support/tag.h"

CTableData::~CTableData() { delete polynomial; }

int CTableData::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("xxyy"):
            stream.readDouble(x);
            stream.readDouble(y);
            return kHandled;
        case makeTag("xply"):
            stream.readDouble(x);
            // A second xply in the same object reads into the polynomial already owned, so the
            // first is not leaked.
            if (!polynomial) polynomial = new (std::nothrow) CPolynomial;
            if (!polynomial) {
                GTFO_AT("core\\table", 120, "No memory for new data");
                return kHandled;
            }
            polynomial->readFrom(stream, 1);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CTableData::writeBody(CStream& stream) {
    // The polynomial decides which form is written. Slope and intercept are left out because
    // prepare derives them again after reading.
    if (polynomial) {
        stream.writeTag("xply", "-- Table Polynomial --");
        stream.writeDouble(x);
        polynomial->writeTo(stream, nullptr, nullptr);
    } else {
        stream.writeTag("xxyy", "---- x,y pair ----");
        stream.writeDouble(x);
        stream.writeDouble(y);
    }
}

CTableData* CTableData::clone() const {
    auto* copy = new (std::nothrow) CTableData(x, y);
    if (!copy) return nullptr;
    copy->slope = slope;
    copy->intercept = intercept;
    if (polynomial) copy->polynomial = polynomial->clone();
    return copy;
}

CTable::~CTable() {
    for (CTableData* e : entries) delete e;
}

void CTable::notPrepared() {
    GTFO_AT("core\\table", 210, "this table is not prepared");
    std::abort();  // gtfo only returns under a debugger
}

// Takes the lookups that the inline path cannot answer. An x that no line or polynomial covers
// gets the y of the end entry the walk rests on: with points (0, 0) and (10, 100), 12 gives 100
// and -3 gives 0.
double CTable::lookupWalking(double x) {
    if (!prepared) notPrepared();
    if (segments.empty()) return 0.0;
    const bool covered = locate(x);
    const Segment& s = segments[cursor];
    // The first segment has no width, so no x lies strictly inside it and the inline path is
    // switched off there.
    inside = cursor > 0 ? &s : nullptr;
    if (!covered) return s.y;
    if (s.polynomial) return s.polynomial->evaluate(x);
    return s.slope * x + s.intercept;
}

// Each line holds an x, then its y (fmt1) or its polynomial's coefficients (fmt3). Entries read
// before a bad line stay in the table.
void CTable::readBlock(CStream& stream, bool withPolynomial) {
    char line[CStream::kLineBufferSize];
    for (;;) {
        // A stream that ends inside the block is as corrupt as a short line.
        const bool got = stream.nextLine(line, CStream::kMaxLine) != 0;
        // Tested before the word count, which the end line alone would fail as too short.
        if (got && std::strstr(line, "<endf>")) return;
        StringList words(false);
        if (got) splitStringList(StringSB(line), words);
        if (!got || words.count() < 2) {
            GTFO_AT("core\\table", 160, withPolynomial ? "Table: Format 3 invalid" : "Table: Format 1 invalid");
            return;
        }
        auto* e = new (std::nothrow) CTableData(std::strtod(words.at(1)->text(), nullptr), 0.0);
        if (!e) {
            GTFO_AT("core\\table", 170, "No memory for new data");
            return;
        }
        if (withPolynomial) {
            // With the x taken off, the remaining words are the coefficients: "0 1 2" becomes x 0
            // with 1 + 2x. The entry's y stays 0, and the line of a following x,y entry starts
            // from there.
            delete words.removeAt(1);
            delete e->polynomial;
            e->polynomial = nullptr;
            entries.push_back(e);  // owned before a fatal coefficient count can leave
            e->polynomial = new (std::nothrow) CPolynomial(words);
        } else {
            e->y = std::strtod(words.at(2)->text(), nullptr);
            entries.push_back(e);
        }
    }
}

int CTable::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("fmt1"):
            readBlock(stream, false);
            return kHandled;
        case makeTag("fmt3"):
            readBlock(stream, true);
            return kHandled;
        case makeTag("data"): {
            auto* e = new (std::nothrow) CTableData;
            if (!e) {
                GTFO_AT("core\\table", 140, "No memory for new data");
                return kHandled;
            }
            // Owned by the table before the nested read, so an error thrown out of that read does
            // not leak the entry.
            entries.push_back(e);
            e->readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CTable::writeBody(CStream& stream) {
    const char* type = stream.getTag();
    if (!type || std::strncmp(type, "sveh", 4) != 0) return;
    for (CTableData* e : entries) {
        stream.writeTag("data", "---- table entry ----");
        e->writeTo(stream, nullptr, nullptr);
    }
}

// Points (0, 0) and (10, 100) give the second entry slope 10 and intercept 0, so 5 yields 50.
// Entries must ascend in x. Two at the same x make a step: no x is covered by the line of that
// zero-width segment, so its slope goes unused.
void CTable::prepare() {
    prepared = 1;
    segments.clear();
    segments.reserve(entries.size());
    const CTableData* previous = nullptr;
    for (CTableData* e : entries) {
        if (!previous) {
            e->slope = 0.0;
            e->intercept = e->y;
        } else {
            e->slope = (e->y - previous->y) / (e->x - previous->x);
            e->intercept = previous->y - e->slope * previous->x;
        }
        segments.push_back({previous ? previous->x : e->x, e->x, e->y, e->slope, e->intercept, e->polynomial});
        previous = e;
    }
    // The old pointer may refer to replaced segments; null sends the next lookup through the walk,
    // which sets it again.
    cursor = 0;
    inside = nullptr;
}

void CTable::clear() {
    for (CTableData* e : entries) delete e;
    entries.clear();
    segments.clear();
    cursor = 0;
    inside = nullptr;
}

// Segments are not copied because they point at the source's polynomials; the copy builds its own
// in prepare.
CTable* CTable::clone() const {
    auto* copy = new (std::nothrow) CTable;
    if (!copy) {
        GTFO_AT("core\\table", 260, "No memory for new data");
        return nullptr;
    }
    copy->entries.reserve(entries.size());
    for (const CTableData* e : entries) {
        CTableData* c = e->clone();
        if (!c) {
            // Also deletes the entries cloned so far, which the copy already owns.
            delete copy;
            GTFO_AT("core\\table", 266, "No memory for new data");
            return nullptr;
        }
        copy->entries.push_back(c);
    }
    return copy;
}

// Nothing is sorted here: callers add in ascending x and call prepare afterwards.
void CTable::addEntry(double x, double y) {
    auto* e = new (std::nothrow) CTableData(x, y);
    if (!e) {
        GTFO_AT("core\\table", 280, "No memory for new data");
        return;
    }
    entries.push_back(e);
}

const CTableData* CTable::entry(std::uint32_t index) const {
    return index >= 1 && index <= entries.size() ? entries[index - 1] : nullptr;
}
