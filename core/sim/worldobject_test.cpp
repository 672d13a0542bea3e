/*
 * Checks a world object's defaults, flag and state bits, position tags, saving, copying,
 * visibility and hand-off to the globe. Many cases feed tagged text through readFromText and then
 * look at the accessors or at the text bodyText gives back, so reading and writing are held
 * against each other. The distance and drawing cases also depend on the globals gCameraObject and
 * globe, which they point at local objects.
 */
#include "core/sim/worldobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/sim/testing/object_testing.h"
#include "core/terrain/globe.h"

namespace {

TEST(WorldObject, FreshObject) {
    // Asking for the next number does not use it up: a must receive exactly this value. No other
    // object may be constructed between here and b, or the two serial checks fail.
    const std::uint32_t next = CWorldObject::nextSerialNumber();
    CWorldObject a;
    CWorldObject b;
    EXPECT_EQ(a.serial(), next);
    EXPECT_EQ(b.serial(), next + 1);
    EXPECT_STREQ(a.typeText(), "wobj");
    EXPECT_EQ(a.identifier().length(), 0);
    EXPECT_EQ(a.gestaltBits(), 0u);
    EXPECT_EQ(a.testStateBits(~0u), 0u);
    EXPECT_EQ(a.getDetailLevel(), 1);
    EXPECT_EQ(a.getHolder(), nullptr);
    EXPECT_EQ(a.getRadius(), 1.0);
    EXPECT_FALSE(a.isVisible());  // no visible bit
}

TEST(WorldObject, FlagKeepsTheLow24BitsAndSavesThemMasked) {
    CWorldObject o;
    // Reading drops the top byte of the signed number, which leaves 0x000001.
    readFromText(o, "<bgno>\n<flag>\n-16777215\n<endo>\n");  // 0xFF000001
    EXPECT_EQ(o.gestaltBits(), 0x1u);
    // The new bits are added to the 0x1 already there, so 0x1 | 0x100 = 257 is saved, and bit 31
    // does not reach the text.
    o.setGestalt(0x80000000u | 0x100u);
    const std::string body = bodyText(o, "levl");
    EXPECT_NE(body.find("<flag>\n257\n"), std::string::npos) << body;
}

TEST(WorldObject, StateBits) {
    CWorldObject o;
    o.setStateBits(0x1);
    o.setStateBits(0x4);
    EXPECT_EQ(o.testStateBits(~0u), 0x5u);
    o.markState2();
    EXPECT_EQ(o.testStateBits(0x2), 0x2u);
    // Zero is a special argument. Other values add bits (1 and then 4 gave 5), while zero clears
    // them all.
    o.setStateBits(0);
    EXPECT_EQ(o.testStateBits(~0u), 0u);
}

TEST(WorldObject, GestaltToggleAndClear) {
    struct Case {
        std::uint32_t start, bits;
        bool answer;
        std::uint32_t after;
    };
    // Each asked bit flips on its own, so 0x1 toggled with 0x3 becomes 0x2. The answer is true
    // only in the row where all asked bits end up set.
    for (const Case& c : {Case{0x1, 0x3, false, 0x2}, Case{0x0, 0x3, true, 0x3}, Case{0x3, 0x1, false, 0x2}}) {
        CWorldObject o;
        o.setGestalt(c.start);
        EXPECT_EQ(o.toggleGestalt(c.bits), c.answer) << c.start << " " << c.bits;
        EXPECT_EQ(o.gestaltBits(), c.after);
    }
    CWorldObject o;
    o.setGestalt(0x1);
    o.clearGestalt(0x41);  // not all set: unchanged
    EXPECT_EQ(o.gestaltBits(), 0x1u);
    // This completes the mask: 0x1 | 0x40 = 0x41, so the same clear call now takes effect.
    o.setGestalt(0x40);
    o.clearGestalt(0x41);
    EXPECT_EQ(o.gestaltBits(), 0u);
}

TEST(WorldObject, PositionTags) {
    CWorldObject o;
    // The longitude expected for this tag is the written one plus half a turn, -264600 + 648000 =
    // 383400. The <posi> tag below is taken as it stands.
    readFromText(o, "<bgno>\n<wpos>\n100.5,-264600,12.25,7\n<endo>\n");
    EXPECT_EQ(o.position().latitude, 100.5);
    EXPECT_EQ(o.position().longitude.value, 383400.0);
    EXPECT_EQ(o.position().altitude, 12.25);

    readFromText(o, "<bgno>\n<posi>\n3600,7200,500,0\n<type>\nplan\n<detl>\n3\n<endo>\n");
    EXPECT_EQ(o.position().latitude, 3600.0);
    EXPECT_EQ(o.position().longitude.value, 7200.0);
    EXPECT_EQ(o.position().altitude, 500.0);
    EXPECT_STREQ(o.typeText(), "plan");
    EXPECT_EQ(o.getDetailLevel(), 3);

    // Degrees and minutes become arc-seconds, 45.5 * 3600 = 163800. A west longitude is kept as
    // its distance from a full turn, 1296000 - 264600 = 1031400.
    readFromText(o, "<bgno>\n<geop>\n45 30'00.00\"N\n73 30'00.00\"W\n250.5\n<endo>\n");
    EXPECT_EQ(o.position().latitude, 45.5 * 3600.0);
    EXPECT_EQ(o.position().longitude.value, 1296000.0 - 73.5 * 3600.0);
    EXPECT_EQ(o.position().altitude, 250.5);
}

TEST(WorldObject, WritesOnlyForSituationFilesAndReadsItBack) {
    CWorldObject o;
    // Whole arc-seconds are used on purpose of exactness: the saved text has two decimals of a
    // second, so the exact comparisons after reading back can hold.
    readFromText(o, "<bgno>\n<posi>\n163800,1031400,250.5,0\n<flag>\n1025\n<detl>\n4\n<endo>\n");
    EXPECT_EQ(bodyText(o, "sveh"), "");
    EXPECT_EQ(bodyText(o, "none"), "");
    const std::string body = bodyText(o, "levl");
    EXPECT_EQ(body.find("<geop>"), 0u) << body;
    EXPECT_LT(body.find("<geop>"), body.find("<type>"));
    EXPECT_LT(body.find("<type>"), body.find("<flag>"));
    EXPECT_LT(body.find("<flag>"), body.find("<detl>"));
    EXPECT_NE(body.find("45 30'00.00\"N\n"), std::string::npos) << body;
    EXPECT_NE(body.find("73 30'00.00\"W\n"), std::string::npos) << body;

    CWorldObject back;
    // The body carries no begin and end tags of its own, so they are put around it before it is
    // read.
    readFromText(back, "<bgno>\n" + body + "<endo>\n");
    EXPECT_EQ(back.position().latitude, o.position().latitude);
    EXPECT_EQ(back.position().longitude.value, o.position().longitude.value);
    EXPECT_EQ(back.position().altitude, 250.5);
    EXPECT_EQ(back.gestaltBits(), 1025u);
    EXPECT_EQ(back.getDetailLevel(), 4);
}

TEST(WorldObject, CopyFromTakesEverythingButIdentityAndSerial) {
    CWorldObject a;
    readFromText(a, "<bgno>\n<posi>\n1,2,3,0\n<type>\nplan\n<flag>\n5\n<detl>\n2\n<endo>\n");
    a.setIdentifier("A");
    a.setStateBits(0x3);
    a.markForDeletion();
    CWorldObject holder;
    a.setHolder(&holder);

    // Copying an object onto itself must leave its values intact.
    a.copyFrom(a);
    EXPECT_EQ(a.gestaltBits(), 5u);

    // The caller owns the clone. Its holder is the same object as the source's, not a copy, and
    // even the deletion mark comes along.
    std::unique_ptr<CWorldObject> b(a.clone());
    EXPECT_STREQ(b->typeText(), "plan");
    EXPECT_EQ(b->position().altitude, 3.0);
    EXPECT_EQ(b->gestaltBits(), 5u);
    EXPECT_EQ(b->testStateBits(~0u), 3u);
    EXPECT_EQ(b->getDetailLevel(), 2);
    EXPECT_EQ(b->deleteMark(), 1);
    EXPECT_EQ(b->getHolder(), &holder);
    EXPECT_EQ(b->identifier().length(), 0);
    EXPECT_NE(b->serial(), a.serial());
}

TEST(WorldObject, DistanceHiding) {
    ScopedAttentionObjects restore;
    CWorldObject eye;
    CWorldObject o;
    o.setGestalt(gestalt::visible | gestalt::distanceHidden);
    // Without a camera there is no distance to measure, and an object with the distance bit counts
    // as hidden despite its visible bit.
    gCameraObject = nullptr;
    EXPECT_FALSE(o.isVisible());

    gCameraObject = &eye;
    // one arc-minute of latitude is 6076 ft; the default radius is 2 miles, 10,560 ft
    SPosition p = eye.position();
    p.latitude = 60.0;
    o.setPosition(p);
    EXPECT_TRUE(o.isVisible());
    p.latitude = 120.0;  // 12,152 ft
    o.setPosition(p);
    EXPECT_FALSE(o.isVisible());
    // The object has not moved; with the bit gone, its distance no longer matters.
    o.clearGestalt(gestalt::distanceHidden);
    EXPECT_TRUE(o.isVisible());
}

TEST(WorldObject, FollowGround) {
    CWorldObject o;
    SPosition p;
    p.altitude = 900.0;
    o.setPosition(p);
    o.followGround();
    EXPECT_EQ(o.position().altitude, 0.0);
    o.setGestalt(gestalt::lowered);
    o.followGround();
    EXPECT_EQ(o.position().altitude, -6.0);
    // Gestalt bits add up, so lowered is still set here, and noGroundFollow has to win over it.
    o.setGestalt(gestalt::noGroundFollow);
    o.setPosition(p);
    o.followGround();
    EXPECT_EQ(o.position().altitude, 900.0);
}

TEST(WorldObject, PlacedObjects) {
    CWorldObject o;
    EXPECT_FALSE(o.isPlacedObject());
    o.setGestalt(gestalt::notSaved);
    EXPECT_TRUE(o.isPlacedObject());
}

}  // namespace

