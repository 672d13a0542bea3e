/*
 * Exercises the host objects that stand in for plug-in objects: gauges, subsystems, world objects,
 * cameras, windows, views, controls and key-binding holders. Most tests install captureless
 * lambdas in the callback table of a library that was never loaded, drive a wrapper built on one
 * shared record, then read what the callbacks left in static logs. The answer a callback returns
 * is set beforehand, so a test can check both what reaches the plug-in and how the wrapper treats
 * its reply. Record lifetime is followed throughout: a wrapper gives up its record through the
 * destroy slot, keeps it when that slot is empty, and acts unbound once the binding is dropped.
 * The last test loads a plug-in from a folder and lets a gauge outlive its manager.
 */
#include "sdk/wrappers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/testing/framestep_testing.h"
#include "core/base/testing/streamtext.h"
#include "core/input/joycontrol.h"
#include "core/input/keys.h"
#include "core/input/testing/input_testing.h"
#include "core/object/eventmsg.h"
#include "sdk/testing/plugin_folder.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "wincore/clock.h"

namespace {

// What the plug-in side of a test saw; reset by each fixture.
struct WrapperSlotLog {
    // The callbacks are captureless lambdas and can't reach a test's locals, so what they see goes
    // through these static members. The order of entries matters, since several tests compare the
    // whole vector to prove that a slot was called once, in sequence, or not at all.
    static inline std::vector<std::string> calls;
    static inline SDLLObject* lastObject = nullptr;
    static inline std::int32_t x = 0, y = 0, buttons = 0;
    static inline std::int32_t answer = 0;
    static inline SMessage message{};
    static inline float seconds = 0.0f;
    static inline SDLLPosition targetPosition{};
};

// A library record that never loaded, its slots set by the test, and one listed record of it.
class PluginObjectTest : public ::testing::Test {
protected:
    // Clears the call list, the last object, the answer and the message. The coordinates, buttons,
    // seconds and target position carry over from the previous test, so a test should have a
    // callback or its own code write them before it reads them.
    PluginObjectTest() {
        WrapperSlotLog::calls.clear();
        WrapperSlotLog::lastObject = nullptr;
        WrapperSlotLog::answer = 0;
        WrapperSlotLog::message = SMessage{};
        record = newDLLObjectRecord(&library);
    }
    // Frees whatever record still names, so a test whose wrapper has already given the record up
    // must set the field to null first.
    ~PluginObjectTest() override { freeDLLObjectRecord(record); }

    // Looks for the record by address in the global list, whose positions run from 1 to count().
    // Only pointers are compared, so it can be asked about a record that has already been freed.
    static bool listed(const SDLLObject* which) {
        for (std::uint32_t i = 1; i <= SDLLObjectList.count(); ++i)
            if (SDLLObjectList.at(i) == which) return true;
        return false;
    }

