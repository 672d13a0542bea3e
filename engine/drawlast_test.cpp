/*
 * Checks the order, the views and the clean-up of the deferred drawing list. Each test queues
 * items under different global view settings, and drawAll then runs a callback that records the
 * view it finds and overwrites it. The records show both the drawing order and whether each item
 * got its own view back.
 */
#include "engine/drawlast.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "engine/fixmatrix.h"
#include "engine/testing/fixed_view.h"

namespace {

// What one callback saw of the view when it ran.
struct SSeen {
    int id;
    std::int32_t eyeZ, light0, view0;
};

struct SItemData {
    int id;
    std::vector<SSeen>* seen;
};

void recordDrawnItem(void* data) {
    auto* item = static_cast<SItemData*>(data);
    item->seen->push_back({item->id, eyeOffset[2], lightVector16[0], viewMatrix16[0]});
    // Callbacks move the view as they like; the list puts it back.
    eyeOffset[2] = 12345;
    // Spoiling the view makes the next item's record wrong unless its own view is restored first.
    viewMatrix16[0] = 7;
    lightVector16[0] = 9;
}

class DrawLast : public ::testing::Test {
protected:
    DrawLast() {
        // In 16.16 fixed point 0x10000 is 1.0, so depths pass through the matrix unscaled.
        const std::int32_t identity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000};
        std::memcpy(viewMatrix16, identity, sizeof identity);
    }
    // Queues item id with its origin depth in front of the eye and a view of its own.
    void queueAt(int id, std::int32_t depth) {
        data_.push_back({id, &seen_});
        // The model origin is at 0, so an eye at -depth sees it at 0 - (-depth) = depth.
        eyeOffset[2] = -depth;
        lightVector16[0] = id;
        viewMatrix16[0] = 0x10000 + id;
        list_.add(recordDrawnItem, &data_.back());
    }
    ScopedFixedView view_;
    CDrawLastList list_;
    std::vector<SItemData> data_ = [] {
        std::vector<SItemData> v;
        // The list keeps pointers to these elements. Reserving room up front stops push_back from
        // moving them, which holds for up to 1000 queued items.
        v.reserve(1000);
        return v;
    }();
    std::vector<SSeen> seen_;
};

TEST_F(DrawLast, FarthestDrawsFirstInTheViewItWasQueuedIn) {
    queueAt(1, 100);
    queueAt(2, 500);
    queueAt(3, 300);
    list_.drawAll();
    ASSERT_EQ(seen_.size(), 3u);
    const int order[3] = {2, 3, 1};
    const std::int32_t depth[3] = {500, 300, 100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen_[i].id, order[i]);
        EXPECT_EQ(seen_[i].eyeZ, -depth[i]);
        EXPECT_EQ(seen_[i].light0, order[i]);
        EXPECT_EQ(seen_[i].view0, 0x10000 + order[i]);
    }
    EXPECT_EQ(list_.count(), 0);
}

TEST_F(DrawLast, TheViewIsPutBackAfterDrawing) {
    queueAt(1, 100);
    queueAt(2, 500);
    // Changed after queueing, so the live view differs from both stored ones and a leftover item
    // view would be noticed.
    eyeOffset[0] = 11;
    eyeOffset[2] = 22;
    lightVector16[1] = 33;
    viewMatrix16[4] = 44;
    std::array<std::int32_t, 9> view;
    std::memcpy(view.data(), viewMatrix16, sizeof viewMatrix16);
    const std::array<std::int32_t, 3> eye = {eyeOffset[0], eyeOffset[1], eyeOffset[2]};
    const std::array<std::int32_t, 3> light = {lightVector16[0], lightVector16[1], lightVector16[2]};
    list_.drawAll();
    EXPECT_EQ(seen_.size(), 2u);
    EXPECT_EQ(std::memcmp(viewMatrix16, view.data(), sizeof viewMatrix16), 0);
    EXPECT_EQ((std::array<std::int32_t, 3>{eyeOffset[0], eyeOffset[1], eyeOffset[2]}), eye);
    EXPECT_EQ((std::array<std::int32_t, 3>{lightVector16[0], lightVector16[1], lightVector16[2]}), light);
    // An empty list changes nothing and calls nothing.
    list_.drawAll();
    // Still 2: the first drawAll emptied the list, so no callback runs again.
    EXPECT_EQ(seen_.size(), 2u);
    EXPECT_EQ(eyeOffset[2], 22);
}

TEST_F(DrawLast, MoreThanAHundredItemsAllDraw) {
    // 37 and 150 share no factor, so the remainders 0 to 149 each come up once, in scrambled
    // order: i = 1 gives depth 47, i = 5 gives 45.
    for (int i = 0; i < 150; ++i) queueAt(i, 10 + (i * 37) % 150);
    EXPECT_EQ(list_.count(), 150);
    list_.drawAll();
    ASSERT_EQ(seen_.size(), 150u);
    // The depths 10 to 159, each once, farthest first.
    for (int i = 0; i < 150; ++i) EXPECT_EQ(seen_[i].eyeZ, -(159 - i)) << i;
}

}  // namespace
