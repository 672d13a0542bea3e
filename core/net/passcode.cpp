/*
 * Derives a 32-bit code from a node address, a challenge and a nick, and packs it into or reads it
 * from an 18-byte packet. Each nick byte goes through three mixBlock rounds, keyed by the
 * challenge, the ip and the port in turn. No state is kept between calls, so two ends agree only
 * if they take the same steps in the same order.
 */
#include "core/net/passcode.h"

#include <cstring>

namespace {

std::uint32_t mixBlock(std::uint32_t h, std::uint32_t key) {
    std::uint32_t k = key;
    for (int step = 0; step < 8; ++step) {
        h ^= k;
        k = k * netpass::kMultiplier + netpass::kIncrement;
        // Read before the shift, which drops this bit.
        const bool top = (h & 0x80000000u) != 0;
        h = (h << 1) ^ (top ? netpass::kFeedback1 : netpass::kFeedback0);
    }
    return h;
}

}  // namespace

std::uint32_t computePassCode(const SNetAddress& node, std::uint32_t challenge, const char* nick) {
    unsigned char octets[4];
    std::memcpy(octets, &node.ip, 4);
    const std::uint32_t ipValue = std::uint32_t(octets[0]) << 24 | std::uint32_t(octets[1]) << 16 |
                                  std::uint32_t(octets[2]) << 8 | octets[3];
    std::uint32_t h = challenge;
    // A null nick counts as an empty one, which still gets one full pass with c = 0.
    const char* p = nick ? nick : "";
    for (;; ++p) {
        const std::uint32_t c = static_cast<unsigned char>(*p);
        h ^= c << 24;
        h = mixBlock(h, challenge);
        h = (h + c) ^ (c << 24);
        h = mixBlock(h, ipValue);
        h = (h + c) ^ (c << 24);
        h = mixBlock(h, node.port);
        h += c;
        if (!c) break;  // the terminating zero counts too
    }
    return h;
}

void buildPassPacket(const SNetAddress& node, std::uint32_t code, unsigned char* packet) {
    packet[0] = 0x80;
    packet[1] = netpass::kPassPacketSize;
    std::memcpy(packet + 2, "pass", 4);
    std::memcpy(packet + 6, &node.ip, 4);
    packet[10] = static_cast<unsigned char>(node.port);
    packet[11] = static_cast<unsigned char>(node.port >> 8);
    packet[12] = packet[13] = 0;
    for (int i = 0; i < 4; ++i) packet[14 + i] = static_cast<unsigned char>(code >> (8 * i));
}

bool readPassPacket(const unsigned char* packet, int length, SNetAddress* node, std::uint32_t* code) {
    // The length comes first, so a short buffer is never read past its end; on false neither
    // output is touched.
    if (length < netpass::kPassPacketSize || packet[0] != 0x80 || packet[1] != netpass::kPassPacketSize ||
        std::memcmp(packet + 2, "pass", 4) != 0)
        return false;
    if (node) {
        std::memcpy(&node->ip, packet + 6, 4);
        node->port = static_cast<std::uint16_t>(packet[10] | packet[11] << 8);
    }
    if (code) {
        *code = 0;
        for (int i = 0; i < 4; ++i) *code |= std::uint32_t(packet[14 + i]) << (8 * i);
    }
    return true;
}
