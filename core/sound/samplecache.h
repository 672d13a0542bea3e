// The sample cache: decoded WAV samples in one growable memory arena, a table of blocks that
// covers it in address order, and the samples resident in it, most recently used first. A sample
// is placed where evicting idle samples costs least (size weighed against recency); the arena is
// compacted when fragmentation makes the best place too costly, and grows when even evicting
// every idle sample would not make room.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/sound/voices.h"

namespace JEXA {

constexpr int kSampleRecords = 64;
constexpr int kCacheBlocks = 138;
constexpr int kBusyBlockCost = 9999999;
constexpr std::size_t kArenaGrowthSlack = 131072;
constexpr std::size_t kMinSplitBytes = 1024;

// Creates the arena (a second call replaces it); 0 when it cannot be had.
int createSampleCache(std::size_t bytes);
// Frees the arena and forgets every sample; voices must have stopped.
void destroySampleCache();
bool sampleCacheExists();
// Tests only: the arena may not grow past this many bytes (0: no bound).
void setSampleCacheGrowthLimit(std::size_t bytes);

// The named sample, resident or loaded from the "sound" folder (else under the bare name), with
// its loop ("klp") and volume ("vol") files; null on any failure.
SAMPLE* loadSample(const char* name, int pinned);
// With `stop`, stops the voices playing it first; true when the sample was removed.
bool unloadSample(const char* name, int stop);
bool preloadSound(const char* name);
// A sample over the caller's data (pinned, never moved nor freed by the cache). Loop kind 0 none,
// 1 loop, 2 ping-pong, from loopStart to loopEnd.
SAMPLE* createMemorySample(const char* name, void* data, int length, int bits, int rate, int loopKind, int loopStart,
                           int loopEnd);
SAMPLE* findResidentSample(const char* name);
// One more or one fewer voice plays the sample.
void useSample(SAMPLE* sample);
void releaseSample(SAMPLE* sample);

struct CacheStatistics {
    int entries = 0;
    std::size_t bytes = 0;
    int freeEntries = 0;
    std::size_t freeBytes = 0;
    int busyEntries = 0;
    std::size_t busyBytes = 0;
    int idleEntries = 0;
    std::size_t idleBytes = 0;
};
CacheStatistics getCacheStatistics();

// A loop file's text applied to a sample of `sample.length` samples; 0 rejects the load.
int applyLoopFile(const char* text, std::size_t size, SAMPLE& sample);
// A volume file's text: the factor (percent x 0.01); 0 rejects the load.
int parseVolumeFile(const char* text, std::size_t size, float& factor);

}  // namespace JEXA
