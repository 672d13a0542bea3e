/*
 * Drives the audio panel head with simulated clicks and frames, then checks the radio's switches,
 * the selector's position and frame, and the marker blink phase.
 */
#include "cockpit/gauges/kingaudio.h"

#include <gtest/gtest.h>
#include <vector>

#include "cockpit/gauges/testing/king_heads.h"

using namespace kingtesting;

namespace {

TEST_F(KingHeadTest, AudioSourcesToggleWhereverReleasedAndTheSelectorStopsAtBothEnds) {
    CAudioPanelRadio audio;
    addRadio(audio, "adio");
    auto gauge = head<CBKAudioKMA26Gauge>(
        "<radi>\nadio\n1\n<ca04>\n<bgno>\n<rect>\n0\n0\n9\n9\n<endo>\n<ca15>\n<bgno>\n<rect>\n20\n0\n29\n9\n<endo>\n");
    CEventHandler* target = nullptr;
    // The press lands in area 4, NAV 1, and the first release is far outside it, which must still
    // toggle the switch on. The second click turns it off again.
    gauge->mouseDown(5, 5, 1, &target);
    gauge->mouseUp(200, 200, 1);
    EXPECT_TRUE(audio.switches() & CAudioPanelRadio::kNav1);
    gauge->mouseDown(5, 5, 1, &target);
    gauge->mouseUp(5, 5, 1);
    EXPECT_FALSE(audio.switches() & CAudioPanelRadio::kNav1);

    // Button 2 steps up and button 1 steps down. The repeated rows at 16 and at 1 check that the
    // selector stays at its ends; position 1 has no frame of its own and shows frame 0.
    const struct {
        int buttons, position, frame;
    } steps[] = {{2, 4, 2}, {2, 8, 3}, {2, 16, 4}, {2, 16, 4}, {1, 8, 3}, {1, 4, 2},
                 {1, 2, 1}, {1, 1, 0}, {1, 1, 0}, {2, 2, 1}};
    for (const auto& s : steps) {
        ASSERT_EQ(gauge->mouseDown(25, 5, s.buttons, &target), 1);
        gauge->mouseUp(25, 5, s.buttons);
        EXPECT_EQ(audio.selectorPosition(), s.position);
        EXPECT_EQ(CBKAudioKMA26Gauge::selectorFrame(audio.selectorPosition()), s.frame);
    }
}

TEST_F(KingHeadTest, TheInnerMarkerLampFlipsOnTheFirstFramePastAnEighthOfASecond) {
    CAudioPanelRadio audio;
    addRadio(audio, "adio");
    auto gauge = head<CBKAudioKMA26Gauge>("<radi>\nadio\n1\n");
    // No marker is switched on here, as the phase advances without one.
    frameStep = 3000;
    std::vector<int> phases;
    for (int frame = 0; frame < 8; ++frame) {
        gauge->drawNeedles();
        phases.push_back(gauge->blinkPhases[2]);
    }
    // 3,000 a frame: 9,000 is the first sum past 8,192, then it starts again from 0.
    EXPECT_EQ(phases, (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0}));
}

}  // namespace