    // Declared ahead of the record because the record is created from its address; it also
    // outlives the destructor body that frees the record. The tests fill its callback table by
    // hand.
    CDLLFile library{"modules\\pc\\absent.so"};
    SDLLObject* record = nullptr;
};

// Shared body of the mouse slots. It returns the preset answer, which lets a test choose whether
// the wrapper sees the event as taken.
std::int32_t wrapperLogMouse(const char* name, SDLLObject* object, std::int32_t x, std::int32_t y,
                             std::int32_t buttons) {
    WrapperSlotLog::calls.push_back(name);
    WrapperSlotLog::lastObject = object;
    WrapperSlotLog::x = x;
    WrapperSlotLog::y = y;
    WrapperSlotLog::buttons = buttons;
    return WrapperSlotLog::answer;
}

TEST(PluginSurface, PitchIsTheWidthRoundedUpToFourAndTheBufferHoldsFourBytesAPixel) {
    struct Case {
        std::int32_t width, height, pitch;
        std::size_t bytes;
    };
    // 33 rounds up to a pitch of 36, and 36 * 10 rows * 4 bytes gives 1440. A width of 0x7FFFFFFF
    // wraps to INT32_MIN when rounded, so the pitch is stored but no bytes are allocated. 16384 is
    // the largest side accepted here: 16385 in either direction still gets its pitch but no
    // buffer, as do zero and negative sizes.
    const Case cases[] = {{33, 10, 36, 1440}, {32, 10, 32, 1280}, {1, 1, 4, 16},
                          {0, 7, 0, 0},       {-5, 3, -4, 0},     {0x7FFFFFFF, 1, INT32_MIN, 0},
                          {16384, 2, 16384, 131072}, {16385, 1, 16388, 0}, {4, 16385, 4, 0}, {8, -1, 8, 0}};
    for (const Case& c : cases) {
        SSurface surface{};
        sizePluginSurface(surface, c.width, c.height);
        EXPECT_EQ(surface.pitch, c.pitch) << c.width;
        EXPECT_EQ(pluginSurfaceBytes(surface), c.bytes) << c.width;
        // A buffer exists exactly when the byte count is nonzero, so drawing code can test the
        // pointer alone.
        EXPECT_EQ(surface.buffer != nullptr, c.bytes != 0) << c.width;
        // the sanitizer catches a buffer smaller than the rows the plug-in may fill
        if (surface.buffer) reinterpret_cast<unsigned char*>(surface.buffer)[c.bytes - 1] = 0xFF;
        freePluginSurface(surface);
    }
}

TEST_F(PluginObjectTest, GaugeSizesItsSurfaceFromItselfAndPassesPointsRelativeToItsCorner) {
    library.callbacks.DLLMouseHandler1 = [](SDLLObject* o, SSurface*, std::int32_t x, std::int32_t y, std::int32_t b) {
        return wrapperLogMouse("press", o, x, y, b);
    };
    library.callbacks.DLLMouseHandler4 = [](SDLLObject* o, SSurface* s, std::int32_t x, std::int32_t y) {
        // wrapperLogMouse overwrites buttons with its last argument, so the pitch is stored and
        // then passed back in to survive the call. The cursor slot has no buttons of its own,
        // which leaves the field free to carry it.
        WrapperSlotLog::buttons = s->pitch;
        return wrapperLogMouse("move", o, x, y, WrapperSlotLog::buttons);
    };
    library.callbacks.DLLPrepareObject = [](SDLLObject* o) { WrapperSlotLog::calls.push_back("prepare"); };
    library.callbacks.DLLDrawObject = [](SDLLObject*, SSurface* s) {
        WrapperSlotLog::calls.push_back("draw");
        WrapperSlotLog::x = s->x;
        WrapperSlotLog::y = s->y;
    };
    {
        // The inner scope destroys the gauge before the record list is checked, so the final
        // expectation covers what the destructor did.
        CDLLGauge gauge(record, &library);
        gauge.x = 100;
        gauge.y = 40;
        gauge.drawNeedles();  // no surface yet: nothing to draw into
        gauge.width = 33;
        gauge.height = 10;
        // Sizes the surface from width and height and runs the prepare slot. The drawNeedles()
        // call before it leaves no entry in the log, which is why the list at the end holds a
        // single "draw".
        gauge.update();
        gauge.setDrawOffset(7, -3);
        gauge.drawNeedles();
        // The surface corner is the gauge corner plus the draw offset: 100 + 7 = 107 and 40 - 3 =
        // 37.
        EXPECT_EQ(WrapperSlotLog::x, 107);
        EXPECT_EQ(WrapperSlotLog::y, 37);
        EXPECT_EQ(gauge.surface().pitch, 36);
        ASSERT_NE(gauge.surface().buffer, nullptr);

        CEventHandler* holder = nullptr;
        WrapperSlotLog::answer = 0;
        // With an answer of 0 the press is declined and the holder pointer stays null, so the
        // mouse isn't captured.
        EXPECT_EQ(gauge.mouseDown(105, 47, 1, &holder), 0);
        EXPECT_EQ(holder, nullptr);
        WrapperSlotLog::answer = 1;
        EXPECT_EQ(gauge.mouseDown(110, 43, 2, &holder), 1);
        EXPECT_EQ(holder, static_cast<CEventHandler*>(&gauge));
        // Mouse points are relative to the gauge corner without the draw offset: 110 - 100 = 10
        // and 43 - 40 = 3. Subtracting the offset as well would give 3 and 6.
        EXPECT_EQ(WrapperSlotLog::x, 10);
        EXPECT_EQ(WrapperSlotLog::y, 3);
        EXPECT_EQ(WrapperSlotLog::buttons, 2);
        EXPECT_EQ(WrapperSlotLog::lastObject, record);
        WrapperSlotLog::answer = 7;
        EXPECT_EQ(gauge.setCursor(101, 41), 7);
        EXPECT_EQ(WrapperSlotLog::buttons, 36) << "the plug-in sees the sized surface";
        // no release slot: a release answers 0 and nothing is called
        EXPECT_EQ(gauge.mouseUp(101, 41, 1), 0);
        EXPECT_EQ(WrapperSlotLog::calls, (std::vector<std::string>{"prepare", "draw", "press", "press", "move"}));
    }
    EXPECT_TRUE(listed(record)) << "without DLLDestroyObject the record stays for the manager";
}

// The read slot sees a tag before the base class does. Zero passes the tag on, while nonzero,
// negative included, means the plug-in took it.
TEST_F(PluginObjectTest, ReadAnswerDecidesWhetherTheBaseClassSeesTheTag) {
    struct Case {
        std::int32_t answer;
        float indication;  // what the base read, 0 when it never saw the tag
    };
    const Case cases[] = {{0, 2.5f}, {1, 0.0f}, {-3, 0.0f}};
    library.callbacks.DLLRead = [](SDLLObject*, SStream* stream, std::int32_t tag) {
        // the record is zero but for the host's stream
        const bool zero = stream->filename[0] == 0 && stream->mode[0] == 0 && stream->stream != nullptr;
        WrapperSlotLog::calls.push_back(zero && tag == static_cast<std::int32_t>(makeTag("Indn")) ? "Indn" : "other");
        // a consumed tag's value line is the plug-in's to read; stop the object there
        return tag == static_cast<std::int32_t>(makeTag("Indn")) ? WrapperSlotLog::answer : 0;
    };
    for (const Case& c : cases) {
        WrapperSlotLog::answer = c.answer;
        // A fresh node for each case starts with an indication of 0, so a value left from the case
        // before can't hide a tag that was wrongly consumed or passed on.
        CDLLDependent node(record, &library, makeTag("plgs"));
        readFromText(node, "<Indn>\n2.5\n<endo>\n");
        EXPECT_EQ(node.getIndication(), c.indication) << c.answer;
    }
    // Only the first entry is checked: it shows that the tag arrived together with a stream record
    // whose name and mode were empty. Later tags are logged as "other".
    EXPECT_EQ(WrapperSlotLog::calls.front(), "Indn");
}

TEST_F(PluginObjectTest, AnsweredMessageComesBackWithTheWrapperAsResponder) {
    library.callbacks.DLLReceiveMessage = [](SDLLObject*, SMessage* m) {
        // The copy is taken before the reply is written, so the checks below see what the wrapper
        // sent and not the 42 and 9 the callback puts in.
        WrapperSlotLog::message = *m;
        m->intData = 42;
        m->unit = 9;
        return WrapperSlotLog::answer;
    };
    struct Case {
        std::int32_t answer;
        int result;                // receiveMessage's answer
        std::int32_t value;        // the message's value after
        CEventHandler* responder;  // null: untouched
    };
    CDLLObject object(record, &library);
    CEventHandler* const wrapper = &object;
    // Only an answer of exactly 1 copies the reply back and names a responder. With 3 the number
    // is still returned to the caller, but the value stays 5 and the responder stays null.
    const Case cases[] = {{1, 1, 42, wrapper}, {0, 0, 5, nullptr}, {3, 3, 5, nullptr}};
    for (const Case& c : cases) {
        WrapperSlotLog::answer = c.answer;
        CEventHandler sender;
        EventMessage message;
        // A receiver is set here so that the null receiver seen by the plug-in proves the host
        // pointer was held back.
        message.receiver = &sender;
        message.id = kMessageGetData;
        message.group = makeTag("plgo");
        message.dataType = msgtype::intType;
        message.setIntValue(5);
        message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("valu")));
        message.setAddressPart(kAddressEngine, 2);
        EXPECT_EQ(object.receiveMessage(message.id, message.group, message), c.result) << c.answer;
        EXPECT_EQ(message.intValue(), c.value) << c.answer;
        EXPECT_EQ(message.responder, c.responder) << c.answer;
        EXPECT_EQ(message.result, c.answer == 1 ? 1 : 0) << c.answer;
        // The unit part follows the same rule as the value: the callback writes 9 each time, but
        // it reaches the message only when the answer is 1.
        EXPECT_EQ(message.addressPart(kAddressUnit), c.answer == 1 ? 9 : 0) << c.answer;
        EXPECT_EQ(message.engineCopy, 2) << c.answer;
        // the plug-in saw the message without its handlers
        const SMessage& seen = WrapperSlotLog::message;
        EXPECT_EQ(seen.sender, nullptr);
        EXPECT_EQ(seen.receiver, nullptr);
        EXPECT_EQ(seen.intData, 5);
        EXPECT_EQ(seen.group, static_cast<std::int32_t>(makeTag("plgo")));
        EXPECT_EQ(seen.datatag, static_cast<std::int32_t>(makeTag("valu")));
        EXPECT_EQ(seen.engine, 2);
    }
}

