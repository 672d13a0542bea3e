/*
 * Checks held-key and typed-key access by writing to the keyboard layer's table and ring directly
 * and reading back through the key object and the free functions. The tests share a fixture that
 * puts the global table back and empties the ring afterwards.
 */
#include "core/models/keystate.h"

#include <gtest/gtest.h>

#include "wincore/winmain.h"

namespace {

class KeyState : public ::testing::Test {
protected:
    KeyState() { std::copy(std::begin(keyDown), std::end(keyDown), saved_); }
    ~KeyState() override {
        std::copy(std::begin(saved_), std::end(saved_), keyDown);
        clearKeyBuffer();
    }
    std::uint8_t saved_[kKeyCodeCount];
};

TEST_F(KeyState, TakeDownReadsOnce) {
    keyDown[0x1E] = 1;
    EXPECT_TRUE(keyState->isDown(0x1E));
    EXPECT_TRUE(keyState->takeDown(0x1E));
    EXPECT_FALSE(keyState->isDown(0x1E));
    EXPECT_FALSE(keyState->takeDown(0x1E));
    // The nearest codes outside the table on either side read as up.
    EXPECT_FALSE(keyState->isDown(-1));
    EXPECT_FALSE(keyState->isDown(kKeyCodeCount));
}

TEST_F(KeyState, EitherControlOrAltCountsBothKeys) {
    const int codes[4] = {29, 285, 56, 312};
    for (int code : codes) {
        keyDown[code] = 1;
        EXPECT_EQ(isEitherControlDown(), code == 29 || code == 285) << code;
        EXPECT_EQ(isEitherAltDown(), code == 56 || code == 312) << code;
        keyDown[code] = 0;
    }
}

TEST_F(KeyState, TypedKeysComeFromTheRingAndFlushEmptiesIt) {
    pushKey('q');
    EXPECT_EQ(getKeyUpper(), 'Q');
    // A code above 127 comes back as a negative signed char, hence the cast.
    pushKey(0xE9);
    EXPECT_EQ(getKey(), static_cast<signed char>(0xE9));
    pushKey('a');
    keyState->flush();
    EXPECT_FALSE(isKeyWaiting());
}

}  // namespace
