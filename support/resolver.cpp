/*
 * Resolves names and addresses on a worker thread that takes requests from a linked queue, oldest
 * first, and ends when the queue is empty. dnsLookup appends a request and starts a worker if none
 * runs, dnsResult polls for the answer, and dnsCancel and dnsShutdown withdraw requests. The mutex
 * covers changes to the queue and currentRequest but is released during the blocking look-up.
 * Afterwards currentRequest tells the worker whether its answer is still wanted.
 */
#include "support/resolver.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/netsocket.h"
#include "platform/system.h"
#include "support/gtfo.h"

namespace {

platform::MutexHandle dnsMutex = nullptr;
// Oldest request first, linked through next. A request stays linked while it is being resolved and
// leaves when it is answered or withdrawn.
SDnsRequest* queueHead = nullptr;
// The request whose look-up is running. Setting it to null makes the worker drop the answer.
SDnsRequest* currentRequest = nullptr;
// Read by both sides' yield loops without the mutex, so it is atomic.
std::atomic<int> workerState{0};
std::atomic<HostNameLookup> nameLookup{&platform::lookupHostByName};

// The caller holds the mutex. Walking the links rather than the nodes lets the head be removed
// like any other; a request that is not queued only has its next cleared.
void unlinkRequest(SDnsRequest& request) {
    for (SDnsRequest** link = &queueHead; *link; link = &(*link)->next) {
        if (*link == &request) {
            *link = request.next;
            break;
        }
    }
    request.next = nullptr;
}

// The target needs 128 bytes: a name of 200 characters is cut to 127 and a terminator.
void copyCut(char* to, const std::string& from) {
    const std::size_t n = from.size() < 127 ? from.size() : 127;
    std::memcpy(to, from.data(), n);
    to[n] = 0;
}

bool resolveName(const char* name, SHostRecord& record) {
    char line[400];
    std::snprintf(line, sizeof line, "DNS: %s\n", name);
    platform::debugOutput(line);
    SIPAddress dotted;
    bool ok;
    // A dotted address is its own answer, so it never reaches the blocking look-up.
    if (parseDottedAddress(dotted, name)) {
        record = SHostRecord{};
        copyCut(record.name, name);
        record.addresses[0] = dotted;
        record.addressCount = 1;
        ok = true;
    } else {
        platform::HostEntry entry;
        // copyHostEntry fails when there is no IPv4 address, so such a name counts as not found.
        ok = nameLookup.load()(name, entry) && copyHostEntry(&entry, record);
    }
    if (ok) {
        const SIPAddress& a = record.addresses[0];
        std::snprintf(line, sizeof line, "DNS: %s  ->  %u.%u.%u.%u\n", name, a.a, a.b, a.c, a.d);
    } else {
        std::snprintf(line, sizeof line, "DNS: %s  ->  (FAILED)\n", name);
    }
    platform::debugOutput(line);
    return ok;
}

void dnsThread(void*) {
    int expected = 1;
    // Going from 1 to 2 releases dnsLookup, which waits for it with the mutex held. The worker can
    // therefore read the queue only after dnsLookup has let go.
    workerState.compare_exchange_strong(expected, 2);
    while (workerState.load() > 1) {
        while (!platform::waitMutexMilliseconds(dnsMutex, 50)) platform::sleepMilliseconds(0);
        SDnsRequest* head = queueHead;
        currentRequest = nullptr;
        if (!head) {
            // Set while the mutex is held, so a dnsLookup that gets the mutex next sees -1, waits
            // for 0 and starts a new worker. Otherwise its request could be queued for a worker
            // that has already decided to end.
            workerState = -1;
            platform::releaseMutex(dnsMutex);
            break;
        }
        char name[256];
        // Name and address are copied because the owner may cancel and destroy the request while
        // the look-up blocks.
        std::memcpy(name, head->name, sizeof name);
        name[255] = 0;
        const SIPAddress address = head->address;
        currentRequest = head;
        platform::releaseMutex(dnsMutex);

        SHostRecord record;
        bool ok;
        if (name[0]) {
            ok = resolveName(name, record);
        } else {
            platform::HostEntry entry;
            ok = platform::lookupHostByAddress(address.raw(), entry) && copyHostEntry(&entry, record);
        }

        platform::waitMutex(dnsMutex);
        // Null means that the request was cancelled or queued anew meanwhile. Its memory may be
        // gone, so only currentRequest is used here, not head.
        if (currentRequest) {
            if (ok) {
                currentRequest->result = record;
                currentRequest->state = SDnsRequest::kDone;
            } else {
                currentRequest->state = SDnsRequest::kFailed;
            }
            unlinkRequest(*currentRequest);
            currentRequest = nullptr;
        }
        platform::releaseMutex(dnsMutex);
    }
    workerState = 0;
}

}  // namespace

