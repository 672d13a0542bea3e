/*
 * Calls the plug-in window entries through the host entry table and checks the windows and the
 * situation they change. The fixture puts a library built by hand into a manager of its own; the
 * library's callbacks make the object records and count what was made and destroyed. A test
 * usually gets a record from create, finds its window with pluginWindowOf and hands the record
 * back to the entries. The log is static and so shared by the tests, which is why SetUp resets its
 * counts and its library each time. Windows have to be gone before the manager is, because closing
 * one can call into the library.
 */
#include "sdk/hostapi_pluginwindows.h"

#include <gtest/gtest.h>

#include <memory>

#include "sdk/dllmanager.h"
#include "sdk/testing/hostapi_testing.h"
#include "sdk/wrappers.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

using CreateDLLWindowFn = SDLLObject* (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t);
using DLLWindowWordFn = void (*)(SDLLObject*, std::int32_t);
using DLLWindowPairFn = void (*)(SDLLObject*, std::int32_t, std::int32_t);
using DLLWindowHandleFn = void (*)(SDLLObject*);

// What the plug-in saw of its window objects.
struct WindowPluginLog {
    // The instantiate callback captures nothing, so it finds its library here; SetUp sets it
    // before a window can be created.
    static inline CDLLFile* library = nullptr;
    static inline int made = 0;
    static inline int destroyed = 0;
};

// A situation and a plug-in manager holding one library, never loaded from a file, that
// registered the window object 'ZWIN'.
class PluginWindowEntriesTest : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        WindowPluginLog::made = WindowPluginLog::destroyed = 0;
        // The earlier manager is kept so that TearDown can put it back before this one is
        // destroyed; otherwise the global would point at a dead manager.
        previous_ = dllManager;
        manager_ = std::make_unique<CDLLManager>();
        dllManager = manager_.get();
        auto* library = new CDLLFile("modules\\pc\\windows.so");
        // Only this pair is registered, so create succeeds with its default tag and finds nothing
        // for a tag such as 'NONE'.
        library->registrations = new SDLLRegistration{static_cast<std::int32_t>(makeTag("wind")),
                                                      static_cast<std::int32_t>(makeTag("ZWIN")), nullptr};
        library->callbacks.DLLInstantiate = [](std::int32_t, std::int32_t, SDLLObject** out) {
            ++WindowPluginLog::made;
            *out = newDLLObjectRecord(WindowPluginLog::library);
        };
        library->callbacks.DLLDestroyObject = [](SDLLObject*) { ++WindowPluginLog::destroyed; };
        WindowPluginLog::library = library;
        manager_->files.append(library);
    }
    void TearDown() override {
        // the windows go before the library they call into
        situation->closeAllWindows();
        // Both steps run while dllManager still points at the test's manager and the library is
        // alive.
        situation->deleteClosingWindows();
        dllManager = previous_;
        manager_.reset();
        HostApiSituationTest::TearDown();
    }

    // The entry takes plain 32-bit words, so tag and style are cast without losing bits: a style
    // of 0xFFFFFFC0 travels as -64.
    SDLLObject* create(int x, int y, int width, int height, std::uint32_t style, const char* tag = "ZWIN") {
        return entry<CreateDLLWindowFn>(kHostCreateDLLWindow)(static_cast<std::int32_t>(makeTag(tag)), x, y, width,
                                                           height, static_cast<std::int32_t>(style));
    }

    // The width of this screen is the 640 that a new window reports as its maximum. As a member it
    // exists before SetUp and outlasts TearDown.
    ScopedUiFrame screen_{640, 480};
    CDLLManager* previous_ = nullptr;
    std::unique_ptr<CDLLManager> manager_;
};

