// The toolkit's attachments driven as a user drives them: the window's mouse messages through
// the desktop's hook, and the frame read back after drawing.
#include "ui/toolkit/attachmentkinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/base/deferred.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"

namespace attachmentkinds_test {

// Draws nothing of its own and notes the presses, drags and releases addressed to it that
// its own handling sees.
class Tile : public CComponent {
public:
    // Left empty so that all ink read back from the frame over a tile was put there by its
    // attachments.
    void draw() override {}
    // Filled in only for notices that the attachment's beforeMouse let through: where that
    // returned false, nothing is noted, so a gap in the list is what the attachment held back.
    void mouseNotice(SMouseNotice& mouse) override {
        if (mouse.isFor(this) && (mouse.event & (kMouseButtonDown | kMouseDrag | kMouseButtonUp)))
            seen.push_back(mouse.event);
    }
    std::vector<std::uint32_t> seen;
};

class Holder : public CContainer {
public:
    void draw() override {}
};

// Adds at index 0, which is the front, so a component placed later covers one placed earlier in
// the same parent. setBounds wants the far corner, hence x + w and y + h. Tests that loop over
// cases delete what they placed, so the next case does not press on a leftover.
template <class T>
T* placeIn(CContainer* parent, int x, int y, int w, int h) {
    auto* made = new T;
    made->addTo(parent, 0);
    made->setBounds(x, y, x + w, y + h);
    return made;
}

// The frame's next-pass work runs when the test says so.
class ScopedNextFrameTasks {
public:
    // Keeps the former manager before overwriting the global. With a manager in place
    // deleteComponentAtNextPass queues its task; with none it would return false and the dropped
    // component would stay.
    ScopedNextFrameTasks() : previous_(deferredTaskManager) { deferredTaskManager = &tasks; }
    // The body runs before the members are destroyed, so the global no longer points at `tasks`
    // when that goes.
    ~ScopedNextFrameTasks() { deferredTaskManager = previous_; }
    ScopedNextFrameTasks(const ScopedNextFrameTasks&) = delete;
    ScopedNextFrameTasks& operator=(const ScopedNextFrameTasks&) = delete;

    CDeferredTaskManager tasks;

private:
    CDeferredTaskManager* previous_;
};

// A 320 x 200 desktop holding a window W at (10, 10), 200 x 150.
class AttachmentKindsTest : public ::testing::Test {
protected:
    AttachmentKindsTest() {
        // The cursor paths are relative, so the images must lie under the working directory before
        // any cursor is set. The fixture is built anew for each test, and without
        // overwrite_existing the second copy would throw.
        std::filesystem::create_directories("UI/Cursors");
        for (const char* file : {"cursor_select.PBM", "cursor_resize.PBM", "cursor_resizeX.PBM", "cursor_resizeY.PBM"})
            std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Cursors" / file,
                                       std::filesystem::path("UI/Cursors") / file,
                                       std::filesystem::copy_options::overwrite_existing);
        // Members are built before this body runs, so the frame is up by the time the window goes
        // onto the desktop. The window's offset of (10, 10) is what turns a tile at (20, 30) in it
        // into (30, 40) on the screen.
        window = placeIn<Holder>(desktop, 10, 10, 200, 150);
    }

    // Attaches, leaving the component's reference the only one.
    template <class T>
    T* attach(CComponent* component, T* attachment) {
        // The order matters: the component must hold its reference before the creator's is
        // released, or the count would reach zero and the attachment would be gone. The returned
        // pointer is good only while the component keeps the attachment.
        component->addAttachment(attachment);
        attachment->release();
        return attachment;
    }

    ScopedUiFrame frame{320, 200};
    ScopedNextFrameTasks nextFrame;
    Holder* window = nullptr;
};

using Events = std::vector<std::uint32_t>;

