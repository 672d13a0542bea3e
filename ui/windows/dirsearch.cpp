/*
 * Turns a directory query into one set of record offsets. queryRecords takes the kind's index
 * names, searches by the criteria given, unites the hits inside a group and intersects the groups.
 * combineResults does this on 32-bit offsets and leaves sets of different databases or element
 * sizes to their own operations. sortNamesWithResult expects name k to belong to entry k - 1
 * already, since sorting exchanges both sides but does not match them up.
 */
#include "ui/windows/dirsearch.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "support/tag.h"

SKindIndexNames indexNamesForKind(std::uint32_t kind) {
    switch (kind) {
        case makeTag("sarw"):
            // The texts fill SKindIndexNames by position, so their order must follow its fields.
            // An empty text marks an index the kind lacks, and addIndexHits skips it.
            return {"airport", "aprtfaa", "aprticao", "aprtname", "", "aprtctry", "aprtstat"};
        case makeTag("snav"):
            return {"navaid", "navvorid", "navndbid", "navvornm", "navndbnm", "navaidct", "navaidst"};
        case makeTag("wywy"):
            return {"waypoint", "", "", "wptname", "", "wptctry", "wptstat"};
        default:
            return {};
    }
}

const char* kindMenuText(std::uint32_t kind) {
    switch (kind) {
        case makeTag("sarw"):
            return "Airports";
        case makeTag("snav"):
            return "Navaids";
        case makeTag("wywy"):
            return "Waypoints";
        default:
            return "";
    }
}

SDBSearchResult searchIndex(const char* database, const char* index, const char* text, bool substring) {
    CDatabase db(database, index, 0, 0, nullptr, 0);
    if (!db.isOpen() || !db.hasIndex()) return SDBSearchResult(db);
    if (substring) return db.searchContaining(text, 0);
    const auto length = static_cast<int>(std::strlen(text));
    // An empty prefix stands for the whole index, so the index is listed rather than searched with
    // length 0. A substring search has already returned above.
    if (length == 0) return db.listAll();
    return db.search(text, length, 0);
}

namespace {

// Offsets are compared as whole 32-bit words through a hash set, so combining two sets costs
// in proportion to their sizes rather than their product.
bool holdsWordOffsets(const SDBSearchResult& r) { return r.count == 0 || r.elementSize == 4; }

std::vector<std::uint32_t> wordsOf(const SDBSearchResult& r) {
    std::vector<std::uint32_t> words(static_cast<std::size_t>(r.count));
    if (r.count > 0) std::memcpy(words.data(), r.elements, words.size() * 4);
    return words;
}

void setWords(SDBSearchResult& r, const std::vector<std::uint32_t>& words) {
    r.free();
    // The count drops to zero before the early returns, so an empty list or a failed allocation
    // leaves an empty set. holdsWordOffsets accepts a count of 0 whatever the element size, so
    // such a set can still be combined.
    r.count = r.capacity = 0;
    if (words.empty()) return;
    auto* block = static_cast<unsigned char*>(std::malloc(words.size() * 4));
    if (!block) return;
    std::memcpy(block, words.data(), words.size() * 4);
    r.elements = block;
    r.elementSize = 4;
    r.count = r.capacity = static_cast<std::int32_t>(words.size());
}

}  // namespace

void combineResults(std::unique_ptr<SDBSearchResult>& target, const SDBSearchResult* part, ECombine operation) {
    if (!part || part->count <= 0) return;
    if (!target) {
        target = std::make_unique<SDBSearchResult>(*part);
        return;
    }
    const bool sameDatabase = std::memcmp(target->tag, part->tag, 4) == 0;
    if (!sameDatabase || !holdsWordOffsets(*target) || !holdsWordOffsets(*part)) {
        // Not offsets of one database: the set's own operations decide.
        switch (operation) {
            case ECombine::kConcatenation:
                *target = target->merge(*part);
                break;
            case ECombine::kUnion:
                *target = target->unite(*part);
                break;
            case ECombine::kIntersection:
                *target = target->intersect(*part);
                break;
            case ECombine::kDifference:
                *target = target->subtract(*part);
                break;
        }
        return;
    }
    // Both sides are copied out first because setWords frees the target's block before storing the
    // outcome.
    const std::vector<std::uint32_t> mine = wordsOf(*target), theirs = wordsOf(*part);
    std::vector<std::uint32_t> out;
    out.reserve(mine.size() +
                (operation == ECombine::kUnion || operation == ECombine::kConcatenation ? theirs.size() : 0));
    std::unordered_set<std::uint32_t> seen;
    seen.reserve(mine.size() + theirs.size());
    // With mine {5, 3, 5} and theirs {3, 9}, union and concatenation give {5, 3, 9}, intersection
    // {3} and difference {5}: seen lets a word through once, at its first place.
    auto keep = [&](std::uint32_t w) {
        if (seen.insert(w).second) out.push_back(w);
    };
    if (operation == ECombine::kConcatenation || operation == ECombine::kUnion) {
        for (std::uint32_t w : mine) keep(w);
        for (std::uint32_t w : theirs) keep(w);
    } else {
        const std::unordered_set<std::uint32_t> other(theirs.begin(), theirs.end());
        const bool wantHeld = operation == ECombine::kIntersection;
        for (std::uint32_t w : mine)
            if ((other.count(w) != 0) == wantHeld) keep(w);
    }
    setWords(*target, out);
}

