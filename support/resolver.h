// Host-name look-ups on a worker thread that exists only while there is work. Callers queue
// a request with dnsLookup and poll it with dnsResult from the frame loop; one mutex guards the
// queue and every request's state.
#pragma once
#include <cstdint>

#include "support/sockets.h"

namespace platform {
struct HostEntry;
}

// A fixed copy of a host entry.
struct SHostRecord {
    char name[128];
    std::int32_t aliasCount;
    char aliases[4][128];
    std::int32_t addressCount;
    SIPAddress addresses[12];
};
static_assert(sizeof(SHostRecord) == 696);

// Owned by the caller; must stay alive until it is resolved or cancelled.
struct SDnsRequest {
    enum State : std::int32_t { kIdle = 0, kPending = 1, kDone = 2, kFailed = -1 };

    char name[256] = {};  // empty for a reverse look-up of `address`
    SIPAddress address;
    SHostRecord result = {};
    std::int32_t state = kIdle;
    SDnsRequest* next = nullptr;
};

void createDnsMutex();  // once; "Can't create mutex" is fatal
void initDnsRequest(SDnsRequest& request);
void dnsLookup(SDnsRequest& request, const char* name);
// Pass an empty name to look up the request's address instead.
int dnsResult(SDnsRequest& request, SHostRecord& out);
void dnsCancel(SDnsRequest& request);
void dnsShutdown();  // cancels everything queued and waits for the worker to end
bool copyHostEntry(const platform::HostEntry* entry, SHostRecord& out);

// The blocking name look-up the worker calls; tests put their own in place (null restores).
using HostNameLookup = bool (*)(const char* name, platform::HostEntry& entry);
HostNameLookup setHostNameLookup(HostNameLookup lookup);
// 0 no worker, 1 starting, 2 running, -1 ending.
int dnsWorkerState();
