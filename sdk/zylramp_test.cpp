// The sample plug-in as the program loads it, driven through a host table of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/math/position.h"
#include "sdk/include/zylsdk.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/testing/sample_plugin.h"
#include "support/tag.h"

namespace {

// The stubs tell the user and the trainer apart by these serials alone, so the two must differ.
// The position and orientation getters answer for 11 and the setters record for 42; a setter call
// about another object leaves the recorded values as they were.
constexpr std::int32_t kUserSerial = 11;
constexpr std::int32_t kTrainerSerial = 42;

// What the sample asked of its host.
struct RampHost {
    // Static because the host table holds plain function pointers, which carry no instance. The
    // state therefore outlives each test, and SetUp has to clear whatever a test counts or
    // compares against empty.
    static inline bool hasUser = false;
    static inline SDLLPosition user{};
    static inline SDLLVector userAngles{};
    static inline std::string loaded;
    static inline int loads = 0;
    static inline SDLLObject trainer{};
    static inline SDLLPosition parked{};
    static inline SDLLVector parkedAngles{};
    static inline std::string tail;
    static inline bool secondTailNull = false;
    // the crate
    static inline int crates = 0;
    static inline SDLLPosition crateAt{};
    static inline SDLLVector crateAngles{};
    static inline std::string crateModel;
    static inline bool crateNightNull = false;
    // speech
    static inline int speechReady = 0;
    static inline std::vector<std::string> spoken;
    // the card's values and the card itself
    static inline double com1MHz = 0.0;
    // None of the values the card test expects is -1, so a radio call that was not made fails its
    // checks.
    static inline std::int32_t askedKind = -1, askedUnit = -1, askedWhich = -1, askedSerial = -1;
    static inline float magneticHeading = 0.0f;
    static inline float damage = 0.0f;
    static inline SDLLObject keyOwner{};
    // Set by openWindow and reported by isWindowOpen. Hiding does not clear it, so a hidden card
    // still counts as open; the card test clears it by hand to stand for a closed one.
    static inline bool cardExists = false;
    static inline std::vector<std::string> cardCalls;
    static inline std::vector<std::string> drawn;