// Checks both directions with a fill pattern: bytes belonging to the type must carry it and the
// remaining bytes up to eight must stay 0. An int therefore moves 4 bytes and leaves 4 clear,
// while a string moves none, so no host string pointer reaches the plug-in this way.
TEST(PluginMessage, ValueMovesByItsTypeOnly) {
    struct Case {
        std::uint32_t type;
        std::size_t bytes;  // of the value that moves
    };
    const Case cases[] = {{msgtype::charType, 1},    {msgtype::intType, 4}, {msgtype::voidPointer, 8},
                          {msgtype::realPointer, 8}, {msgtype::real, 8},    {msgtype::string, 0}};
    for (const Case& c : cases) {
        EventMessage message;
        message.dataType = c.type;
        std::memset(message.value.bytes, 0xAB, 8);
        SMessage record;
        toPluginMessage(message, record);
        unsigned char seen[8];
        std::memcpy(seen, &record.realData, 8);
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(seen[i], i < c.bytes ? 0xAB : 0) << c.type << " byte " << i;

        EventMessage back;
        record.dataType = static_cast<std::int32_t>(c.type);
        // A different pattern from the outgoing half, so bytes left over from the first conversion
        // can't pass for ones carried back.
        std::memset(&record.realData, 0x5C, 8);
        fromPluginMessage(record, back);
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(back.value.bytes[i], i < c.bytes ? 0x5C : 0) << c.type << " byte " << i;
    }
}

