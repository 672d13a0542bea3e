/*
 * Exercises the renderer binding end to end against a small stub library, loaded by name like a
 * real one, and compares the host's globals with the counters the stub keeps. Binding alone only
 * fills the entry table; the forwarders tested here start to reach the library once
 * setRendererVideoMode has made the renderer active, so most tests bind, map a software frame, set
 * a mode and then call. The host state is global, so the fixture saves it before each test and
 * puts it back afterwards.
 */
#include "engine/renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/renderer_settings.h"
#include "platform/system.h"
#include "wincore/video.h"

namespace {

// The stub library's counters (see testing/stub_renderer).
struct SStubState {
    // The fields must match the stub's own struct in order and type, because bindStub casts the
    // library's raw pointer to this one.
    int inits, kills, presents, locks, unlocks, selectedCard;
    int modeWidth, modeHeight, modeBits;
    int polygons, lastPolygonCount, lastPolygonFlags;
    int fogRed, fogGreen, fogBlue;
    // What the stub's frame lock returns; a test writes 0 here to make locking fail.
    int lockResult;
    const std::uintptr_t* blockSeen;
    std::uintptr_t block[36];
    std::uint8_t** scanLines;
    std::uint8_t* savedRows[8];
    std::uint32_t backBuffer[8][8];
};

class RendererBinding : public ::testing::Test {
protected:
    RendererBinding()
        : savedName_(rendererDllName()), c16_(displayChannels16), c32_(displayChannels32) {
        std::memcpy(words_, channelWords, sizeof words_);
    }
    ~RendererBinding() override {
        releaseRendererBindings();
        rendererFrameLocked = 0;
        setRendererDllName(savedName_.c_str());
        std::memcpy(channelWords, words_, sizeof words_);
        displayChannels16 = c16_;
        displayChannels32 = c32_;
    }
    // Returns a reference into the library's own memory, so it is valid only while the library
    // stays loaded. The checks use EXPECT because gtest's ASSERT macros need a function returning
    // void.
    SStubState& bindStub(const char* name = "zylstub.dll") {
        setRendererDllName(name);
        EXPECT_EQ(initRenderer(reinterpret_cast<void*>(0x1234)), 1);
        auto get = reinterpret_cast<void* (*)()>(platform::getProcAddress(rendererLibrary, "zylStubState"));
        return *static_cast<SStubState*>(get());
    }
    // An 8 x 8 software frame of 32-bit pixels.
    void mapSoftwareFrame(std::uint32_t fill) {
        for (auto& row : frame_)
            for (auto& p : row) p = fill;
        // Each row is 8 pixels of 4 bytes, so neighbouring row pointers lie 32 bytes apart.
        for (int y = 0; y < 8; ++y) rowTable[y] = reinterpret_cast<std::uint8_t*>(frame_[y]);
        xSize = ySize = 8;
        bitsPerPixel = 32;
    }