TEST_F(PluginWindowEntriesTest, StyleZeroGivesAPlainWindowThatTheMouseNeitherMovesNorSizes) {
    SDLLObject* handle = create(30, 40, 13, 20, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->familyTag, static_cast<std::int32_t>(makeTag("wind")));
    CDLLWindow* window = pluginWindowOf(handle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getX(), 30) << "placed where asked, not cascaded";
    EXPECT_EQ(window->getY(), 40);
    EXPECT_EQ(window->getWidth(), 13);
    // A row is padded to a multiple of 4 bytes: width 13 gives a pitch of 16, while getWidth still
    // says 13.
    EXPECT_EQ(window->surface().pitch, 16);
    EXPECT_EQ(window->frameFlags & (kFrameTitleBar | kFrameCloseBox | kFrameSizeBox | kFrameEdges), 0);
    EXPECT_FALSE(window->isMovable());
    EXPECT_FALSE(window->isResizable());
    // One pixel in from the corner at (30, 40) is already client area, as there is no title bar or
    // edge to hit first.
    EXPECT_EQ(window->hitTest(31, 41), kRegionClient);
    EXPECT_TRUE(window->isActive());
    EXPECT_EQ(situation->activeWindow(), static_cast<CManagedWindow*>(window));
}

// Bits 1, 2, 4 and 8 each show one frame part, 16 lets the window move and 32 lets it resize;
// together they make 63. A part does not bring its behaviour: bit 4 shows the size box, yet the
// window stays fixed in size. The last case sets every bit except those six and must change
// nothing.
TEST_F(PluginWindowEntriesTest, StyleBitsSwitchTheirOwnFrameParts) {
    struct Case {
        std::uint32_t style;
        std::uint8_t frame;
        bool movable, resizable;
    };
    const std::uint8_t all = kFrameTitleBar | kFrameCloseBox | kFrameSizeBox | kFrameEdges;
    const Case cases[] = {
        {63, all, true, true},           {1, kFrameTitleBar, false, false}, {2, kFrameCloseBox, false, false},
        {4, kFrameSizeBox, false, false}, {8, kFrameEdges, false, false},    {16, 0, true, false},
        {32, 0, false, true},            {0xFFFFFFC0u, 0, false, false},
    };
    for (const Case& c : cases) {
        CDLLWindow* window = pluginWindowOf(create(0, 0, 40, 40, c.style));
        ASSERT_NE(window, nullptr) << c.style;
        EXPECT_EQ(window->frameFlags & all, c.frame) << c.style;
        EXPECT_EQ(window->isMovable(), c.movable) << c.style;
        EXPECT_EQ(window->isResizable(), c.resizable) << c.style;
    }
}

// The tag is looked up before any object is asked for, so the instantiate count stays 0 and the
// main window stays active.
TEST_F(PluginWindowEntriesTest, NoWindowForATagNoPluginRegistered) {
    EXPECT_EQ(create(0, 0, 10, 10, 63, "NONE"), nullptr);
    EXPECT_EQ(WindowPluginLog::made, 0);
    EXPECT_EQ(situation->activeWindow(), situation->mainManagedWindow());
}