// The angles a plug-in camera hands to the view, before they become radians again.
class ViewRecordingCamera : public CDLLCamera {
public:
    using CDLLCamera::CDLLCamera;
    // Replaces the base method and turns the radians back into whole units, where half a turn is
    // 32768. Rounding to the nearest unit undoes the small floating-point error of the trip
    // through radians, so the test can compare integers exactly.
    void setView(double pitch, double bank, double heading) override {
        units[0] = static_cast<std::int32_t>(std::lround(pitch * 32768.0 / kCameraPi));
        units[1] = static_cast<std::int32_t>(std::lround(bank * 32768.0 / kCameraPi));
        units[2] = static_cast<std::int32_t>(std::lround(heading * 32768.0 / kCameraPi));
    }
    std::int32_t units[3] = {-1, -1, -1};
};

TEST_F(PluginObjectTest, CameraTakesThePluginsEyeAndAnglesInFirstThirdSecondOrder) {
    // The two positive and negative half turns and the 0.5 are distinct on purpose: each angle can
    // be recognised in whichever slot of setView() it lands.
    library.callbacks.DLLUpdateCamera = [](SDLLObject*, const SDLLPosition* target, const SDLLVector*,
                                           SDLLPosition* position, SDLLVector* angles, float seconds) {
        WrapperSlotLog::seconds = seconds;
        WrapperSlotLog::targetPosition = *target;
        *position = SDLLPosition{3600.0, -7200.0, 1500.0};
        *angles = SDLLVector{M_PI, -M_PI, 0.5};
    };
    // 0x10000 is 65536 steps, and the wrapper divides by 65535, so the plug-in gets slightly more
    // than one second. Dividing by 65536 would give exactly 1 and fail the check below.
    const ScopedFrameStep step(0x10000);
    ViewRecordingCamera camera(record, &library, makeTag("plgc"));
    camera.update(nullptr);
    EXPECT_EQ(WrapperSlotLog::seconds, static_cast<float>(65536.0 / 65535.0));
    SPosition eye;
    camera.getEyePosition(eye);
    EXPECT_EQ(eye.latitude, 3600.0);
    // The expected longitude goes through SLongitude too, so the comparison holds for whatever
    // form that type gives a negative value.
    EXPECT_EQ(eye.longitude.value, SLongitude(-7200.0).value);
    EXPECT_EQ(eye.altitude, 1500.0);
    // pi and -pi are 32766.8 units, truncated toward zero
    EXPECT_EQ(camera.units[0], 32766);
    EXPECT_EQ(camera.units[1], radiansTo16(0.5)) << "the third angle goes second";
    EXPECT_EQ(camera.units[2], -32766);
    EXPECT_EQ(camera.getType(), makeTag("plgc"));

    // With the slot emptied the camera takes its fallback path, which sets a level view of three
    // zero angles in place of the values from the first update.
    library.callbacks.DLLUpdateCamera = nullptr;
    camera.update(nullptr);
    EXPECT_EQ(camera.units[0], 0);
    EXPECT_EQ(camera.units[1], 0);
    EXPECT_EQ(camera.units[2], 0);
}

