// Feeds arbitrary bytes to the program's logged-on client as its TCP stream, so every protocol
// line, OBJVAL batch, query result and MOTD is read and every object record replicated into a
// world of its own; the hooks walk every record they are given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/net/netlines.h"
#include "core/net/testing/fake_transport.h"
#include "core/net/testing/fake_world.h"
#include "support/testing/fuzz_testing.h"

namespace {

std::size_t touched = 0;

void touchValues(const SNetValue* values, int count) {
    if (count < 0 || count > kMaxBatchValues) std::abort();
    for (int i = 0; i < count; ++i)
        if (values[i].kind == SNetValue::kText && values[i].text) touched += std::strlen(values[i].text);
}

int walkEvent(int event, void*, void* data) {
    switch (event) {
    case kNetEventLine: {
        const auto* l = static_cast<SNetLine*>(data);
        if (l->paramCount < 0 || l->paramCount > kMaxLineParams) std::abort();
        touched += std::strlen(l->text) + std::strlen(l->command);
        for (int i = 0; i < l->paramCount; ++i) touched += std::strlen(l->params[i]);
        if (l->nick) touched += std::strlen(l->nick);
        if (l->channel) touched += std::strlen(l->channel);
        break;
    }
    case kNetEventNewObject: {
        const auto* o = static_cast<SNetNewObject*>(data);
        touched += std::strlen(o->nick);
        touchValues(o->values, o->valueCount);
        break;
    }
    case kNetEventObjectChange: {
        const auto* o = static_cast<SNetObjectChange*>(data);
        touchValues(o->values, o->valueCount);
        break;
    }
    case kNetEventQueryResult: {
        const auto* r = static_cast<SNetQueryResult*>(data);
        if (r->values) touchValues(r->values, r->valueCount);
        break;
    }
    case kNetEventMotd: {
        const auto* m = static_cast<SNetMotdLine*>(data);
        if (m->text) touched += std::strlen(m->text);
        break;
    }
    default:
        break;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("netlines_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    ScopedNetClient client;
    ScopedZylNetwork zyl;
    client.logOn();
    CNetwork::addEventHook(-1, &walkEvent, nullptr);
    // The first byte picks the size of the pieces the stream arrives in.
    const std::size_t piece = size > 0 ? 1 + data[0] * 16u : 1;
    const char* bytes = reinterpret_cast<const char*>(data);
    for (std::size_t at = size > 0 ? 1 : 0; at < size; at += piece)
        client.transport.tcpIncoming.emplace_back(bytes + at, std::min(piece, size - at));
    for (int i = 0; i < 64 && !client.transport.tcpIncoming.empty(); ++i) networkObject->service();
    return 0;
}