void createDnsMutex() {
    if (dnsMutex) return;
    dnsMutex = platform::createMutex();
    if (!dnsMutex) GTFO("Can't create mutex");
}

void initDnsRequest(SDnsRequest& request) {
    request.result = SHostRecord{};
    request.state = SDnsRequest::kIdle;
    request.next = nullptr;
    request.name[0] = 0;
    request.address = SIPAddress{};
}

void dnsLookup(SDnsRequest& request, const char* name) {
    createDnsMutex();
    platform::waitMutex(dnsMutex);
    // A request may be reused while it is being resolved: the answer to the old name is dropped
    // and the request goes to the end of the queue with the new one.
    if (currentRequest == &request) currentRequest = nullptr;
    unlinkRequest(request);
    std::snprintf(request.name, sizeof request.name, "%s", name ? name : "");
    request.result = SHostRecord{};
    request.state = SDnsRequest::kPending;
    // The wait after the append keeps the mutex. It can end because the worker needs no mutex to
    // go from 1 to 2 or from -1 to 0.
    SDnsRequest** tail = &queueHead;
    while (*tail) tail = &(*tail)->next;
    *tail = &request;
    while (workerState == 1 || workerState == -1) platform::sleepMilliseconds(0);
    if (workerState == 0) {
        workerState = 1;
        platform::ThreadHandle t = platform::startThread(&dnsThread, nullptr);
        if (!t) {
            workerState = 0;
        } else {
            while (workerState == 1) platform::sleepMilliseconds(0);
            platform::closeThread(t);
        }
    }
    platform::releaseMutex(dnsMutex);
}

int dnsResult(SDnsRequest& request, SHostRecord& out) {
    createDnsMutex();
    platform::waitMutex(dnsMutex);
    int state = request.state;
    // Giving up the mutex once lets the worker store an answer it has ready; after that the state
    // is returned even if still pending.
    if (state == SDnsRequest::kPending) {
        platform::releaseMutex(dnsMutex);
        platform::sleepMilliseconds(0);
        platform::waitMutex(dnsMutex);
        state = request.state;
    }
    // Any other state clears the record, so an earlier answer cannot be taken for this one.
    if (state == SDnsRequest::kDone)
        out = request.result;
    else
        out = SHostRecord{};
    platform::releaseMutex(dnsMutex);
    return state;
}

// Once this returns the worker no longer refers to the request, and the owner may destroy it. A
// look-up already running still goes on to its end.
void dnsCancel(SDnsRequest& request) {
    createDnsMutex();
    platform::waitMutex(dnsMutex);
    if (currentRequest == &request) currentRequest = nullptr;
    unlinkRequest(request);
    request.state = SDnsRequest::kIdle;
    platform::releaseMutex(dnsMutex);
}

void dnsShutdown() {
    createDnsMutex();
    platform::waitMutex(dnsMutex);
    while (SDnsRequest* r = queueHead) {
        queueHead = r->next;
        r->next = nullptr;
        r->state = SDnsRequest::kIdle;
    }
    // The request being resolved was in the queue: its answer now has no one to go to.
    currentRequest = nullptr;
    // The mutex must be free before the wait, since the worker needs it to find the queue empty
    // and end. A blocking look-up is waited out.
    platform::releaseMutex(dnsMutex);
    while (workerState != 0) platform::sleepMilliseconds(0);
}

bool copyHostEntry(const platform::HostEntry* entry, SHostRecord& out) {
    out = SHostRecord{};
    if (!entry) return false;
    copyCut(out.name, entry->name);
    for (const std::string& alias : entry->aliases) {
        if (out.aliasCount == 4) break;
        // Aliases are cut before they are compared, so two that differ only after 127 characters
        // count as one.
        char cut[128];
        copyCut(cut, alias);
        bool repeat = std::strcmp(cut, out.name) == 0;
        for (int i = 0; i < out.aliasCount && !repeat; ++i) repeat = std::strcmp(cut, out.aliases[i]) == 0;
        if (!repeat) std::memcpy(out.aliases[out.aliasCount++], cut, sizeof cut);
    }
    if (entry->addressType == platform::kAddressTypeInet && entry->addressLength == 4) {
        for (std::uint32_t raw : entry->addresses) {
            if (out.addressCount == 12) break;
            const SIPAddress a = SIPAddress::fromRaw(raw);
            bool repeat = false;
            for (int i = 0; i < out.addressCount && !repeat; ++i) repeat = out.addresses[i] == a;
            if (!repeat) out.addresses[out.addressCount++] = a;
        }
    }
    // The name and aliases are filled in even when this is false.
    return out.addressCount > 0;
}

HostNameLookup setHostNameLookup(HostNameLookup lookup) {
    return nameLookup.exchange(lookup ? lookup : &platform::lookupHostByName);
}

int dnsWorkerState() { return workerState.load(); }