TEST_F(PluginObjectTest, DestroyedWrapperReleasesItsRecordOnlyThroughTheDestroySlot) {
    library.callbacks.DLLDestroyObject = [](SDLLObject* o) {
        WrapperSlotLog::calls.push_back("destroy");
        WrapperSlotLog::lastObject = o;
    };
    // A second record, so that the world object's part leaves the fixture's own record untouched
    // for the gauge below. The test must free it itself, because deleting the world object leaves
    // it listed.
    SDLLObject* const objectRecord = newDLLObjectRecord(&library);
    delete new CDLLObject(objectRecord, &library);
    EXPECT_TRUE(WrapperSlotLog::calls.empty()) << "a world object never destroys its plug-in object";
    EXPECT_TRUE(listed(objectRecord));
    freeDLLObjectRecord(objectRecord);

    // Keeps the address for the comparisons, as the record is gone once the gauge has been
    // deleted.
    const SDLLObject* const released = record;
    delete new CDLLGauge(record, &library);
    EXPECT_EQ(WrapperSlotLog::calls, (std::vector<std::string>{"destroy"}));
    EXPECT_EQ(WrapperSlotLog::lastObject, released);
    EXPECT_FALSE(listed(released));
    // The gauge's destructor already had the record freed; without this line the fixture would
    // free it a second time.
    record = nullptr;
}

// Dropping the binding must silence a wrapper even though the library still has its slots filled.
// The same mouse move that returned 1 returns 0 afterwards, and the view's destructor doesn't
// reach the destroy slot, so the log keeps its one entry.
TEST_F(PluginObjectTest, WrappersOfAnUnloadedLibraryActUnbound) {
    library.callbacks.DLLMouseHandler4 = [](SDLLObject* o, SSurface*, std::int32_t x, std::int32_t y) {
        return wrapperLogMouse("move", o, x, y, 0);
    };
    library.callbacks.DLLDestroyObject = [](SDLLObject*) { WrapperSlotLog::calls.push_back("destroy"); };
    WrapperSlotLog::answer = 1;
    {
        CDLLView view(record, &library);
        // A gauge built without record or library serves as the reference for how an unbound
        // wrapper answers.
        CDLLGauge unbound;
        EXPECT_EQ(view.mouseMove(3, 4), 1);
        EXPECT_EQ(unbound.setCursor(3, 4), 0);
        dropPluginBinding(record);
        EXPECT_EQ(view.mouseMove(3, 4), 0);
        EXPECT_EQ(view.binding().record(), nullptr);
    }
    EXPECT_EQ(WrapperSlotLog::calls, (std::vector<std::string>{"move"}));
}

TEST_F(PluginObjectTest, WindowPassesClientPointsAndKeepsFramePressesForItsFrame) {
    library.callbacks.DLLMouseHandler1 = [](SDLLObject* o, SSurface*, std::int32_t x, std::int32_t y, std::int32_t b) {
        return wrapperLogMouse("press", o, x, y, b);
    };
    library.callbacks.DLLMouseHandler2 = [](SDLLObject* o, SSurface*, std::int32_t x, std::int32_t y, std::int32_t b) {
        return wrapperLogMouse("held", o, x, y, b);
    };
    library.callbacks.DLLMouseHandler3 = [](SDLLObject* o, SSurface*, std::int32_t x, std::int32_t y, std::int32_t b) {
        return wrapperLogMouse("release", o, x, y, b);
    };
    const ScopedUiFrame screen(320, 240);
    CDLLWindow window(record, &library);
    window.setPosition(100, 50);
    window.setClientSize(200, 100);
    EXPECT_EQ(window.surface().pitch, 200);
    EXPECT_EQ(window.tag, makeTag("dllw"));

    // a client press the plug-in takes: the window holds the mouse until the release
    WrapperSlotLog::answer = 1;
    CEventHandler* capture = nullptr;
    EXPECT_EQ(window.mouseDown(150, 90, 1, capture), 1);
    EXPECT_EQ(capture, static_cast<CEventHandler*>(&window));
    // Client points are screen points minus the window position: 150 - 100 = 50 and 90 - 50 = 40.
    EXPECT_EQ(WrapperSlotLog::x, 50);
    EXPECT_EQ(WrapperSlotLog::y, 40);
    window.mouseDrag(160, 95);
    EXPECT_EQ(WrapperSlotLog::x, 60);
    // mouseDrag() takes no buttons, so this 1 is the value the window remembered from the press.
    EXPECT_EQ(WrapperSlotLog::buttons, 1);
    EXPECT_EQ(window.mouseUp(160, 95), 0);

    // a press on the left edge is the frame's: the plug-in sees neither it nor its release
    capture = nullptr;
    // The capture pointer is cleared first because the wrapper recognises a frame press by a
    // non-null capture after the base class has run; one left from the client press could be
    // mistaken for it.
    EXPECT_EQ(window.mouseDown(102, 90, 1, capture), 1);
    EXPECT_TRUE(window.frameDragging());
    window.mouseDrag(90, 90);
    EXPECT_EQ(window.mouseUp(90, 90), 0);
    EXPECT_FALSE(window.frameDragging());
    EXPECT_EQ(WrapperSlotLog::calls, (std::vector<std::string>{"press", "held", "release"}));

    // without a move handler the frame shows no cursors
    EXPECT_EQ(window.mouseOver(102, 90), 0);
    // the plug-in's region wins over the frame's; 0 keeps the frame's
    library.callbacks.DLLHitTest = [](SDLLObject*, SSurface*, std::int32_t x, std::int32_t) { return x < 10 ? 0 : 3; };
    // 102 is 2 pixels into the window, where the callback answers 0 and the frame's left edge
    // stands. 150 is 50 pixels in, where its answer of 3 replaces the frame's region.
    EXPECT_EQ(window.hitTest(102, 90), kRegionLeftEdge);
    EXPECT_EQ(window.hitTest(150, 90), kRegionCloseBox);
}