// Places the pointer by hand and asks the tile for its cursor, which goes through beforeCursor and
// gripBandsAt without any mouse message.
TEST_F(AttachmentKindsTest, GripBandsAreATenthOfTheSizeHeldToTwoToSixteenAndShowTheResizeCursors) {
    struct Case {
        int w, h, gripSize, localX, localY;
        const char* cursor;
    };
    const char* const none = kDefaultCursorFile;
    // Most rows come in pairs on either side of a band's first pixel, since the test in
    // gripBandsAt is localX >= width - band. With a grip of 3 on 100 x 50 the bands begin at 97
    // and 47, so (97, 47) is the corner, (96, 47) the bottom alone and (96, 46) neither.
    const Case cases[] = {
        {10, 10, -1, 8, 0, kResizeXCursorFile},  // a tenth is 1: two pixels
        {10, 10, -1, 7, 0, none},
        {10, 10, -1, 0, 8, kResizeYCursorFile},
        {400, 300, -1, 384, 0, kResizeXCursorFile},  // a tenth is 40: sixteen
        {400, 300, -1, 383, 0, none},
        {155, 60, -1, 140, 54, kResizeCursorFile},  // 15 and 6, truncated
        {155, 60, -1, 139, 54, kResizeYCursorFile},
        {155, 60, -1, 140, 53, kResizeXCursorFile},
        {155, 60, -1, 900, 10, kResizeXCursorFile},  // the far edge is no limit
        {100, 50, 3, 97, 47, kResizeCursorFile},
        {100, 50, 3, 96, 47, kResizeYCursorFile},
        {100, 50, 3, 96, 46, none},
    };
    auto* tile = placeIn<Tile>(window, 11, 13, 10, 10);  // on the screen at (21, 23)
    auto* resize = attach(tile, new CResizeAttachment);
    for (const Case& c : cases) {
        // beforeCursor does not read `enabled`, so both values have to give the same cursor.
        for (int enabled : {1, 0}) {
            tile->setSize(c.w, c.h);
            resize->gripSize = c.gripSize;
            resize->enabled = enabled;
            desktop->pointerX = 21 + c.localX;
            desktop->pointerY = 23 + c.localY;
            tile->updateCursor();
            // Compares addresses, not text. That works because the table's plain rows hold this
            // very `none` pointer.
            const bool resizing = c.cursor != none;
            EXPECT_STREQ(desktop->cursor.name, c.cursor) << c.w << "x" << c.h << " at " << c.localX << "," << c.localY;
            EXPECT_EQ(desktop->cursor.hotX, resizing ? 9 : 4);
            EXPECT_EQ(desktop->cursor.hotY, resizing ? 9 : 4);
            EXPECT_TRUE(desktop->cursor.hasImage());
        }
    }
}

// The new size is the pointer's place in the window less the tile's own position, whatever point
// was grabbed. For the right band, 160 on the screen is 150 in the window, less 20 gives 130. Past
// the near edges, 20 - 30 = -10 is raised to 4. At (89, 44) the press misses the bands, which
// begin at 90 and 45, so nothing starts.
TEST_F(AttachmentKindsTest, AResizeFollowsThePointerWithTheFarEdgesAndStopsAtFour) {
    struct Case {
        const char* what;
        int pressX, pressY;  // in the tile
        int toX, toY;        // on the screen
        int w, h;
    };
    // The tile lies on the screen at (30, 40), 100 x 50: its bands are 10 and 5 deep.
    const Case cases[] = {
        {"right band", 95, 20, 160, 75, 130, 50},
        {"bottom band", 50, 47, 100, 120, 100, 80},
        {"corner", 95, 47, 60, 50, 30, 10},
        {"corner past the near edges", 99, 49, 20, 30, 4, 4},
        {"right band past the left edge", 90, 0, 31, 200, 4, 50},
        {"outside the bands", 89, 44, 160, 120, 100, 50},
    };
    for (const Case& c : cases) {
        auto* tile = placeIn<Tile>(window, 20, 30, 100, 50);
        attach(tile, new CResizeAttachment);
        uitesting::move(30 + c.pressX, 40 + c.pressY);
        uitesting::press(30 + c.pressX, 40 + c.pressY);
        // A stop short of the goal first: each drag works the size out afresh from the pointer, so
        // only the last position may show in the result.
        uitesting::move(c.toX - 7, c.toY + 3);
        uitesting::move(c.toX, c.toY);
        EXPECT_EQ(tile->width, c.w) << c.what;
        EXPECT_EQ(tile->height, c.h) << c.what;
        uitesting::release(c.toX, c.toY);
        uitesting::move(c.toX + 30, c.toY + 20);
        EXPECT_EQ(tile->width, c.w) << c.what << ": the release ends it";
        EXPECT_EQ(tile->height, c.h) << c.what << ": the release ends it";
        EXPECT_EQ(tile->x, 20) << c.what;
        EXPECT_EQ(tile->y, 30) << c.what;
        delete tile;
    }
}