TEST_F(PluginWindowEntriesTest, EntriesPlaceSizeAndStyleTheWindow) {
    SDLLObject* handle = create(0, 0, 40, 40, 0);
    CDLLWindow* window = pluginWindowOf(handle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->minWidth, 10) << "until set, 10 by 10";
    EXPECT_EQ(window->maxWidth, 640) << "until set, the screen";

    // Minimum sizes are raised to at least 1, so 0 and -5 both become 1.
    entry<DLLWindowPairFn>(kHostSetDLLWindowMinimumSize)(handle, 0, -5);
    EXPECT_EQ(window->minWidth, 1);
    EXPECT_EQ(window->minHeight, 1);
    // Maximum sizes are stored as given, even beyond the 640 pixel screen or below zero.
    entry<DLLWindowPairFn>(kHostSetDLLWindowMaximumSize)(handle, 5000, -3);
    EXPECT_EQ(window->maxWidth, 5000);
    EXPECT_EQ(window->maxHeight, -3);
    // Replaces the negative maximum before the resizes. The resize entry does not cut a size down
    // to this limit, as the pitch of 0x7FFFFFF0 in the last case shows.
    entry<DLLWindowPairFn>(kHostSetDLLWindowMaximumSize)(handle, 600, 400);

    struct Resize {
        std::int32_t width, height, pitch;
        bool buffer;
    };
    // a size out of range leaves the window without pixels rather than overflowing them
    for (const Resize r : {Resize{13, 30, 16, true}, Resize{16, 30, 16, true}, Resize{17, 30, 20, true},
                           Resize{0, 30, 0, false}, Resize{20, 0x40000000, 20, false},
                           Resize{0x7FFFFFF0, 30, 0x7FFFFFF0, false}}) {
        // Pitch times height decides whether there are pixels. 20 x 0x40000000 is exactly 5 x
        // 2^32, which would wrap to 0 in 32 bits, so that size must give no buffer instead of a
        // tiny one. Width 0 has pitch 0 and gives none either.
        entry<DLLWindowPairFn>(kHostResizeDLLWindow)(handle, r.width, r.height);
        EXPECT_EQ(window->surface().pitch, r.pitch) << r.width;
        EXPECT_EQ(window->surface().buffer != nullptr, r.buffer) << r.width << " x " << r.height;
        // The reported size is checked only where a buffer exists; for the other sizes the test
        // fixes nothing about it.
        if (r.buffer) {
            EXPECT_EQ(window->getWidth(), r.width);
            EXPECT_EQ(window->getHeight(), r.height);
        }
    }
    // A good size after the failed ones, so the steps below work on a window that has pixels
    // again.
    entry<DLLWindowPairFn>(kHostResizeDLLWindow)(handle, 17, 30);
    entry<DLLWindowPairFn>(kHostMoveDLLWindow)(handle, 7, 9);
    EXPECT_EQ(window->getX(), 7);
    EXPECT_EQ(window->getY(), 9);
    entry<DLLWindowWordFn>(kHostSetDLLWindowValue)(handle, 42);
    EXPECT_EQ(window->getValue(), 42);

    // the frame switches take bit 0 of the argument only; the other two any non-zero value
    entry<DLLWindowWordFn>(kHostSetDLLWindowTitleGrip)(handle, 2);
    // 2 is non-zero but has bit 0 clear, so it means off; 3 has the bit set and means on.
    EXPECT_EQ(window->frameFlags & kFrameTitleBar, 0);
    entry<DLLWindowWordFn>(kHostSetDLLWindowTitleGrip)(handle, 3);
    EXPECT_NE(window->frameFlags & kFrameTitleBar, 0);
    entry<DLLWindowWordFn>(kHostSetDLLWindowCloseBox)(handle, 1);
    entry<DLLWindowWordFn>(kHostSetDLLWindowSizeBox)(handle, 1);
    entry<DLLWindowWordFn>(kHostSetDLLWindowFrame)(handle, 1);
    EXPECT_EQ(window->frameFlags & (kFrameCloseBox | kFrameSizeBox | kFrameEdges),
              kFrameCloseBox | kFrameSizeBox | kFrameEdges);
    // The same 2 that left the title bar off turns moving on, and -1 turns resizing on.
    entry<DLLWindowWordFn>(kHostSetDLLWindowMovable)(handle, 2);
    entry<DLLWindowWordFn>(kHostSetDLLWindowResizable)(handle, -1);
    EXPECT_TRUE(window->isMovable());
    EXPECT_TRUE(window->isResizable());
}

// The entries must tell a window record from other records. This one is listed and has an object,
// but its family is 'gage' and the object is a gauge, so each call has to leave it alone.
TEST_F(PluginWindowEntriesTest, GaugeHandleChangesNothing) {
    SDLLObject* record = newDLLObjectRecord(WindowPluginLog::library);
    record->familyTag = static_cast<std::int32_t>(makeTag("gage"));
    // The gauge lives on the stack, so an entry that took it for a window and deleted it would
    // corrupt the test.
    CDLLGauge gauge(nullptr, nullptr);
    // The field holds an address as an integer. The cast to the base comes first because a base's
    // address can differ from that of the whole object.
    record->object = reinterpret_cast<std::intptr_t>(static_cast<CStreamableObject*>(&gauge));
    for (int index : {kHostSetDLLWindowValue, kHostSetDLLWindowMovable, kHostSetDLLWindowResizable,
                      kHostSetDLLWindowTitleGrip, kHostSetDLLWindowCloseBox, kHostSetDLLWindowSizeBox,
                      kHostSetDLLWindowFrame})
        entry<DLLWindowWordFn>(index)(record, 1);
    for (int index : {kHostSetDLLWindowMinimumSize, kHostSetDLLWindowMaximumSize, kHostMoveDLLWindow,
                      kHostResizeDLLWindow})
        entry<DLLWindowPairFn>(index)(record, 3, 3);
    entry<DLLWindowHandleFn>(kHostDestroyDLLWindow)(record);
    // A null handle is accepted and ignored as well.
    entry<DLLWindowWordFn>(kHostSetDLLWindowValue)(nullptr, 1);
    EXPECT_EQ(WindowPluginLog::destroyed, 0);
    EXPECT_EQ(record->object, reinterpret_cast<std::intptr_t>(static_cast<CStreamableObject*>(&gauge)));
    EXPECT_TRUE(freeDLLObjectRecord(record)) << "the record is still listed";
}