namespace {

std::string upperText(const StringSB& text) {
    std::string s = text.text();
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Adds the hits of one index to a group by union; an index the kind lacks is not searched.
void addIndexHits(std::unique_ptr<SDBSearchResult>& group, bool& present, const std::string& database,
                  const std::string& index, const std::string& text, bool substring) {
    if (index.empty()) return;
    // Set before the search, so it records that an index was asked, not that it found something;
    // queryRecords uses it to tell an empty result from null. An identifier alone for 'wywy'
    // reaches no index, leaves it false and gives null.
    present = true;
    const SDBSearchResult hits = searchIndex(database.c_str(), index.c_str(), text.c_str(), substring);
    // The first search seeds the group even without hits, and a second index can still add its own
    // by union.
    if (!group)
        group = std::make_unique<SDBSearchResult>(hits);
    else
        combineResults(group, &hits, ECombine::kUnion);
}

}  // namespace

std::unique_ptr<SDBSearchResult> queryRecords(std::uint32_t kind, const StringSB& name, const StringSB& identifier,
                                              const StringSB& countryKey, const StringSB& stateKey, bool contains) {
    const SKindIndexNames k = indexNamesForKind(kind);
    if (k.database.empty()) return nullptr;
    const std::string upperName = upperText(name), upperIdentifier = upperText(identifier);

    std::unique_ptr<SDBSearchResult> groups[3];
    bool present[3] = {false, false, false};
    if (!upperIdentifier.empty()) {
        addIndexHits(groups[0], present[0], k.database, k.firstIdentifier, upperIdentifier, false);
        addIndexHits(groups[0], present[0], k.database, k.secondIdentifier, upperIdentifier, false);
    }
    if (!upperName.empty()) {
        addIndexHits(groups[1], present[1], k.database, k.firstName, upperName, contains);
        addIndexHits(groups[1], present[1], k.database, k.secondName, upperName, false);
    }
    // A state is searched in place of its country rather than in addition to it, and a state
    // without a country is ignored.
    if (countryKey.length() > 0) {
        if (stateKey.length() > 0)
            addIndexHits(groups[2], present[2], k.database, k.state, stateKey.text(), false);
        else
            addIndexHits(groups[2], present[2], k.database, k.country, countryKey.text(), false);
    }

    std::unique_ptr<SDBSearchResult> result;
    bool anyPresent = false;
    for (int g = 0; g < 3; ++g) {
        anyPresent = anyPresent || present[g];
        if (!groups[g] || groups[g]->count <= 0) continue;  // a group that found nothing is left out
        // Identifier hits {10, 20} and name hits {20, 30} leave {20}. Groups that found something
        // but share nothing leave an empty set, not null, and it stays empty through later groups.
        if (!result)
            result = std::move(groups[g]);
        else
            combineResults(result, groups[g].get(), ECombine::kIntersection);
    }
    if (!result && anyPresent) {
        CDatabase db(k.database.c_str(), 0, 0, nullptr, 0);
        result = std::make_unique<SDBSearchResult>(db);
    }
    return result;
}

int CStringFilter::compare(void* a, void* b) {
    const int order = static_cast<StringSB*>(a)->compare(*static_cast<StringSB*>(b), true);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

bool CStringFilter::rejects(void* item) { return !item || static_cast<StringSB*>(item)->compare(text_, true) != 0; }

void CDBResultSyncFilter::onSwap(DSList*, std::uint32_t i, std::uint32_t j) {
    // List positions start at 1 and result entries at 0: exchanging items 3 and 1 exchanges
    // entries 2 and 0. The guard keeps a position of 0 from becoming entry -1.
    if (result_ && i >= 1 && j >= 1) result_->swap(static_cast<std::int32_t>(i) - 1, static_cast<std::int32_t>(j) - 1);
}

void sortNamesWithResult(DSList& names, SDBSearchResult& result) {
    CDBResultSyncFilter sync(&result);
    DSFilter* previous = names.setFilter(&sync);
    names.DSList::sort();
    // sync lives in this stack frame, so the earlier filter must be back before the return, or the
    // list would keep a pointer to a dead object.
    names.setFilter(previous);
}
