// The one-argument lookup table of the whole flight model: engine curves, propeller and wing
// coefficients, wheel curves. Entries are x,y points or an x with a polynomial, in ascending
// x. After prepare, lookup interpolates between neighbours (or evaluates the covering
// polynomial) and holds the end values outside the range. A cursor stays on the entry used
// last, so the slowly moving arguments of a running simulation find their segment in a step.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/polynomial.h"
#include "core/base/streamable.h"

class CTableData : public CStreamableObject {
public:
    CTableData() = default;
    CTableData(double x, double y) : x(x), y(y) {}
    CTableData(const CTableData&) = delete;
    CTableData& operator=(const CTableData&) = delete;
    ~CTableData() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CTableData* clone() const;

    double x = 0.0;
    double y = 0.0;
    double slope = 0.0;
    double intercept = 0.0;
    CPolynomial* polynomial = nullptr;  // owned
};

class CTable : public CStreamableObject {
public:
    CTable() = default;
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;
    ~CTable() override;

    int handleTag(const char* tagText, CStream& stream) override;
    // Entries only into a static description ("sveh"); nothing into any other stream.
    void writeBody(CStream& stream) override;
    virtual int isPrepared() const { return prepared; }
    // Deletes the entries; `prepared` stays, so the owner refills and prepares again.
    virtual void clear();

    void prepare();
    // An unprepared table is fatal; an empty one gives 0.
    double lookup(double x) {
        // The common case of a running simulation: the entry used last still covers x
        // strictly inside its segment, where both walks would come back to it.
        if (const Segment* s = inside) {
            if (x < s->x && x > s->lowX)
                return s->polynomial ? s->polynomial->evaluate(x) : s->slope * x + s->intercept;
        }
        return lookupWalking(x);
    }
    // A copy of every entry; unprepared, cursor on the first entry.
    CTable* clone() const;

    void addEntry(double x, double y);  // appends an x,y entry
    std::uint32_t entryCount() const { return static_cast<std::uint32_t>(entries.size()); }
    const CTableData* entry(std::uint32_t index) const;                              // 1-based; null outside
    std::uint32_t cursorIndex() const { return segments.empty() ? 0 : cursor + 1; }  // 1-based

private:
    // What lookup reads, packed apart from the stream objects.
    struct Segment {
        double lowX;  // the previous entry's x (the first entry's own x)
        double x;
        double y;
        double slope;
        double intercept;
        const CPolynomial* polynomial;
    };

    // Walks the cursor from the entry used last; true when the entry it rests on covers x
    // with its line or polynomial. Ties and NaN follow the walk: an upward walk passes every
    // entry at or below x, a downward one every entry at or above it.
    bool locate(double x) {
        const std::size_t last = segments.size() - 1;
        if (x >= segments[cursor].x) {
            while (cursor < last) {
                ++cursor;
                if (x < segments[cursor].x) return true;
            }
            return segments[cursor].polynomial != nullptr;
        }
        while (cursor > 0) {
            --cursor;
            if (x > segments[cursor].x) {
                ++cursor;
                return true;
            }
        }
        return segments[cursor].polynomial != nullptr;
    }
    [[noreturn]] static void notPrepared();
    double lookupWalking(double x);
    void readBlock(CStream& stream, bool withPolynomial);

    std::vector<CTableData*> entries;  // owned, in the order read
    std::vector<Segment> segments;     // built by prepare
    std::size_t cursor = 0;
    const Segment* inside = nullptr;  // the cursor's segment when it has a predecessor
    std::int32_t prepared = 0;
};
