/*
 * Pins the packet's exact bytes and its round trip, then checks that the code is repeatable and
 * reacts to each input.
 */
#include "core/net/passcode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

SNetAddress nodeOf(unsigned a, unsigned b, unsigned c, unsigned d, std::uint16_t port) {
    const unsigned char octets[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                     static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
    SNetAddress n;
    std::memcpy(&n.ip, octets, 4);
    n.port = port;
    return n;
}

TEST(PassCode, PacketLaysOutNodeAndCodeLittleEndian) {
    unsigned char packet[netpass::kPassPacketSize];
    buildPassPacket(nodeOf(192, 168, 1, 2, 4000), 0x11223344u, packet);
    // 0x12 is the size, 18, and port 4000 is 0x0FA0, so its low byte A0 goes first.
    const unsigned char expected[] = {0x80, 0x12, 'p', 'a', 's', 's', 192, 168, 1, 2, 0xA0, 0x0F, 0, 0, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(packet, expected, sizeof expected), 0);
    SNetAddress node;
    std::uint32_t code = 0;
    ASSERT_TRUE(readPassPacket(packet, sizeof packet, &node, &code));
    EXPECT_EQ(node, nodeOf(192, 168, 1, 2, 4000));
    EXPECT_EQ(code, 0x11223344u);
    // Spoils only the tag's last letter; the length check below uses the intact expected bytes, so
    // being one byte short is its sole reason to fail.
    packet[5] = 'x';
    EXPECT_FALSE(readPassPacket(packet, sizeof packet, &node, &code));
    EXPECT_FALSE(readPassPacket(expected, sizeof expected - 1, &node, &code));
}

TEST(PassCode, EveryInputChangesTheCode) {
    const SNetAddress node = nodeOf(127, 0, 0, 1, 40000);
    const std::uint32_t base = computePassCode(node, 0xCAFEF00Du, "Pilot A");
    EXPECT_EQ(computePassCode(node, 0xCAFEF00Du, "Pilot A"), base);
    // Each line from here changes one input by a single step, so a failure names the input that
    // was lost in the mixing.
    EXPECT_NE(computePassCode(node, 0xCAFEF00Eu, "Pilot A"), base);
    EXPECT_NE(computePassCode(nodeOf(127, 0, 0, 2, 40000), 0xCAFEF00Du, "Pilot A"), base);
    EXPECT_NE(computePassCode(nodeOf(127, 0, 0, 1, 40001), 0xCAFEF00Du, "Pilot A"), base);
    EXPECT_NE(computePassCode(node, 0xCAFEF00Du, "Pilot B"), base);
    EXPECT_EQ(computePassCode(node, 0xCAFEF00Du, ""), computePassCode(node, 0xCAFEF00Du, nullptr));
}

}  // namespace
