// Test support: a CD drive with a disc of audio tracks that records what it is asked to play.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/sound/cdaudio.h"

namespace cdtesting {

// Every call but a refused play succeeds. Tests steer the drive by setting its fields; play and
// stop change driveMode themselves, but nothing here moves `at`.
struct FakeCdDrive : JEXA::CdDrive {
    int driveMode = JEXA::kCdSeeking;
    std::uint32_t length = 1000;
    int tracks = 5;
    // Makes play fail when it is given an end position; such a refused call is not recorded and
    // leaves the mode alone.
    bool refuseEnds = false;
    bool opened = false;
    int countQuestions = 0;
    std::uint32_t at = 0;
    std::vector<std::pair<std::uint32_t, std::optional<std::uint32_t>>> plays;
    int stops = 0;

    bool open() override { return opened = true; }
    void close() override { opened = false; }
    bool mode(int& m) override { return (m = driveMode, true); }
    bool discLength(std::uint32_t& l) override { return (l = length, true); }
    bool trackCount(int& c) override { return (++countQuestions, c = tracks, true); }
    // The type depends on the track, 103 for track 3, so a mixed-up track number shows.
    bool trackType(int track, int& type) override { return (type = 100 + track, true); }
    bool position(std::uint32_t& p) override { return (p = at, true); }
    bool play(std::uint32_t from, const std::uint32_t* to) override {
        if (to && refuseEnds) return false;
        // An empty optional stands for a play without an end.
        plays.emplace_back(from, to ? std::optional<std::uint32_t>(*to) : std::nullopt);
        driveMode = JEXA::kCdPlaying;
        return true;
    }
    bool stop() override { return (++stops, driveMode = JEXA::kCdSeeking, true); }
};

}  // namespace cdtesting
