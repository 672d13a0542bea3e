#include "platform/speech.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Through the dummy audio driver: speaking returns at once and stopping waits for the
// synthesiser's thread. A host without voice data has no speech, which is allowed.
TEST(Speech, SpeaksWithoutBlockingAndStopsCleanly) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EXPECT_FALSE(platform::speak("nothing started"));
    if (!platform::startSpeech()) GTEST_SKIP() << "no voice data or audio device";
    EXPECT_TRUE(platform::isSpeechStarted());
    EXPECT_TRUE(platform::startSpeech());  // once is enough
    EXPECT_TRUE(platform::speak("Gear down and locked. Caf\xE9."));
    platform::stopSpeech();
    EXPECT_FALSE(platform::isSpeechStarted());
    EXPECT_FALSE(platform::speak("after"));
}

}  // namespace
