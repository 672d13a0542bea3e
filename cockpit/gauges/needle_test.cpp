/*
 * Checks needles read from short text descriptions: how an angle picks a frame, where that frame
 * lands in a drawn buffer, which art and edge files a base name brings in, who owns a copy, and
 * how the manager finds and deletes needles. A test that needs pictures writes its frame files
 * before it reads the needle, because the frame count and pictures are expected as soon as reading
 * ends. The last two tests swap the global manager pointers and put the previous ones back.
 */
#include "cockpit/gauges/needle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "core/base/testing/streamtext.h"
#include "engine/testing/draw_state.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "core/sim/situationworld.h"
#include "support/testing/scoped_seam.h"

namespace {

// Adds the begin and end tags, so a body holds just the tags under test. The needle belongs to the
// manager in 'art'; callers use the pointer without deleting it.
CNeedle* needleFromText(ScopedGaugeArt& art, const char* id, const std::string& body) {
    CNeedle* needle = art.needles.createNeedle(makeTag(id));
    readFromText(*needle, "<bgno>\n" + body + "<endo>\n");
    return needle;
}

// StringList positions run from 1 to count() inclusive, unlike the vector they are copied to.
std::vector<std::string> listed(const StringList& list) {
    std::vector<std::string> out;
    for (std::uint32_t i = 1; i <= list.count(); ++i) out.emplace_back(list.at(i)->text());
    return out;
}

TEST(Needle, AnAngleIsTruncatedWrappedByWholeDegreesAndThenGivenItsFrame) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("dial", 36, 4);
    CNeedle* needle = needleFromText(art, "dial", "<base>\ndial\n");
    ASSERT_EQ(needle->frameCount, 36.0);
    // With 36 frames over 360 degrees a frame covers 10 degrees: 45.9 is cut to 45, and 45 * 36 /
    // 360 = 4.5 gives frame 4. Truncation goes toward zero, so -0.5 becomes 0 and still gets frame
    // 0, while -1.0 stays negative and gets none.
    const struct {
        double angle;
        int frame;  // -1: nothing drawn
    } cases[] = {
        {45.9, 4}, {725.0, 0}, {359.99, 35}, {0.0, 0},   {9.99, 0},
        {10.0, 1}, {360.0, 0}, {-0.5, 0},    {-1.0, -1}, {1e12, -1},  // past any whole number of degrees
    };
    for (const auto& c : cases) EXPECT_EQ(needle->frameForAngle(c.angle), c.frame) << c.angle;

    // A smaller range wraps by its own size; angles below 'mind' draw nothing.
    CNeedle* half = needleFromText(art, "half", "<base>\ndial\n<maxd>\n180\n<mind>\n20\n");
    EXPECT_EQ(half->frameForAngle(190.0), -1);  // 10 after wrapping, below 20
    EXPECT_EQ(half->frameForAngle(200.0), 4);   // 20 of 180 over 36 frames
    // Cut to 179, which is below 180 and so does not wrap; 179 * 36 / 180 = 35.8 gives the last
    // frame.
    EXPECT_EQ(half->frameForAngle(179.9), 35);

    // Angles a negative 'mind' lets through have no frame.
    CNeedle* below = needleFromText(art, "neg_", "<base>\ndial\n<mind>\n-90\n");
    EXPECT_EQ(below->frameForAngle(-45.0), -1);
    EXPECT_EQ(below->frameForAngle(45.0), 4);
}

TEST(Needle, ARangeBelowOneDegreeIsReadAsOneAndDrawsWithoutDividingByZero) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("tiny", 4, 4);
    // 0.5 is listed beside 0 because wrapping works in whole degrees: a positive range under one
    // degree would also truncate to a divisor of zero.
    for (const char* range : {"0", "0.5", "-90"}) {
        CNeedle* needle = needleFromText(art, "tiny", std::string("<base>\ntiny\n<maxd>\n") + range + "\n");
        EXPECT_EQ(needle->maxAngle, 1.0) << range;
        EXPECT_EQ(needle->frameForAngle(7.0), 0) << range;  // 7 wraps to 0
    }
}