TEST_F(PluginObjectTest, ControlAsksThePluginForAxesButtonsAndKeyNames) {
    CDLLControl control(record, &library);
    TAxisAccess<3, SGroundAxes> axes;
    EXPECT_STREQ(control.getId().text, "dlli");
    // With empty slots each query falls back to its neutral default: no axis, 0.0 and an empty
    // name.
    EXPECT_FALSE(control.hasAxis(2, axes));
    EXPECT_EQ(control.getAxis(2, axes), 0.0f);
    EXPECT_STREQ(control.getButtonName(makeTag("ky01")).text(), "");

    library.callbacks.DLLControlHasAxis = [](std::int32_t axis) { return axis == 2 ? 1 : 0; };
    library.callbacks.DLLControlAxisValue = [](std::int32_t axis) { return axis * 0.25f; };
    library.callbacks.DLLControlButtonCount = []() { return 6; };
    library.callbacks.DLLControlKeyName = [](std::int32_t key, char* name, char*) {
        if (key == static_cast<std::int32_t>(makeTag("ky01"))) std::strcpy(name, "Trigger");
    };
    EXPECT_TRUE(control.hasAxis(2, axes));
    EXPECT_FALSE(control.hasAxis(3, axes));
    // Axis 3 is reported as absent, yet its value is still fetched (3 * 0.25 = 0.75): getAxis()
    // doesn't consult hasAxis(), so that check belongs to the caller.
    EXPECT_EQ(control.getAxis(3, axes), 0.75f);
    EXPECT_EQ(control.getButtonCount(), 6);
    EXPECT_STREQ(control.getButtonName(makeTag("ky01")).text(), "Trigger");
    EXPECT_EQ(control.isKeyDown(nullptr), 0);
}

// Builds one host object for each class tag and checks its dynamic type. The destroy slot stays
// empty, which is what lets so many wrappers be created and deleted in turn on the same record.
TEST_F(PluginObjectTest, HostObjectOfEachClassTagIsItsWrapperBoundToTheRecord) {
    struct Case {
        const char* classTag;
        bool (*isWrapper)(CStreamableObject* object);
    };
    const Case cases[] = {
        {"gage", [](CStreamableObject* o) { return dynamic_cast<CDLLGauge*>(o) != nullptr; }},
        {"cont", [](CStreamableObject* o) { return dynamic_cast<CDLLControl*>(o) != nullptr; }},
        {"came", [](CStreamableObject* o) { return dynamic_cast<CDLLCamera*>(o) != nullptr; }},
        {"subs", [](CStreamableObject* o) { return dynamic_cast<CDLLDependent*>(o) != nullptr; }},
        {"wobj", [](CStreamableObject* o) { return dynamic_cast<CDLLObject*>(o) != nullptr; }},
        {"view", [](CStreamableObject* o) { return dynamic_cast<CDLLView*>(o) != nullptr; }},
        {"mobj", nullptr},
    };
    // Answers with the record's own field, so the interior check further down passes only if the
    // camera hands over its record.
    library.callbacks.DLLIsInteriorCamera = [](SDLLObject* o) { return o->classTag; };
    record->classTag = 1;
    for (const Case& c : cases) {
        CStreamableObject* object = makeDLLHostObject(static_cast<std::int32_t>(makeTag(c.classTag)), record, "plgx");
        EXPECT_EQ(object != nullptr, c.isWrapper != nullptr) << c.classTag;
        if (!object) continue;
        EXPECT_TRUE(c.isWrapper(object)) << c.classTag;
        delete object;
    }
    // the object tag names a camera's type and a subsystem's class
    CStreamableObject* camera = makeDLLHostObject(static_cast<std::int32_t>(makeTag("came")), record, "plgx");
    EXPECT_EQ(static_cast<CCamera*>(camera)->getType(), makeTag("plgx"));
    EXPECT_TRUE(static_cast<CCamera*>(camera)->isInterior()) << "the camera asks its plug-in";
    delete camera;
    // The factory converts a subsystem to the common base by way of CSubsystem, so the cast back
    // takes the same path.
    auto* node =
        static_cast<CSubsystem*>(makeDLLHostObject(static_cast<std::int32_t>(makeTag("subs")), record, "plgx"));
    EXPECT_EQ(node->classTag(), makeTag("plgx"));
    EXPECT_EQ(node->unitId(), makeTag("dpnd"));
    delete node;
}

