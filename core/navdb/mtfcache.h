// A small cache of N entries made up front, searched from the front; an entry found moves one
// place forward, and when all are in use a new key takes the entry longest unused. Entries
// carry their key (`nodeNumber`) and the stamp of their last use (`stamp`).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

template <class Entry, int N>
class CMoveToFrontCache {
public:
    CMoveToFrontCache() {
        for (auto& e : entries) e = std::make_unique<Entry>();
    }

    // The entry of the key, stamped with this use; none when not cached.
    Entry* lookup(std::int32_t key) {
        ++useCounter;
        for (int i = 0; i < entryCount; ++i) {
            if (entries[i]->nodeNumber != key) continue;
            entries[i]->stamp = useCounter;
            ++hits;
            if (i == 0) return entries[0].get();
            std::swap(entries[i], entries[i - 1]);
            return entries[i - 1].get();
        }
        return nullptr;
    }

    // The next free entry, else the one whose stamp is furthest behind (the first of equals).
    Entry* entryToFill() {
        if (entryCount < N) return entries[entryCount++].get();
        int oldest = 0;
        for (int i = 1; i < N; ++i)
            if (useCounter - entries[i]->stamp > useCounter - entries[oldest]->stamp) oldest = i;
        return entries[oldest].get();
    }

    std::int32_t entryCount = 0;
    std::unique_ptr<Entry> entries[N];
    std::int32_t hits = 0;
    std::int32_t misses = 0;
    std::int32_t useCounter = 0;
};
