#include "core/radio/byteimage.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ByteImage, AddressesFollowThePitchAndStopAtTheEdges) {
    std::vector<std::uint8_t> bytes(4 * 8);
    SByteImage image{bytes.data(), 8, 5, 4};  // rows padded to 8 bytes
    EXPECT_EQ(byteImageAddress(&image, 0, 0), bytes.data());
    EXPECT_EQ(byteImageAddress(&image, 4, 3), bytes.data() + 3 * 8 + 4);
    const struct { int x, y; } outside[] = {{5, 0}, {0, 4}, {-1, 0}, {0, -1}, {7, 1}};
    for (const auto& p : outside) EXPECT_EQ(byteImageAddress(&image, p.x, p.y), nullptr) << p.x << "," << p.y;
    EXPECT_EQ(byteImageAddress(nullptr, 0, 0), nullptr);
}