// Destroying a window runs the plug-in's destroy callback once, frees the record and activates the
// window that is left. The callback here only counts, so the record is freed on the host's side.
TEST_F(PluginWindowEntriesTest, DestroyedWindowReleasesItsObjectAndTheNextWindowIsActive) {
    SDLLObject* first = create(0, 0, 40, 40, 63);
    SDLLObject* second = create(50, 0, 40, 40, 63);
    CDLLWindow* firstWindow = pluginWindowOf(first);
    ASSERT_NE(firstWindow, nullptr);
    EXPECT_FALSE(firstWindow->isActive()) << "only the newest is active";

    entry<DLLWindowHandleFn>(kHostDestroyDLLWindow)(second);
    EXPECT_EQ(WindowPluginLog::destroyed, 1);
    // findIndex gives 0 for an entry that is not in the list. The freed pointer is only compared
    // here, not followed.
    EXPECT_EQ(SDLLObjectList.findIndex(second), 0u) << "the record is freed";
    EXPECT_TRUE(firstWindow->isActive());
    EXPECT_EQ(situation->activeWindow(), static_cast<CManagedWindow*>(firstWindow));

    entry<DLLWindowHandleFn>(kHostDestroyDLLWindow)(first);
    EXPECT_EQ(WindowPluginLog::destroyed, 2);
    EXPECT_EQ(situation->activeWindow(), situation->mainManagedWindow()) << "no window is left active";
}

TEST_F(PluginWindowEntriesTest, WindowClosedByTheUserLeavesAHandleThatNamesNoWindow) {
    // without a destroy callback the record outlives its window
    WindowPluginLog::library->callbacks.DLLDestroyObject = nullptr;
    SDLLObject* handle = create(0, 0, 40, 40, 63);
    ASSERT_NE(pluginWindowOf(handle), nullptr);
    // Closes the window through the situation instead of the destroy entry, so the plug-in still
    // holds its handle afterwards.
    situation->closeFloatingWindow(pluginWindowOf(handle), true);
    EXPECT_EQ(pluginWindowOf(handle), nullptr);
    // With no window behind the handle the call must do nothing; the test then frees the leftover
    // record itself.
    entry<DLLWindowPairFn>(kHostMoveDLLWindow)(handle, 1, 1);
    EXPECT_TRUE(freeDLLObjectRecord(handle));
}

}  // namespace

// The built-in window entry takes a type it does not know as a plug-in's window tag.
TEST_F(PluginWindowEntriesTest, TheBuiltInWindowEntryOpensAPluginsWindowForATypeItDoesNotKnow) {
    using OpenBuiltInFn = void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t);
    entry<OpenBuiltInFn>(kHostOpenBuiltInWindow)(static_cast<std::int32_t>(makeTag("ZWIN")), 30, 40, 120, 90);
    ASSERT_EQ(WindowPluginLog::made, 1);
    // The entry returns nothing, so the new window is found as the active one; the cast also
    // proves that it is a plug-in window and not a built-in one.
    auto* window = dynamic_cast<CDLLWindow*>(situation->activeWindow());
    ASSERT_NE(window, nullptr) << "added active, as the window entry adds it";
    EXPECT_EQ(window->getX(), 30);
    EXPECT_EQ(window->getWidth(), 120);
    EXPECT_EQ(window->frameFlags & (kFrameTitleBar | kFrameCloseBox | kFrameSizeBox | kFrameEdges),
              kFrameTitleBar | kFrameCloseBox | kFrameSizeBox | kFrameEdges)
        << "every style bit on";
}