// The size is measured from the pressed component but given to the window. Pressed on the window,
// (170, 140) gives 170 - 10 = 160 and 140 - 10 = 130. Pressed on the part, the pointer is at (160,
// 130) in the window, less (20, 30) gives 140 x 100. With the target gone, the press is still
// swallowed but the drags find no target and change nothing.
TEST_F(AttachmentKindsTest, AWindowResizerResizesItsWindowWhateverPartOfItWasPressed) {
    struct Case {
        const char* what;
        bool onWindow;     // attached to the window itself, else to a part inside it
        bool windowGone;   // the window it resizes no longer exists
        int partW, partH;  // the pressed part's size afterwards
        int windowW, windowH;
    };
    // The window W lies at (10, 10), 200 x 150; the part at (20, 30) in it, 100 x 50.
    const Case cases[] = {
        {"the window", true, false, 100, 50, 160, 130},
        {"a part of it", false, false, 100, 50, 140, 100},  // the far edge is measured from the part
        {"a part of a window gone", false, true, 100, 50, 200, 150},
    };
    for (const Case& c : cases) {
        window->setSize(200, 150);
        auto* part = placeIn<Tile>(window, 20, 30, 100, 50);
        auto* other = placeIn<Holder>(desktop, 0, 0, 10, 10);
        CComponent* const pressed = c.onWindow ? static_cast<CComponent*>(window) : part;
        CComponent* const resized = c.windowGone ? other : window;
        // drawGrip governs drawing alone; beforeMouse does not look at it, so the bands can still
        // be grabbed.
        attach(pressed, new CWindowResizeAttachment(resized))->drawGrip = 0;
        // Deleted only after the attachment has taken its pointer, so that resizeTarget has a
        // SafePtr turned null to return.
        if (c.windowGone) delete other;
        // The press lies in the bottom-right corner of the pressed component; the pointer
        // then goes to (170, 140) on the screen.
        const int atX = pressed->absX() + pressed->width - 1, atY = pressed->absY() + pressed->height - 1;
        uitesting::move(atX, atY);
        uitesting::press(atX, atY);
        uitesting::move(170, 140);
        uitesting::release(170, 140);
        EXPECT_EQ(part->width, c.partW) << c.what;
        EXPECT_EQ(part->height, c.partH) << c.what;
        EXPECT_EQ(window->width, c.windowW) << c.what;
        EXPECT_EQ(window->height, c.windowH) << c.what;
        // The window lives on through all the cases, so a resizer left on it would still be there
        // in the next one. Its size is reset at the top of the loop for the same reason.
        pressed->removeAllAttachments();
        delete part;
    }
}

// Two moves with the button held give two drags. The last one, at (71, 72), is (3, 4) from the
// press, so the dragged tile ends at (23, 34). The resized one ends at 71 - 30 = 41 by 72 - 40 =
// 32. The release point (65, 65) changes neither, because the release ends the gesture without
// placing anything by its own coordinates.
TEST_F(AttachmentKindsTest, ThePressAndTheDragsNeverReachTheComponentTheReleaseDoes) {
    struct Case {
        const char* what;
        bool resize;
        int enabled;
        Events seen;
        int x, y, w, h;
    };
    const Events all = {kMouseButtonDown, kMouseDrag, kMouseDrag, kMouseButtonUp};
    const Case cases[] = {
        {"dragging", false, 1, {kMouseButtonUp}, 23, 34, 40, 30},
        {"resizing", true, 1, {kMouseButtonUp}, 20, 30, 41, 32},
        {"dragging switched off", false, 0, all, 20, 30, 40, 30},
        {"resizing switched off", true, 0, all, 20, 30, 40, 30},
    };
    for (const Case& c : cases) {
        // On the screen at (30, 40), 40 x 30: the press lies in the corner's bands.
        auto* tile = placeIn<Tile>(window, 20, 30, 40, 30);
        // The two arms have different types, so one is cast to the shared base to give the
        // conditional a common type.
        CAttachment* attachment = c.resize ? static_cast<CAttachment*>(new CResizeAttachment) : new CDragAttachment;
        attach(tile, attachment)->enabled = c.enabled;
        uitesting::move(68, 68);
        uitesting::press(68, 68);
        uitesting::move(70, 70);
        uitesting::move(71, 72);
        uitesting::release(65, 65);  // over the tile however it moved or grew
        EXPECT_EQ(tile->seen, c.seen) << c.what;
        EXPECT_EQ(tile->x, c.x) << c.what;
        EXPECT_EQ(tile->y, c.y) << c.what;
        EXPECT_EQ(tile->width, c.w) << c.what;
        EXPECT_EQ(tile->height, c.h) << c.what;
        delete tile;
    }
}