TEST(Needle, DrawsTheFrameWithItsPivotAtThePointAndDefaultsToTheFrameCentre) {
    ScopedGaugeArt art;
    ScopedDrawState state;
    MappedFrame frame(100, 100, 8);
    setClipWindow(0, 0, 99, 99);
    ScopedGaugeArt::writeNeedleFrames("big", 36, 40);
    CNeedle* needle = needleFromText(art, "big_", "<base>\nbig\n");
    // The description gives neither size nor pivot, so both come from the 40-pixel frames: the
    // pivot is 40 / 2 = 20.
    EXPECT_EQ(needle->sizeX, 40);
    EXPECT_EQ(needle->offX, 20);
    EXPECT_EQ(needle->offY, 20);
    needle->draw(50, 50, 45.9);
    const auto lit = frame.lit();
    ASSERT_FALSE(lit.empty());
    // The pivot lands on (50, 50), so the frame starts at 50 - 20 = 30 and its last pixel is 30 +
    // 40 - 1 = 69.
    EXPECT_EQ(lit.front(), std::make_pair(30, 30));
    EXPECT_EQ(lit.back(), std::make_pair(69, 69));
    // The test art fills a frame with its number plus one, so that even frame 0 stands out from a
    // buffer of zeros.
    EXPECT_EQ(frame.pixel(50, 50), 5u);  // frame 4

    // A pivot given in the description moves the frame.
    CNeedle* offset = needleFromText(art, "off_", "<base>\nbig\n<offx>\n0\n<offy>\n10\n");
    // Without clearing, the square drawn before would still supply the first lit pixel at (30,
    // 30).
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    offset->draw(50, 50, 0.0);
    // Pivot (0, 10) puts the frame's left edge at 50 - 0 and its top at 50 - 10 = 40.
    EXPECT_EQ(frame.lit().front(), std::make_pair(50, 40));
}

TEST(Needle, ABaseWithAnExtensionLoadsTheFrameSetAndEdgesOfTheSameName) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("arrow", 3, 4);
    ScopedGaugeArt::writeEdgeFile("arrow.aai", 3, 3);
    CNeedle* needle = needleFromText(art, "arro", "<base>\narrow.pbm\n");
    EXPECT_STREQ(needle->baseName.text(), "arrow");
    ASSERT_NE(needle->pictures, nullptr);
    EXPECT_EQ(needle->pictures->count, 3);
    ASSERT_NE(needle->edgeLists, nullptr);
    // Edge lists are indexed from 0 like the frames, so index 2 belongs to the last of the three.
    EXPECT_EQ(needle->edgeLists[2].count, 1);

    // An edge file for another frame count is no edge file.
    ScopedGaugeArt::writeNeedleFrames("plain", 3, 4);
    // Two edge lists against three pictures: the counts must agree, or the needle goes without
    // edges.
    ScopedGaugeArt::writeEdgeFile("plain.aai", 2, 2);
    EXPECT_EQ(needleFromText(art, "plai", "<base>\nplain\n")->edgeLists, nullptr);
}

TEST(Needle, ANeedleFileDescribesTheNeedleAndAFileNamingItselfEnds) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("filed", 12, 6);
    std::filesystem::create_directories("data");
    std::ofstream("data/filed.ndl") << "<bgno>\n<base>\nfiled\n<maxd>\n120\n<endo>\n";
    std::ofstream("data/loop.ndl") << "<bgno>\n<file>\nloop.ndl\n<sizx>\n3\n<endo>\n";

    CNeedle* needle = needleFromText(art, "file", "<file>\nfiled.ndl\n<mind>\n5\n");
    EXPECT_EQ(needle->maxAngle, 120.0);
    // Tags from the file and tags that follow it in the outer description add up: 120 and the base
    // name come from the file, 5 from the text after it.
    EXPECT_EQ(needle->minAngle, 5.0);
    EXPECT_EQ(needle->frameCount, 12.0);
    EXPECT_STREQ(needle->fileName.text(), "filed.ndl");

    CNeedle* looping = needleFromText(art, "loop", "<file>\nloop.ndl\n");
    // The size stands after the entry that names the file itself, so it arrives only if the
    // nesting stops and the rest of the file is still read.
    EXPECT_EQ(looping->sizeX, 3);
    // A file that does not open leaves the other tags.
    CNeedle* missing = needleFromText(art, "miss", "<file>\nnone.ndl\n<maxd>\n90\n");
    EXPECT_EQ(missing->maxAngle, 90.0);
}

