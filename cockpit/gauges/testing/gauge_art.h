// Test support: a folder of the test's own with the shared art stores of a situation (picture
// manager and needle manager) installed for the while, and writers of the needle art the
// tests read: frame sets whose frame i is a solid square of palette index i + 1, so a drawn
// frame is read back by its colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/gauges/needle.h"
#include "engine/bitmapmanager.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"

class ScopedGaugeArt {
public:
    ScopedGaugeArt() : previousPictures_(packedBitmapManager), previousNeedles_(needleManager) {
        packedBitmapManager = &pictures;
        needleManager = &needles;
    }
    ~ScopedGaugeArt() {
        packedBitmapManager = previousPictures_;
        needleManager = previousNeedles_;
    }
    ScopedGaugeArt(const ScopedGaugeArt&) = delete;
    ScopedGaugeArt& operator=(const ScopedGaugeArt&) = delete;

    // art/<name>.pbg: `frames` squares of side `side`, frame i of index i + 1.
    static void writeNeedleFrames(const std::string& name, int frames, int side) {
        writeFramesFrom(name, frames, side, 1);
    }
    // The same with frame i of index first + i, so that two sets tell apart.
    static void writeFramesFrom(const std::string& name, int frames, int side, int first) {
        std::vector<pbmfiles::Rows> set;
        for (int i = 0; i < frames; ++i) set.push_back(pbmfiles::solid(side, side, first + i));
        pbmfiles::writePbg("art/" + name + ".pbg", set);
    }
    // art/<name>: an edge file of `lists` lists of one edge each, its first word `count`.
    static void writeEdgeFile(const std::string& name, std::uint32_t count, int lists) {
        std::vector<std::uint8_t> bytes;
        pbmfiles::appendLe32(bytes, count);
        for (int i = 0; i < lists; ++i) {
            pbmfiles::appendLe32(bytes, 1);
            for (int word : {0, 0, 1, 1}) {
                bytes.push_back(static_cast<std::uint8_t>(word));
                bytes.push_back(0);
            }
        }
        pbmfiles::writeBytes("art/" + name, bytes);
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    CPackedBitmapManager* previousPictures_;
    CNeedleManager* previousNeedles_;

public:
    // Declared after the folder: they go before it.
    CPackedBitmapManager pictures;
    CNeedleManager needles;
};