// The second tile is placed later and so starts in front. Dragging inside the same container
// changes only the position, as dragMoved returns early when the container below is already the
// parent; the reordering is left to drop.
TEST_F(AttachmentKindsTest, ADragMovesTheComponentFromTheFirstPixelAndTheDropBringsItToTheFront) {
    struct Case {
        int dx, dy;
    };
    const Case cases[] = {{1, 0}, {0, -1}, {17, 9}, {-12, -20}};
    for (const Case& c : cases) {
        auto* tile = placeIn<Tile>(window, 20, 30, 40, 30);  // on the screen at (30, 40)
        attach(tile, new CDragAttachment);
        auto* front = placeIn<Tile>(window, 150, 100, 10, 10);
        ASSERT_EQ(window->childAt(0), front);
        uitesting::move(35, 46);
        uitesting::press(35, 46);
        uitesting::move(35 + c.dx, 46 + c.dy);
        EXPECT_EQ(tile->x, 20 + c.dx) << c.dx << "," << c.dy << ": no threshold";
        EXPECT_EQ(tile->y, 30 + c.dy) << c.dx << "," << c.dy;
        EXPECT_EQ(window->childAt(1), tile) << "moved, not yet dropped";
        uitesting::release(35 + c.dx, 46 + c.dy);
        EXPECT_EQ(tile->parent, window);
        EXPECT_EQ(tile->x, 20 + c.dx) << c.dx << "," << c.dy;
        EXPECT_EQ(tile->y, 30 + c.dy) << c.dx << "," << c.dy;
        EXPECT_EQ(window->childAt(0), tile) << "dropped in front";
        delete tile;
        delete front;
    }
}

TEST_F(AttachmentKindsTest, ADragOverAnotherContainerMovesItThereAtOnceKeepingItsPlaceOnTheScreen) {
    // However the desktop orders them, a move into the other window happens while the button
    // is held, and the tile keeps its grab under the pointer.
    window->setVisible(false);
    for (bool otherInFront : {false, true}) {
        auto* first = placeIn<Holder>(desktop, 0, 0, 100, 100);
        auto* other = placeIn<Holder>(desktop, 150, 20, 100, 100);
        desktop->bringToFront(otherInFront ? other : first);
        auto* tile = placeIn<Tile>(first, 10, 10, 20, 20);
        attach(tile, new CDragAttachment);
        uitesting::move(15, 15);
        uitesting::press(15, 15);
        uitesting::move(170, 40);  // the tile's corner now lies over the other window
        // The second move is needed. dragMoved looks at where the tile lies before it follows the
        // pointer, so at the first move it still sees (10, 10). At this one it sees (165, 35),
        // over the other window, and changes the parent. Then the tile follows to 171 - 5 = 166
        // and 41 - 5 = 36 on the screen, which is (16, 16) in its new parent.
        uitesting::move(171, 41);
        EXPECT_EQ(tile->parent, other) << "in front: " << otherInFront;
        EXPECT_EQ(tile->absX(), 166) << "in front: " << otherInFront;
        EXPECT_EQ(tile->absY(), 36) << "in front: " << otherInFront;
        EXPECT_EQ(tile->x, 16);
        EXPECT_EQ(tile->y, 16);
        uitesting::release(171, 41);
        EXPECT_EQ(tile->parent, other);
        EXPECT_EQ(tile->absX(), 166);
        EXPECT_EQ(tile->absY(), 36);
        EXPECT_TRUE(first->children().empty());
        delete first;
        delete other;
    }
}

