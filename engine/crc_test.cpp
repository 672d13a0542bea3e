#include "engine/crc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/testing/podbuilder.h"
#include "platform/random.h"

namespace {

using podtesting::referenceCrc;

std::vector<unsigned char> randomBytes(std::size_t n, std::uint32_t seed) {
    std::vector<unsigned char> data(n);
    platform::seedRandom(seed);
    for (unsigned char& b : data) b = static_cast<unsigned char>(platform::nextRandom() >> 4);
    return data;
}

// Blocks are folded sixteen bytes at a time: every length around those steps, from every
// start address, must give the bit-by-bit result, whatever the running value.
TEST(UpdateCrc, AgreesWithTheBitwiseDefinitionAtEveryLengthAndAlignment) {
    const auto data = randomBytes(128, 3);
    for (std::uint32_t start : {kCrcStart, 0u, 0x12345678u}) {
        for (std::size_t offset = 0; offset < 16; ++offset) {
            for (std::size_t size = 0; size + offset <= 100; ++size) {
                ASSERT_EQ(updateCRC(start, data.data() + offset, size), referenceCrc(data.data() + offset, size, start))
                    << "offset " << offset << " size " << size << " start " << start;
            }
        }
    }
}

TEST(UpdateCrc, ContinuesAcrossAnySplit) {
    const auto data = randomBytes(300, 5);
    const std::uint32_t whole = referenceCrc(data.data(), data.size());
    for (std::size_t split = 0; split <= data.size(); ++split) {
        const std::uint32_t head = updateCRC(kCrcStart, data.data(), split);
        ASSERT_EQ(updateCRC(head, data.data() + split, data.size() - split), whole) << split;
    }
}

// Bytes with the top bit set and runs of zeros and ones: the word loads must not sign-extend.
TEST(UpdateCrc, HighBytesAndUniformRuns) {
    for (unsigned char fillByte : {0x00, 0xFF, 0x80, 0x7F}) {
        std::vector<unsigned char> data(1000, fillByte);
        data[500] = 0xA5;
        EXPECT_EQ(updateCRC(kCrcStart, data.data(), data.size()), referenceCrc(data.data(), data.size()))
            << int{fillByte};
    }
}

}  // namespace
