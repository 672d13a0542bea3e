// The pass code a client sends in its UDP pass packets, computed alike by the client and the
// multiplayer server from the client's node address, the server's challenge and the nick.
#pragma once
#include <cstdint>

#include "core/net/netcodec.h"

namespace netpass {
// Our key-stepping multiplier and increment, and the feedback words for a clear and a set top bit.
constexpr std::uint32_t kMultiplier = 1664525u;
constexpr std::uint32_t kIncrement = 1013904223u;
constexpr std::uint32_t kFeedback0 = 0x04C11DB7u;
constexpr std::uint32_t kFeedback1 = 0xEDB88320u;

// The pass packet: 0x80, its size, the tag "pass" and a 12-byte payload.
constexpr int kPassPacketSize = 18;
}  // namespace netpass

std::uint32_t computePassCode(const SNetAddress& node, std::uint32_t challenge, const char* nick);
// The 18 bytes of a pass packet: the node's ip octets, its port and the code little-endian.
void buildPassPacket(const SNetAddress& node, std::uint32_t code, unsigned char* packet);
// Reads a pass packet back; false when it is not one.
bool readPassPacket(const unsigned char* packet, int length, SNetAddress* node, std::uint32_t* code);