// The hit test at the dragged container's corner finds its own innermost child. drop climbs from
// there past `inner`, `corner` and the dragged one itself, all refused by isOrContains, up to the
// window. With no moves only drop is tried; with two, containerBelowDragged must skip the same
// three.
TEST_F(AttachmentKindsTest, ADragOrDropNeverPutsAContainerInsideItself) {
    // A container whose own child container covers its top-left corner, the point that says
    // where it lies: pressed beside that child, moved or not, then released.
    struct Case {
        const char* what;
        int moves;
    };
    const Case cases[] = {{"dropped where it was pressed", 0}, {"moved, then dropped", 2}};
    for (const Case& c : cases) {
        auto* dragged = placeIn<Holder>(window, 20, 30, 40, 40);  // on the screen at (30, 40)
        auto* corner = placeIn<Holder>(dragged, 0, 0, 10, 10);
        // A second level of nesting, so that a check of direct children alone would not pass.
        auto* inner = placeIn<Holder>(corner, 0, 0, 5, 5);
        attach(dragged, new CDragAttachment);
        uitesting::move(60, 60);
        uitesting::press(60, 60);
        for (int i = 1; i <= c.moves; ++i) {
            uitesting::move(60 + i, 60 + i);
            EXPECT_EQ(dragged->parent, window) << c.what << ", move " << i;
            EXPECT_EQ(dragged->absX(), 30 + i) << c.what << ", move " << i;
        }
        uitesting::release(60 + c.moves, 60 + c.moves);
        EXPECT_EQ(dragged->parent, window) << c.what;
        EXPECT_EQ(dragged->absX(), 30 + c.moves) << c.what;
        EXPECT_EQ(dragged->absY(), 40 + c.moves) << c.what;
        EXPECT_EQ(corner->parent, dragged) << c.what;
        EXPECT_EQ(inner->parent, corner) << c.what;
        delete dragged;
    }
}

TEST_F(AttachmentKindsTest, AComponentDroppedOnTheBareDesktopGoesAtTheNextFrame) {
    auto* tile = placeIn<Tile>(window, 20, 30, 40, 30);  // on the screen at (30, 40)
    attach(tile, new CDragAttachment);
    // Reads null once the tile is destroyed, so its end can be checked without touching a dead
    // pointer.
    SafePtr<CComponent> watched(tile);
    uitesting::move(35, 45);
    uitesting::press(35, 45);
    uitesting::move(255, 175);
    // The first move left the corner at (250, 170). Only now does dragMoved look for a container
    // there, so this is the move that tries the bare desktop.
    uitesting::move(265, 165);  // its corner at (260, 160), past the window
    EXPECT_EQ(tile->parent, window) << "the bare desktop takes nothing in while dragging";
    uitesting::release(265, 165);
    ASSERT_EQ(watched.get(), tile) << "not inside the release's dispatch";
    nextFrame.tasks.runTasks();
    EXPECT_EQ(watched.get(), nullptr);
    EXPECT_TRUE(window->children().empty());
}

// The attachment holds one `dragged` and one `source` for both tiles. While a drag is on, a
// further press fails the !dragging() test, and drags on the other tile fail the comparison with
// `source`; both pass through to that tile.
TEST_F(AttachmentKindsTest, ASharedDragAttachmentFollowsOneDragAtATime) {
    auto* first = placeIn<Tile>(window, 20, 30, 40, 30);    // on the screen at (30, 40)
    auto* second = placeIn<Tile>(window, 100, 30, 40, 30);  // at (110, 40)
    auto* drag = new CDragAttachment;
    first->addAttachment(drag);
    second->addAttachment(drag);
    drag->release();
    uitesting::move(35, 45);
    uitesting::press(35, 45);
    // Moves the first tile by 80, exactly onto the second. The second was placed later and lies in
    // front, so it gets the next press.
    uitesting::move(115, 45);
    uitesting::press(115, 45);  // a second press, the first never released
    uitesting::move(125, 55);
    EXPECT_EQ(drag->dragged.get(), first);
    EXPECT_EQ(drag->source.get(), first);
    EXPECT_EQ(second->seen, (Events{kMouseButtonDown, kMouseDrag}));
    EXPECT_EQ(second->x, 100);
    EXPECT_EQ(first->x, 100) << "where the first drag left it";
    // Goes to whichever tile is under the pointer: beforeMouse ends the drag on a button release
    // without comparing the component with `source`.
    uitesting::release(125, 55);
    EXPECT_FALSE(drag->dragging());
    EXPECT_EQ(first->parent, window);
}