    // The reference is cleared before the user is looked for, so without one the caller gets 0 and
    // an empty reference rather than leftovers.
    static std::int32_t getUserObject(SDLLObjectRef* out) {
        *out = SDLLObjectRef{};
        if (!hasUser) return 0;
        *out = SDLLObjectRef{kUserSerial, ZYL_TAG('w', 'o', 'b', 'j'), ZYL_TAG('c', 'o', 'm', 'p')};
        return 1;
    }
    // Hands out the address of the one static trainer, so a second load would give the same object
    // again; the count in loads is what reveals it.
    static SDLLObject* loadWorldObject(const char* name, void*) {
        loaded = name;
        ++loads;
        trainer = SDLLObject{};
        trainer.object = kTrainerSerial;
        return &trainer;
    }
    // Any other serial gets a zero position, so a plug-in asking about the wrong object would park
    // far from the user and fail the distance check.
    static SDLLPosition getPosition(const SDLLObjectRef* ref) {
        return ref->objectPtr == kUserSerial ? user : SDLLPosition{};
    }
    static SDLLVector getOrientation(const SDLLObjectRef* ref) {
        return ref->objectPtr == kUserSerial ? userAngles : SDLLVector{};
    }
    static std::int32_t setPosition(const SDLLObjectRef* ref, const SDLLPosition* position) {
        if (ref->objectPtr == kTrainerSerial) parked = *position;
        return 1;
    }
    static std::int32_t setOrientation(const SDLLObjectRef* ref, const SDLLVector* angles) {
        if (ref->objectPtr == kTrainerSerial) parkedAngles = *angles;
        return 1;
    }
    // A null first string leaves tail alone, since a std::string must not be assigned from null.
    // The second string is noted as null or not, whatever object the call names.
    static std::int32_t setTail(const SDLLObjectRef* ref, const char* first, const char* second) {
        if (ref->objectPtr == kTrainerSerial && first) tail = first;
        secondTailNull = second == nullptr;
        return 1;
    }
    // Null angles and a null day model are recorded as zeros and an empty string, so a wrong call
    // ends in a failed comparison and not in a crash.
    static void addSceneryObject(const SDLLPosition* at, const SDLLVector* angles, const char* day, const char* night,
                                 std::int32_t) {
        ++crates;
        crateAt = *at;
        crateAngles = angles ? *angles : SDLLVector{};
        crateModel = day ? day : "";
        crateNightNull = night == nullptr;
    }
    static std::int32_t speechAvailable() { return speechReady; }
    static std::int32_t speak(const char* text) {
        spoken.emplace_back(text);
        return 1;
    }
    // Gives the same frequency whatever is asked and records the question, so the test has to
    // check the arguments as well as the drawn text.
    static double radioFrequency(const SDLLObjectRef* ref, std::int32_t kind, std::int32_t unit, std::int32_t which) {
        askedSerial = static_cast<std::int32_t>(ref->objectPtr);
        askedKind = kind, askedUnit = unit, askedWhich = which;
        return com1MHz;
    }
    // Another object reads -1, which could not come out as the expected HDG 095.
    static std::int32_t heading(const SDLLObjectRef* ref, float* out) {
        *out = ref->objectPtr == kUserSerial ? magneticHeading : -1.0f;
        return 1;
    }
    static float allDamage() { return damage; }
    static SDLLObject* createScriptObject(void*, void*) { return &keyOwner; }
    static void* defineKey(std::int32_t, const char*, std::int32_t, std::int32_t) { return nullptr; }
    static std::int32_t bindKey(std::int32_t, SDLLObject*) { return 1; }
    static std::int32_t isWindowOpen(std::int32_t) { return cardExists ? 1 : 0; }
    static void openWindow(std::int32_t, const char* name, SDLLObject*) {
        cardCalls.push_back(std::string("open ") + name);
        cardExists = true;
    }
    static void showWindow(std::int32_t) { cardCalls.emplace_back("show"); }
    static void hideWindow(std::int32_t) { cardCalls.emplace_back("hide"); }
    // Points the font at itself to leave a non-null pointer without a real font; drawText here
    // ignores the font.
    static std::int32_t loadFont(SFont* font) {
        font->font = font;
        return 1;
    }
    static void drawText(SSurface*, SFont*, std::int32_t, std::int32_t, std::int32_t, const char* text) {
        drawn.emplace_back(text);
    }
};

// Gives each test a new plug-in over a table with the entries for parking, the crate and speech;
// the others start null. Some tests change entries after start, so they hold only while the
// plug-in goes by the table's present contents.
class ZylrampSample : public ::testing::Test {
protected:
    // The host's state is reset before start, so the new plug-in meets no traces of the last one.
    // Fields not reset here, such as parked or com1MHz, keep their old values: a test has to set
    // them, or have the plug-in set them, before it reads them.
    void SetUp() override {
        RampHost::hasUser = false;
        RampHost::loaded.clear();
        RampHost::loads = 0;
        RampHost::tail.clear();
        RampHost::crates = 0;
        RampHost::crateModel.clear();
        RampHost::speechReady = 0;
        RampHost::spoken.clear();
        RampHost::cardExists = false;
        RampHost::cardCalls.clear();
        RampHost::drawn.clear();
        // The cast hides the signature from the compiler, so a stub that differs from what the
        // plug-in calls would still build, and the call would be undefined. Keep each stub's
        // parameters and result in step with the SDK.
        table_[kHostGetUserObject] = reinterpret_cast<ZylHostEntry>(&RampHost::getUserObject);
        table_[kHostLoadWorldObject] = reinterpret_cast<ZylHostEntry>(&RampHost::loadWorldObject);
        table_[kHostGetObjectPosition] = reinterpret_cast<ZylHostEntry>(&RampHost::getPosition);
        table_[kHostGetObjectOrientation] = reinterpret_cast<ZylHostEntry>(&RampHost::getOrientation);
        table_[kHostSetObjectPosition] = reinterpret_cast<ZylHostEntry>(&RampHost::setPosition);
        table_[kHostSetObjectOrientation] = reinterpret_cast<ZylHostEntry>(&RampHost::setOrientation);
        table_[kHostSetObjectTailNumber] = reinterpret_cast<ZylHostEntry>(&RampHost::setTail);
        table_[kHostAddSceneryObject] = reinterpret_cast<ZylHostEntry>(&RampHost::addSceneryObject);
        table_[kHostTextToSpeechAvailable] = reinterpret_cast<ZylHostEntry>(&RampHost::speechAvailable);
        table_[kHostTextToSpeech] = reinterpret_cast<ZylHostEntry>(&RampHost::speak);
        sample_ = std::make_unique<SamplePlugin>();
        ASSERT_TRUE(sample_->start(table_));
        EXPECT_EQ(sample_->registrations, nullptr);
        // Fatal because idle() calls through this pointer without testing it.
        ASSERT_NE(sample_->callbacks.DLLIdle, nullptr);
    }
    void TearDown() override { sample_.reset(); }
    void idle(float seconds = 0.02f) { sample_->callbacks.DLLIdle(seconds); }
    // One idle with a user present is enough to have the trainer parked. Positions are in
    // arc-seconds, so 47.5 degrees is stored as 171000.
    void parkBesideAUser() {
        RampHost::hasUser = true;
        RampHost::user = SDLLPosition{47.5 * 3600.0, -122.3 * 3600.0, 420.0};
        RampHost::userAngles = SDLLVector{0.0, 0.7, 0.0};
        idle();
    }