    ScopedDrawState draw_;
    ScopedRendererSettings settings_{1, 3, 1, 0, 0};
    std::string savedName_;
    SChannelLayout c16_, c32_;
    std::int32_t words_[9];
    // These are references, so taking the address of one gives the address of the global itself,
    // which the parameter block test relies on.
    int &useDirect3D_ = useDirect3D, &card_ = rendererVideoCard, &filter_ = filterFlag, &dither_ = ditherFlag,
        &agp_ = useAGPFlag;
    std::uint32_t frame_[8][8] = {};
};

TEST_F(RendererBinding, RequiredNamesAloneBindAndDraw) {
    SStubState& stub = bindStub();
    EXPECT_EQ(rendererLoaded, 1);
    EXPECT_EQ(stub.selectedCard, 3);
    int bound = 0;
    for (const SRendererEntryName& e : rendererEntryNames) {
        void* p;
        // The slots hold function pointers of many types; copying the bytes avoids reading them
        // through an lvalue of the wrong type.
        std::memcpy(&p, e.slot, sizeof p);
        // Checks both directions: a required name must be bound, and an optional one must stay
        // null with this stub.
        EXPECT_EQ(p != nullptr, e.required) << e.name;
        bound += p != nullptr;
    }
    EXPECT_EQ(bound, kRendererRequiredCount);
    EXPECT_EQ(rendererDrawPolygon(nullptr, 3, 1), 0) << "inactive renderer is not called";
    mapSoftwareFrame(0);
    // Asks for 8 bits, and the library is expected to be given 16, with the host's depth
    // following.
    ASSERT_EQ(setRendererVideoMode(640, 480, 8), 1);
    EXPECT_EQ(stub.modeBits, 16);
    EXPECT_EQ(rendererBitsPerPixel, 16);
    EXPECT_EQ(rendererDrawPolygon(nullptr, 5, 0x41), 1);
    EXPECT_EQ(stub.lastPolygonCount, 5);
    EXPECT_EQ(stub.lastPolygonFlags, 0x41);
    EXPECT_EQ(rendererGetTextureInfo(256), 7);
    EXPECT_EQ(rendererIsInWindowMode(), 0);
    EXPECT_EQ(rendererToggleWindowMode(), 0);
    EXPECT_EQ(rendererSetDirtyRect(0, 0, 1, 1), 1);
}

TEST_F(RendererBinding, ParameterBlockPointsAtHostWords) {
    SStubState& stub = bindStub();
    // Words 28 to 34 hold plain numbers, so they are compared directly, while the words checked
    // below hold addresses.
    const std::uintptr_t expected[7] = {48, 44, 12, 32, 40, 36, 44};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(stub.block[28 + i], expected[i]) << "word " << 28 + i;
    EXPECT_EQ(stub.block[21], reinterpret_cast<std::uintptr_t>(&dither_));
    EXPECT_EQ(stub.block[24], reinterpret_cast<std::uintptr_t>(&filter_));
    EXPECT_EQ(stub.block[25], reinterpret_cast<std::uintptr_t>(&agp_));
    EXPECT_EQ(*reinterpret_cast<std::int32_t*>(stub.block[17]), 1);
    EXPECT_EQ(*reinterpret_cast<std::int32_t*>(stub.block[22]), 64);
    EXPECT_EQ(*reinterpret_cast<std::int32_t*>(stub.block[23]), 0);
    EXPECT_EQ(stub.block[13], reinterpret_cast<std::uintptr_t>(&clipLeft));
    // Word 35 is the address of a table slot, not the entry itself, so it can be read even though
    // the entry is null.
    EXPECT_EQ(*reinterpret_cast<void**>(stub.block[35]), nullptr) << "the stub has no APIDLLdrawPixels";
}

TEST_F(RendererBinding, SixteenBitModeSetsChannelWordsAndFog) {
    SStubState& stub = bindStub();
    // The palette has three bytes per index, so index 9 occupies bytes 27 to 29.
    vgaPalette[9 * 3] = 10;
    vgaPalette[9 * 3 + 1] = 20;
    vgaPalette[9 * 3 + 2] = 30;
    EXPECT_EQ(rendererSetFogColorIndex(9), 0) << "inactive: remembered only";
    mapSoftwareFrame(0);
    ASSERT_EQ(setRendererVideoMode(640, 480, 16), 1);
    EXPECT_EQ(stub.fogRed, 10);
    EXPECT_EQ(stub.fogGreen, 20);
    EXPECT_EQ(stub.fogBlue, 30);
    // The 5-6-5 layout: red 255 is divided by 8 to give 31 and shifted by 11 to 0xF800; green 255
    // is divided by 4 to give 63 and shifted by 5 to 0x07E0.
    const std::int32_t words[9] = {11, 8, 3, 5, 4, 2, 0, 8, 3};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(channelWords[i], words[i]);
    EXPECT_EQ(stub.locks, 1) << "the mode is probed with one lock";
    EXPECT_EQ(stub.unlocks, 1);
}

TEST_F(RendererBinding, FailedProbeLockStillSucceeds) {
    SStubState& stub = bindStub();
    stub.lockResult = 0;
    mapSoftwareFrame(0);
    EXPECT_EQ(setRendererVideoMode(800, 600, 32), 1);
    EXPECT_EQ(rendererActive, 1);
    stub.lockResult = 1;
}

TEST_F(RendererBinding, PresentCopiesTheSoftwareFrameOnlyWhenNotDrawnInPlace) {
    SStubState& stub = bindStub();
    mapSoftwareFrame(0);
    ASSERT_EQ(setRendererVideoMode(8, 8, 32), 1);
    mapSoftwareFrame(0x00ABCDEF);
    // Zeroed so that a nonzero pixel found later can only have come from the present's copy.
    std::memset(stub.backBuffer, 0, sizeof stub.backBuffer);

    ASSERT_EQ(lockScreenFrame(), 1);
    // While the frame is locked the renderer counts as inactive, which sends drawing down the
    // software paths, into rows that now point at the back buffer.
    EXPECT_EQ(rendererActive, 0);
    EXPECT_EQ(rowTable[0], reinterpret_cast<std::uint8_t*>(stub.backBuffer[0]));
    EXPECT_EQ(unlockScreenFrame(0), 1);
    const int locks = stub.locks;
    EXPECT_EQ(rendererPresent(0), 1);
    EXPECT_EQ(stub.locks, locks) << "the back buffer already holds the frame";
    EXPECT_EQ(stub.backBuffer[7][7], 0u);

    ASSERT_EQ(lockScreenFrame(), 1);
    // Releasing with 1 drops the mark that the back buffer holds the picture, so the next present
    // copies the software frame; after the 0 above it did not.
    EXPECT_EQ(unlockScreenFrame(1), 1);
    const int presents = stub.presents;
    EXPECT_EQ(rendererPresent(0), 1);
    EXPECT_EQ(stub.presents, presents + 1);
    EXPECT_EQ(stub.backBuffer[0][0], 0x00ABCDEFu);
    EXPECT_EQ(stub.backBuffer[7][7], 0x00ABCDEFu);
    EXPECT_EQ(rowTable[3], reinterpret_cast<std::uint8_t*>(frame_[3])) << "the software rows come back";
    EXPECT_EQ(rendererFrameLocked, 0);
}

TEST_F(RendererBinding, PresentWhileInactiveDoesNothing) {
    SStubState& stub = bindStub();
    EXPECT_EQ(rendererPresent(0), 0);
    EXPECT_EQ(stub.presents, 0);
}

TEST_F(RendererBinding, MissingRequiredNameLeavesEverythingNull) {
    setRendererDllName("zylstubshort.dll");
    EXPECT_EQ(initRenderer(nullptr), 0);
    EXPECT_EQ(useDirect3D_, 0);
    EXPECT_EQ(rendererLoaded, 0);
    EXPECT_EQ(rendererLibrary, nullptr);
    // A refused library must leave no entry behind, not even those whose names were found.
    for (const SRendererEntryName& e : rendererEntryNames) {
        void* p;
        std::memcpy(&p, e.slot, sizeof p);
        EXPECT_EQ(p, nullptr) << e.name;
    }
}

TEST_F(RendererBinding, AbsentLibraryOrSwitchOffBindsNothing) {
    setRendererDllName("nosuchrenderer.dll");
    EXPECT_EQ(initRenderer(nullptr), 0);
    EXPECT_EQ(useDirect3D_, 0);
    // Set explicitly so that this half tests the switch by itself: the stub named next can be
    // bound, so only the switch explains the 0.
    useDirect3D_ = 0;
    setRendererDllName("zylstub.dll");
    EXPECT_EQ(initRenderer(nullptr), 0);
    EXPECT_EQ(rendererLibrary, nullptr);
}

TEST_F(RendererBinding, LibraryWithoutDeactivationEntriesLeavesItToTheVideoLayer) {
    bindStub();
    EXPECT_FALSE(libraryVideoRenderer().saveVideo());
    EXPECT_FALSE(libraryVideoRenderer().restoreVideo());
}

TEST_F(RendererBinding, UnloadKillsAndUnbinds) {
    bindStub();
    EXPECT_EQ(unloadRendererDll(), 1);
    EXPECT_EQ(rendererLoaded, 0);
    EXPECT_EQ(rendererLibrary, nullptr);
    EXPECT_EQ(rendererEntries.APIDLLinit, nullptr);
}

TEST_F(RendererBinding, LibraryNameFromSettings) {
    // 251 letters and the 4 of the extension make 255, which with the terminator exactly fills the
    // 256-byte path.
    std::string longName(251, 'q');
    longName += ".dll";
    ASSERT_EQ(longName.size(), 255u);
    std::snprintf(rendererDLLPath, sizeof rendererDLLPath, "%s", longName.c_str());
    EXPECT_EQ(std::string(rendererDllName()), longName);
    setRendererDllName("qeld3d.dll");
    rendererDLLPath[0] = '\0';
    EXPECT_STREQ(rendererDllName(), "qeld3d.dll");
}

}  // namespace