using InkMap = std::map<std::pair<int, int>, std::uint32_t>;

// Red, green and blue from the high byte down, so a colour of (0, 0, 128) reads back as
// 0x00000080. The grey is the 128, 128, 128 that CResizeAttachment starts with.
constexpr std::uint32_t kBlackPixel = 0, kGreyPixel = 0x00808080, kNavyPixel = 0x00000080;

// A desktop over a 32-bit frame whose every pixel is `untouched` to begin with: colours read
// back as their exact pixel values.
class TrueColourScene {
public:
    // Its channels halve twice without losing a bit: C0 A0 60 becomes 60 50 30 after one step and
    // 30 28 18 after two. The darkened values can therefore be compared exactly. It also differs
    // from the three ink colours, which inkOver could not see otherwise.
    static constexpr std::uint32_t untouched = 0x00C0A060;

    TrueColourScene() { wipe(); }
    // Treats the frame as 64 x 48 pixels of four bytes with the rows end to end; a change of the
    // frame's size or depth has to be made here too.
    void wipe() {
        for (int i = 0; i < 64 * 48; ++i) std::memcpy(frame.bytes().data() + 4 * i, &untouched, 4);
    }

    // The pixels over and around the component that are no longer `untouched`, by their
    // value, in the component's own coordinates.
    InkMap inkOver(const CComponent& c) const {
        InkMap ink;
        for (int y = -2; y < c.height + 2; ++y)
            for (int x = -2; x < c.width + 2; ++x)
                if (const std::uint32_t p = frame.pixel(c.absX() + x, c.absY() + y); p != untouched) ink[{x, y}] = p;
        return ink;
    }

    ScopedDrawState state;
    MappedFrame frame{64, 48, 32};
    ScopedDesktop scene{64, 48};
};

// The corners are written twice, which the map absorbs: 12 x 9 gives 2 * 12 + 2 * 9 - 4 = 38
// pixels.
InkMap outlineOf(int w, int h, std::uint32_t ink) {
    InkMap out;
    for (int x = 0; x < w; ++x) out[{x, 0}] = out[{x, h - 1}] = ink;
    for (int y = 0; y < h; ++y) out[{0, y}] = out[{w - 1, y}] = ink;
    return out;
}