TEST(Needle, OnlyAnUnsharedNeedleIsCopiedAndTheCopyFindsThePicturesAgain) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("copy", 8, 4);
    CNeedle* shared = needleFromText(art, "shar", "<base>\ncopy\n<shar>\n");
    // A shared needle hands back itself, so a caller has to compare the pointers before it takes
    // ownership of the result.
    EXPECT_EQ(shared->makeUnique(), shared);

    // The size 3 by 2 differs from the 4-pixel art on purpose: a copy that took its size from the
    // pictures again would show 4.
    CNeedle* own = needleFromText(art, "own_", "<base>\ncopy\n<maxd>\n90\n<sizx>\n3\n<sizy>\n2\n");
    std::unique_ptr<CNeedle> copy(own->makeUnique());
    ASSERT_NE(copy.get(), own);
    EXPECT_STREQ(copy->getId().text, "own_");
    EXPECT_EQ(copy->maxAngle, 90.0);
    EXPECT_EQ(copy->sizeX, 3);
    EXPECT_EQ(copy->pictures, own->pictures);    // the manager's one set
    EXPECT_EQ(art.needles.needles.count(), 2u);  // the copy is the caller's
}

TEST(Needle, ListsItsFilesAsSharedOrOwnArt) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("list", 2, 2);
    ScopedGaugeArt::writeEdgeFile("list.aai", 2, 2);
    std::filesystem::create_directories("data");
    std::ofstream("data/list.ndl") << "<bgno>\n<endo>\n";
    // The files go to one list or the other depending on 'shar', and a needle with neither base
    // nor file adds to neither. The shared list carries no edge file. The vectors are compared
    // whole, so the order of the names counts too.
    const struct {
        const char* body;
        std::vector<std::string> own, shared;
    } cases[] = {
        {"<base>\nlist\n<file>\nlist.ndl\n", {"art\\list.PBG", "art\\list.ACT", "art\\list.AAI", "data\\list.ndl"}, {}},
        {"<base>\nlist\n<shar>\n<file>\nlist.ndl\n", {}, {"art\\list.PBG", "art\\list.ACT", "data\\list.ndl"}},
        {"<maxd>\n90\n", {}, {}},
    };
    for (const auto& c : cases) {
        CNeedle* needle = needleFromText(art, "list", c.body);
        StringList own, shared;
        needle->findArtFiles(own);
        needle->findSharedFiles(shared);
        EXPECT_EQ(listed(own), c.own) << c.body;
        EXPECT_EQ(listed(shared), c.shared) << c.body;
    }
}

TEST(NeedleManager, FindsANeedleByItsFourCharactersAndTakesTheGlobalWithIt) {
    CNeedleManager* previous = needleManager;
    {
        CNeedleManager manager;
        needleManager = &manager;
        CNeedle* first = manager.createNeedle(makeTag("nd01"));
        // A second needle with the same id is allowed; the search returns the one made first.
        manager.createNeedle(makeTag("nd01"));
        EXPECT_EQ(manager.findNeedle(makeTag("nd01")), first);
        // The four characters are compared with their case.
        EXPECT_EQ(manager.findNeedle(makeTag("ND01")), nullptr);
        EXPECT_EQ(manager.findNeedle(makeTag("nd02")), nullptr);
    }
    // The manager's destructor clears the global that pointed to it, so nothing is left pointing
    // at the dead local.
    EXPECT_EQ(needleManager, nullptr);
    needleManager = previous;
}

// The hooks record whether the pictures were there when the needles were made.
bool picturesBeforeNeedles = false;
// Looks before making, so the flag tells the state at the moment the hook is called.
bool makeNeedlesAndLook() {
    picturesBeforeNeedles = packedBitmapManager != nullptr;
    return makeNeedleManager();
}

TEST(NeedleManager, TheSituationMakesTheNeedlesBeforeThePicturesAndDeletesThem) {
    CNeedleManager* previous = needleManager;
    CPackedBitmapManager* previousPictures = packedBitmapManager;
    // Both globals start empty; a picture manager left from elsewhere would make the hook report
    // pictures that this world did not create.
    needleManager = nullptr;
    packedBitmapManager = nullptr;
    struct NeedleWorld : CSituationWorld {
        bool makeNeedleStore() override { return makeNeedlesAndLook(); }
        void releaseNeedleStore() override { deleteNeedleManager(); }
    } needles;
    {
        // Declared before the cockpit world and so destroyed after it: the world's teardown still
        // reaches the release hook of 'needles'.
        const ScopedSeam<CSituationWorld> seam(setSituationWorld, &needles);
        ScopedCockpitWorld world;
        EXPECT_NE(needleManager, nullptr);
        EXPECT_FALSE(picturesBeforeNeedles);
    }
    EXPECT_EQ(needleManager, nullptr);
    needleManager = previous;
    packedBitmapManager = previousPictures;
}

}  // namespace