    // Declared before sample_, so it is destroyed after the plug-in that was started with its
    // address.
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
    std::unique_ptr<SamplePlugin> sample_;
};

// Each case needs a plug-in that has not parked yet, so the loop calls TearDown and SetUp itself;
// the first round replaces the plug-in the framework has just set up.
TEST_F(ZylrampSample, ParksOneTrainer250FeetLeftOfTheUserWithItsHeadingAndTail) {
    struct Case {
        double latitude;  // arc-seconds
        double heading;   // radians
    };
    // Both hemispheres and headings of either sign. A degree of longitude shrinks with latitude:
    // at 47.5 degrees the cosine is about 0.676, so with heading 0 a 250 ft offset due west that
    // left it out would come to only 169 ft.
    const Case cases[] = {{47.5 * 3600.0, 0.0}, {47.5 * 3600.0, 1.2}, {-33.9 * 3600.0, 3.0}, {10.0 * 3600.0, -2.0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        idle();
        EXPECT_EQ(RampHost::loads, 0) << "no user object yet";

        RampHost::hasUser = true;
        RampHost::user = SDLLPosition{c.latitude, -122.3 * 3600.0, 420.0};
        // The first angle is not zero, so the check on parkedAngles.x shows that more than the
        // heading is carried over.
        RampHost::userAngles = SDLLVector{0.01, c.heading, -0.02};
        idle();
        // A plug-in that forgot its trainer would load another here and bring loads to 2.
        idle();
        EXPECT_EQ(RampHost::loads, 1) << "one trainer, on the first idle with a user";
        EXPECT_EQ(RampHost::loaded, "world\\zylhawk.nfo");
        EXPECT_EQ(RampHost::tail, "N462ZH");
        EXPECT_TRUE(RampHost::secondTailNull);
        EXPECT_EQ(RampHost::parkedAngles.y, c.heading);
        EXPECT_EQ(RampHost::parkedAngles.x, 0.01);

        const SPosition user = makePosition(RampHost::user.latitude, RampHost::user.longitude, 420.0);
        const SPosition parked =
            makePosition(RampHost::parked.latitude, RampHost::parked.longitude, RampHost::parked.altitude);
        EXPECT_NEAR(greatCircleDistance(user, parked), 250.0, 2.0) << c.heading;
        EXPECT_EQ(RampHost::parked.altitude, 420.0);
        // a quarter turn left of the nose
        const double left = std::remainder(user.courseTo(parked) - (c.heading - M_PI / 2.0), 2.0 * M_PI);
        // The remainder folds the difference into plus or minus half a turn, so courses a full
        // turn apart agree. With heading -2.0 the wanted course is -3.571; a course given as 2.712
        // differs by 6.283 and folds to about 0.
        EXPECT_NEAR(left, 0.0, 0.01) << c.heading;

        // one crate 30 ft straight ahead of the trainer, turned as it is
        EXPECT_EQ(RampHost::crates, 1);
        EXPECT_EQ(RampHost::crateModel, "models\\cargo.smf");
        EXPECT_TRUE(RampHost::crateNightNull);
        EXPECT_EQ(RampHost::crateAngles.y, c.heading);
        // Both points take altitude 0, since the crate's height has its own check below.
        const SPosition crate = makePosition(RampHost::crateAt.latitude, RampHost::crateAt.longitude, 0.0);
        const SPosition trainer = makePosition(RampHost::parked.latitude, RampHost::parked.longitude, 0.0);
        EXPECT_NEAR(greatCircleDistance(trainer, crate), 30.0, 0.5) << c.heading;
        EXPECT_NEAR(std::remainder(trainer.courseTo(crate) - c.heading, 2.0 * M_PI), 0.0, 0.01) << c.heading;
        EXPECT_EQ(RampHost::crateAt.altitude, 420.0);
    }
}

// The expected sentence is the tail number N462ZH read out sign by sign: November, four, six, two,
// Zulu, Hotel.
TEST_F(ZylrampSample, SaysTheTrainerIsParkedOnlyWhenTheHostCanSpeak) {
    for (const int ready : {0, 1}) {
        TearDown();
        SetUp();
        // Must come after SetUp, which sets it back to 0.
        RampHost::speechReady = ready;
        parkBesideAUser();
        // A second idle after parking shows that the sentence is not said again.
        idle();
        const std::vector<std::string> expected =
            ready ? std::vector<std::string>{"November four six two Zulu Hotel is parked"} : std::vector<std::string>{};
        EXPECT_EQ(RampHost::spoken, expected) << ready;
    }
}

// The card's lines come from the user's COM1, magnetic heading and the overall damage; its key
// opens the card once, then hides and shows it, and opens it again once it was closed.
TEST_F(ZylrampSample, TheCardShowsCom1HeadingAndDamageAndItsKeyHidesAndShowsIt) {
    // The other tests leave these entries null, so they also show that parking works on a host
    // without radio, window or key functions.
    table_[kHostGetRadioFrequency] = reinterpret_cast<ZylHostEntry>(&RampHost::radioFrequency);
    table_[kHostGetObjectMagneticHeading] = reinterpret_cast<ZylHostEntry>(&RampHost::heading);
    table_[kHostReportAllDamage] = reinterpret_cast<ZylHostEntry>(&RampHost::allDamage);
    table_[kHostCreateScriptObject] = reinterpret_cast<ZylHostEntry>(&RampHost::createScriptObject);
    table_[kHostDefineKey] = reinterpret_cast<ZylHostEntry>(&RampHost::defineKey);
    table_[kHostBindObjectKey] = reinterpret_cast<ZylHostEntry>(&RampHost::bindKey);
    table_[kHostIsWindowOpen] = reinterpret_cast<ZylHostEntry>(&RampHost::isWindowOpen);
    table_[kHostOpenWindow] = reinterpret_cast<ZylHostEntry>(&RampHost::openWindow);
    table_[kHostShowWindow] = reinterpret_cast<ZylHostEntry>(&RampHost::showWindow);
    table_[kHostHideWindow] = reinterpret_cast<ZylHostEntry>(&RampHost::hideWindow);
    table_[kHostLoadFont] = reinterpret_cast<ZylHostEntry>(&RampHost::loadFont);
    table_[kHostDrawText] = reinterpret_cast<ZylHostEntry>(&RampHost::drawText);
    RampHost::com1MHz = 122.8;
    RampHost::magneticHeading = 95.0f;
    RampHost::damage = 0.25f;
    parkBesideAUser();
    // The radio must have been asked by the end of this idle, because the checks on the question
    // come before anything is drawn.
    idle(1.0f);
    EXPECT_EQ(RampHost::askedSerial, kUserSerial);
    EXPECT_EQ(RampHost::askedKind, 1) << "COM";
    EXPECT_EQ(RampHost::askedUnit, 1);
    EXPECT_EQ(RampHost::askedWhich, 0) << "the active frequency";

    // One value for each of 240 by 126 pixels, 30240 in all. The surface keeps a bare pointer to
    // them, so the vector has to outlive the draw call.
    std::vector<std::uint32_t> pixels(240 * 126);
    SSurface surface{pixels.data(), 240, 126, 240, 0, 0};
    SDLLObject view{};
    // The view is blank but for this tag.
    view.classTag = ZYL_TAG('z', 'r', 'm', 'p');
    sample_->callbacks.DLLDrawObject(&view, &surface);
    // The formats are fixed by example: 122.8 gets three decimals, 95 is padded to three digits
    // and 0.25 keeps two decimals. The lines may be drawn in any order.
    for (const char* line : {"COM1 122.800", "HDG 095", "DAMAGE 0.25"})
        EXPECT_NE(std::find(RampHost::drawn.begin(), RampHost::drawn.end(), line), RampHost::drawn.end()) << line;

    // Passes the object that createScriptObject handed out, as the host would for a key bound to
    // it.
    const auto press = [&] { sample_->callbacks.DLLKeyCallback(0, 0, &RampHost::keyOwner); };
    // The first press finds no card and opens it, the second hides it and the third shows it. The
    // stub reports a hidden card as open, so the plug-in has to know by itself which of the two is
    // due.
    press();
    press();
    press();
    RampHost::cardExists = false;  // closed by its close box
    press();
    const std::vector<std::string> calls{"open zylramp.win", "hide", "show", "open zylramp.win"};
    EXPECT_EQ(RampHost::cardCalls, calls);
}

// One missing entry holds back the whole job: the loading entry is still there, yet no trainer may
// be loaded that could not get its tail number.
TEST_F(ZylrampSample, AHostWithoutTheEntriesIsLeftAlone) {
    // Taken away after start, so the plug-in has to notice it at idle time.
    table_[kHostSetObjectTailNumber] = nullptr;
    RampHost::hasUser = true;
    idle();
    EXPECT_EQ(RampHost::loads, 0);
    EXPECT_STREQ(sample_->info.name, "Zylvane ramp sample");
}

}  // namespace