namespace {

// A globe that keeps what it is given to draw.
class RecordingGlobe : public CGlobe {
public:
    // Counts the calls but keeps only the latest arguments. Nothing is drawn until the test runs
    // the stored callback itself.
    void addDrawEntry(DrawCallback callback, void* object, const SPosition& position, int size) override {
        ++entries;
        lastCallback = callback;
        lastObject = object;
        lastAltitude = position.altitude;
        lastSize = size;
    }
    int entries = 0;
    DrawCallback lastCallback = nullptr;
    void* lastObject = nullptr;
    double lastAltitude = 0.0;
    int lastSize = 0;
};

// Counts drawDetail calls, to show that the globe's callback reaches the override.
class Drawn : public CWorldObject {
public:
    void drawDetail() override { ++draws; }
    int draws = 0;
};

TEST(WorldObject, VisibleObjectsGoToTheGlobesDrawLists) {
    RecordingGlobe recording;
    CGlobe* previous = globe;
    globe = &recording;
    Drawn o;
    o.submitForDrawing();  // not visible
    EXPECT_EQ(recording.entries, 0);
    o.setGestalt(gestalt::visible);
    SPosition p;
    p.altitude = 42.0;
    o.setPosition(p);
    o.submitForDrawing();
    // The global is put back before the ASSERT, which leaves the function on failure and would
    // otherwise keep globe pointing at a destroyed local.
    globe = previous;
    ASSERT_EQ(recording.entries, 1);
    EXPECT_EQ(recording.lastObject, static_cast<void*>(&o));
    EXPECT_EQ(recording.lastAltitude, 42.0);
    EXPECT_EQ(recording.lastSize, 1);
    // The untyped pointer has to lead back to the same object for the count to rise.
    recording.lastCallback(recording.lastObject);  // the globe draws the place
    EXPECT_EQ(o.draws, 1);
}

}  // namespace
