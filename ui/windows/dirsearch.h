// The database work behind the waypoint directory: turning its criteria (kind, name,
// identifier, country, state) into one set of record offsets, and keeping such a set in the
// order of a sorted list of names.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/navdb/database.h"
#include "support/dslist.h"
#include "support/stringsb.h"

// The database and indexes a kind ('sarw', 'snav', 'wywy') searches; empty texts where it has
// none. Any other kind has none at all.
struct SKindIndexNames {
    std::string database;
    std::string firstIdentifier;
    std::string secondIdentifier;
    std::string firstName;
    std::string secondName;
    std::string country;
    std::string state;

    bool hasNameIndex() const { return !firstName.empty() || !secondName.empty(); }
    bool hasIdentifierIndex() const { return !firstIdentifier.empty() || !secondIdentifier.empty(); }
};

SKindIndexNames indexNamesForKind(std::uint32_t kind);
// The kind's text in the directory's kind menu, empty for a kind it does not offer.
const char* kindMenuText(std::uint32_t kind);

// The record offsets of the index entries whose key begins with text, or (substring) contains
// it upper-cased anywhere. A database or index that cannot be opened gives an empty set.
SDBSearchResult searchIndex(const char* database, const char* index, const char* text, bool substring);

enum class ECombine { kConcatenation = 0, kUnion = 1, kIntersection = 2, kDifference = 3 };

// Replaces target with its combination with part, keeping the target's order and each offset
// once. A null or empty part leaves the target as it is; a null target becomes a copy of part.
void combineResults(std::unique_ptr<SDBSearchResult>& target, const SDBSearchResult* part, ECombine operation);

// The records matching every criterion given, or null when none was given. A criterion group
// (identifiers, names, location) that finds nothing is left out rather than emptying the
// result; when every group given finds nothing, the result is empty.
std::unique_ptr<SDBSearchResult> queryRecords(std::uint32_t kind, const StringSB& name, const StringSB& identifier,
                                              const StringSB& countryKey, const StringSB& stateKey, bool contains);

// Orders StringSB items exactly (case-sensitive) and passes only its own text.
class CStringFilter : public DSFilter {
public:
    explicit CStringFilter(const StringSB& text = StringSB()) : text_(text) {}
    int compare(void* a, void* b) override;
    bool rejects(void* item) override;

    const StringSB& text() const { return text_; }

private:
    StringSB text_;
};

// Keeps a result set in step with a list of names while the list sorts: every exchange of
// list items i and j (from 1) exchanges entries i - 1 and j - 1 of the result.
class CDBResultSyncFilter : public CStringFilter {
public:
    explicit CDBResultSyncFilter(SDBSearchResult* result) : result_(result) {}
    void onSwap(DSList* list, std::uint32_t i, std::uint32_t j) override;

private:
    SDBSearchResult* result_;
};

// Sorts the names in byte order and brings result (entry k - 1 for name k) into the same order.
void sortNamesWithResult(DSList& names, SDBSearchResult& result);