struct ScriptKeyLog {
    // Holds the command, key, modifiers and whether a record came along, in the order the callback
    // receives them.
    static inline std::vector<std::int32_t> seen;
};

TEST_F(PluginObjectTest, BoundKeyReachesTheOwnersKeyCallbackWithTagCodeAndModifiers) {
    ScriptKeyLog::seen.clear();
    ScopedKeyManager keys;
    ScopedControlState state;
    CControlEventManager events;
    controlEventManager = &events;
    // The key travels through the global manager pointer, so a local manager takes its place for
    // the test and the previous one is put back at the end.
    CDLLManager manager;
    CDLLManager* const previous = dllManager;
    dllManager = &manager;
    auto* owner = new CDLLFile("modules\\pc\\owner.so");
    manager.files.append(owner);
    owner->callbacks.DLLKeyCallback2 = [](std::int32_t command, std::int32_t key, std::int32_t modifiers,
                                          SDLLObject* object) {
        ScriptKeyLog::seen = {command, key, modifiers, static_cast<std::int32_t>(object != nullptr)};
    };
    SDLLObject* const ownerRecord = newDLLObjectRecord(owner);
    {
        // The scope ends the script before its record is freed, since the script's binding still
        // refers to that record.
        CDLLScript script(ownerRecord, owner);
        // The record's address is passed as the user word; the final 1 in the expected log shows
        // it came back as a non-null object.
        script.bindKey(makeTag("plgk"), reinterpret_cast<std::intptr_t>(ownerRecord));
        ASSERT_EQ(script.controls()->events().count(), 1u);
        CControlEvent* binding = script.controls()->events().at(1);
        EXPECT_STREQ(binding->key->name().text(), "SDK Key");
        EXPECT_NE(script.controls()->attached(), nullptr);
        binding->code = 0x5001E;  // modifiers 5, key 0x1E
        // Calls the handler directly with the code set above, so no key event has to be produced.
        script.keyPressed(binding, reinterpret_cast<std::intptr_t>(ownerRecord));
        EXPECT_EQ(ScriptKeyLog::seen,
                  (std::vector<std::int32_t>{static_cast<std::int32_t>(makeTag("plgk")), 0x1E, 5, 1}));
        script.unbindKey(makeTag("plgk"));
        EXPECT_EQ(script.controls()->events().count(), 0u);
    }
    freeDLLObjectRecord(ownerRecord);
    dllManager = previous;
}

TEST_F(PluginObjectTest, WorldObjectNoticesAndStepReachTheirSlots) {
    library.callbacks.DLLUpdateObject = [](SDLLObject*, float step) {
        WrapperSlotLog::calls.push_back("update");
        WrapperSlotLog::seconds = step;
    };
    library.callbacks.DLLSoundRefresh = [](SDLLObject*) { WrapperSlotLog::calls.push_back("refresh"); };
    library.callbacks.DLLSoundPause = [](SDLLObject*) { WrapperSlotLog::calls.push_back("pause"); };
    library.callbacks.DLLSoundResume = [](SDLLObject*) { WrapperSlotLog::calls.push_back("resume"); };
    CDLLObject object(record, &library);
    // A value the step can't have, so the 0 that follows proves the update slot really ran.
    WrapperSlotLog::seconds = -1.0f;
    object.simulate();
    EXPECT_EQ(WrapperSlotLog::seconds, 0.0f) << "no situation, no frame time";
    object.startSounds();
    object.pauseSounds();
    object.resumeSounds();
    EXPECT_EQ(WrapperSlotLog::calls, (std::vector<std::string>{"update", "refresh", "pause", "resume"}));
}

TEST_F(PluginObjectTest, SubsystemCopyServesTheSameRecordAndKeepsThePluginsValuesAsFloats) {
    library.callbacks.DLLUpdateObject = [](SDLLObject* o, float step) {
        WrapperSlotLog::lastObject = o;
        WrapperSlotLog::seconds = step;
    };
    CDLLDependent node(record, &library, makeTag("plgs"));
    node.setIndicationValue(0.1);
    const double volts = 27.9;
    node.setVoltageValue(&volts);
    // The setters take doubles but the values are kept as floats: 0.1 and 0.1f differ, so these
    // comparisons would fail if the full double were kept.
    EXPECT_EQ(node.getIndication(), 0.1f);
    EXPECT_EQ(node.getVoltage(), 27.9f);

    // The copy and the original share one record. Neither destructor frees it here because the
    // destroy slot is empty.
    std::unique_ptr<CDependent> copy(node.clone());
    ASSERT_NE(dynamic_cast<CDLLDependent*>(copy.get()), nullptr);
    EXPECT_EQ(copy->classTag(), makeTag("plgs"));
    float step = 0.25f;
    copy->poll(step);
    EXPECT_EQ(WrapperSlotLog::lastObject, record);
    EXPECT_EQ(WrapperSlotLog::seconds, 0.25f);
}