// The tile never takes the focus, so a resize attachment draws its frame without the marks, and
// one outline serves as the expected picture for both kinds.
TEST(AttachmentKindsDrawing, BordersOutlineTheComponentInTheirColour) {
    struct Case {
        const char* what;
        bool resize;
        int enabled, drawGrip;
        bool drawn;
        std::uint32_t ink;
    };
    const Case cases[] = {
        {"border", false, 1, 1, true, kNavyPixel},     {"border switched off", false, 0, 1, false, 0},
        {"resize", true, 1, 1, true, kGreyPixel},      {"resize without grip", true, 1, 0, false, 0},
        {"resize switched off", true, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        TrueColourScene scene;
        auto* tile = placeIn<Tile>(desktop, 20, 30, 12, 9);
        CBorderAttachment* border = c.resize ? new CResizeAttachment : new CBorderAttachment(0, 0, 128);
        border->enabled = c.enabled;
        // The downcast can be static because only CAttachment is a virtual base; CResizeAttachment
        // derives plainly from CBorderAttachment.
        if (c.resize) static_cast<CResizeAttachment*>(border)->drawGrip = c.drawGrip;
        tile->addAttachment(border);
        border->release();
        tile->redraw();
        EXPECT_EQ(scene.inkOver(*tile), c.drawn ? outlineOf(12, 9, c.ink) : InkMap{}) << c.what;
    }
}

TEST(AttachmentKindsDrawing, GripMarksShowWhileFocusedAndTurnTheFrameBlackForGood) {
    TrueColourScene scene;
    const int w = 20, h = 16;
    auto* holder = placeIn<Holder>(desktop, 10, 10, 40, 30);
    auto* tile = placeIn<Tile>(holder, 5, 4, w, h);
    auto* resize = new CResizeAttachment;
    tile->addAttachment(resize);
    resize->release();
    // The middle of the bottom edge, the middle of the right edge, the corner (whose last
    // column lies outside the component).
    std::vector<std::pair<int, int>> marks;
    // With w = 20 and h = 16 the bottom marks run from w / 2 - 1 = 9 to w / 2 + 2 = 12, on rows h
    // - 2 = 14 and h - 3 = 13.
    for (int x = 9; x <= 12; ++x) marks.insert(marks.end(), {{x, 14}, {x, 13}});
    for (int y = 7; y <= 10; ++y) marks.insert(marks.end(), {{18, y}, {17, y}});
    for (int x = 16; x <= 19; ++x) marks.insert(marks.end(), {{x, 13}, {x, 12}});
    struct Step {
        const char* what;
        bool focused;
        std::uint32_t outline;
        bool marked;
        std::uint32_t marks;
    };
    // One attachment goes through all the steps, so their order counts. The first focused draw
    // sets the frame colour to black only after the outline is drawn, so it shows from the next
    // draw on, and losing the focus does not bring the grey back.
    const Step steps[] = {
        {"unfocused", false, kGreyPixel, false, 0},
        {"focused: the marks in the frame's colour", true, kGreyPixel, true, kGreyPixel},
        {"still focused: all black", true, kBlackPixel, true, kBlackPixel},
        {"the focus gone", false, kBlackPixel, false, 0},
    };
    for (const Step& s : steps) {
        if (s.focused)
            tile->takeFocus(tile);
        else
            holder->takeFocus(holder);
        // Clears the ink of the step before, which would otherwise be read as drawn by this one.
        scene.wipe();
        tile->redraw();
        InkMap expected = outlineOf(w, h, s.outline);
        if (s.marked)
            for (auto at : marks) expected[at] = s.marks;
        EXPECT_EQ(scene.inkOver(*tile), expected) << s.what;
    }
}

// The tile draws nothing, so the darkening works on the background and its result follows from
// `untouched` and the shift alone. The plain attachment ignores `enabled`; the dragging one
// darkens only the component being dragged, and only with darkenDragged set.
TEST(AttachmentKindsDrawing, DarkeningDarkensWhatTheComponentDrew) {
    struct Case {
        const char* what;
        bool drag;
        int shift, enabled, darkenDragged;
        bool pressed;
        std::uint32_t inside;
    };
    const std::uint32_t untouched = TrueColourScene::untouched;
    const Case cases[] = {
        {"darken", false, 2, 1, 1, false, 0x00302818},
        {"darken by one", false, 1, 1, 1, false, 0x00605030},
        {"darken switched off still darkens", false, 2, 0, 1, false, 0x00302818},
        {"darken by nothing", false, 0, 1, 1, false, untouched},
        {"drag, idle", true, 2, 1, 1, false, untouched},
        {"drag, the component dragged", true, 2, 1, 1, true, 0x00302818},
        {"drag without darkening", true, 2, 1, 0, true, untouched},
    };
    for (const Case& c : cases) {
        TrueColourScene scene;
        auto* tile = placeIn<Tile>(desktop, 8, 8, 10, 10);
        auto* darken = c.drag ? new CDragAttachment : new CDarkenAttachment;
        darken->shift = c.shift;
        darken->enabled = c.enabled;
        if (c.drag) static_cast<CDragAttachment*>(darken)->darkenDragged = c.darkenDragged;
        tile->addAttachment(darken);
        darken->release();
        // The press alone starts the drag. With no move after it the tile stays at (8, 8), so the
        // pixels can be compared in place.
        if (c.pressed) uitesting::press(12, 12);
        tile->redraw();
        InkMap expected;
        // inkOver leaves out pixels that kept their value, so a case without darkening must expect
        // an empty map, not one full of `untouched`.
        if (c.inside != untouched)
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x) expected[{x, y}] = c.inside;
        EXPECT_EQ(scene.inkOver(*tile), expected) << c.what;
    }
}

}  // namespace attachmentkinds_test