TEST_F(PluginObjectTest, WrapperCallsCountInTheLibrarysTimes) {
    // a plug-in draw that takes at least two of the host's timer units (18 clock ticks each)
    library.callbacks.DLLDrawObject = [](SDLLObject*, SSurface*) {
        // 40 ticks cover two timer units of 18 (36 ticks) with some to spare. The unsigned
        // subtraction stays right even if the counter wraps during the loop.
        const std::uint32_t start = readTicks();
        while (readTicks() - start < 40) {
        }
    };
    CDLLView view(record, &library);
    // Without a buffer, draw() returns before calling the slot, so no time is charged to the
    // library.
    view.draw(0, 0);
    EXPECT_EQ(library.totalTime, 0.0) << "no buffer, no drawing";
    ASSERT_NE(view.setSize(4, 4), nullptr);
    view.draw(5, 6);
    EXPECT_EQ(view.surface().x, 5);
    EXPECT_GE(library.totalTime, 2.0 / 65535.0);
    // Both totals have received just this one call, so they must agree.
    EXPECT_EQ(library.frameTime, library.totalTime);
}

// The lines a plug-in gauge's help box would show.
class HelpRecordingGauge : public CDLLGauge {
public:
    using CDLLGauge::CDLLGauge;
    int drawHelpBox(const char* line1, const char* line2, const char* line3, const char* line4, int) override {
        shown.clear();
        // Null and empty lines are kept apart: "(none)" means the gauge passed no line, while an
        // empty string means the plug-in left its buffer blank.
        for (const char* line : {line1, line2, line3, line4}) shown.push_back(line ? line : "(none)");
        return 1;
    }
    std::vector<std::string> shown;
};

TEST_F(PluginObjectTest, GaugeHelpShowsItsOwnTextThenThePluginsLinesCutToTheirBuffers) {
    library.callbacks.DLLGetHelpText = [](SDLLObject*, char* line1, char* line2, char* line3) {
        std::strcpy(line1, "Fuel cock");
        std::memset(line2, 'x', 64);  // a full line with no end: the host ends it
        (void)line3;
    };
    HelpRecordingGauge gauge(record, &library);
    gauge.showHelp(0, 0);
    // The 64 characters written without an end are cut to 63 plus the terminator, and the
    // untouched third line reads as empty. With no text of its own, the gauge has nothing for the
    // fourth line.
    EXPECT_EQ(gauge.shown, (std::vector<std::string>{"Fuel cock", std::string(63, 'x'), "", "(none)"}));
    gauge.helpText = "Left tank";
    gauge.showHelp(0, 0);
    // The gauge's own text takes the first place and moves the three plug-in lines down by one,
    // which fills all four.
    EXPECT_EQ(gauge.shown, (std::vector<std::string>{"Left tank", "Fuel cock", std::string(63, 'x'), ""}));
}

// The manager frees a library's remaining records when it unloads it for good; a gauge that
// outlives that unload must neither call into the library nor touch its freed records.
TEST(PluginUnload, GaugeOutlivingItsLibraryActsUnbound) {
    plugintest::PluginFolder folder;
    folder.add("registrant");
    auto manager = std::make_unique<CDLLManager>();
    manager->scanPlugins(true);
    SDLLObject* record = nullptr;
    std::unique_ptr<CStreamableObject> object(manager->createObject("gage", "ZTST", &record));
    auto* gauge = dynamic_cast<CDLLGauge*>(object.get());
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->binding().record(), record);

    // Destroys the manager while the gauge is still alive. The local record pointer may not be
    // followed after this; the checks ask the gauge's binding instead.
    manager.reset();
    EXPECT_EQ(gauge->binding().record(), nullptr);
    EXPECT_EQ(gauge->binding().library(), nullptr);
    // Giving the gauge a size makes update() do its full work, so the test covers more than an
    // early return for an empty gauge.
    gauge->width = 8;
    gauge->height = 8;
    gauge->update();
    EXPECT_EQ(gauge->setCursor(1, 1), 0);
    object.reset();
    EXPECT_EQ(folder.callsStartingWith("registrant DLLDestroyObject").size(), 1u)
        << "destroyed once, by the unload, never again by the gauge";
}

}  // namespace
