/*
 * Checks the keyed parts against a recording keyframe manager that stands in for the models: it
 * logs the keys handed to it and plays the latest state back by name. Typically parts are built
 * from lines or tagged text, bound to the recorder and keyed, and the recorder's log is then
 * compared with the expected values. Some tests write into the recorder's state table directly, to
 * tell the model's key from the one a part has stored.
 */
#include "core/models/keyedparts.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/models/modelmanager.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/scoped_value.h"

namespace {

// A keyframe manager whose 'comp' model is a table of part states: what the parts hand on
// is recorded, and read back as a model would.
class KeyedRecordingKeyframes : public CKeyframeModelManager {
public:
    struct Key {
        std::string name;
        float visibility, key;
    };
    // The log keeps the calls in order, while the table keeps the latest state per name, which
    // getPartState answers from.
    void setPartKey(const char* name, float visibility, float key) override {
        keys.push_back({name, visibility, key});
        states[name] = {name, visibility, key};
    }
    void getPartState(const char* name, float& visibility, float& key, std::uint32_t code) const override {
        // For another model code or an unknown name the arguments stay as passed, and currentKey
        // then falls back to the part's stored key.
        if (code != makeTag("comp")) return;
        auto found = states.find(name);
        if (found == states.end()) return;
        visibility = found->second.visibility;
        key = found->second.key;
    }
    // Zero answers both for the first part and for another model code, and -1 for a missing name;
    // checkName accepts only results above zero.
    int findPartIndex(const char* name, std::uint32_t code) const override {
        if (code != makeTag("comp")) return 0;
        for (std::size_t i = 0; i < modelParts.size(); ++i)
            if (modelParts[i] == name) return static_cast<int>(i);
        return -1;
    }
    void setPartFrame(const char* name, int frame) override { frames.emplace_back(name, frame); }

    std::vector<Key> keys;
    std::map<std::string, Key> states;
    std::vector<std::string> modelParts;
    std::vector<std::pair<std::string, int>> frames;
};

// The lines go through the part-line reader in turn, so parts are numbered in line order, leaving
// out lines without words.
std::unique_ptr<CKeyedPartManager> keyedPartsFromLines(const std::vector<std::string>& lines) {
    auto parts = std::make_unique<CKeyedPartManager>();
    for (const std::string& line : lines) parts->readPartList(StringSB(line.c_str()));
    return parts;
}

void readKeyedManager(CKeyedPartManager& parts, const std::string& text) {
    std::string body = text;
    CMemoryStream in(body.data(), static_cast<std::uint32_t>(body.size()), "none", 0, CStream::kTextMode);
    parts.readFrom(in, 1);
}

// What each hide mode hands the model for a key, and what it keeps as the part's visibility.
TEST(KeyedParts, HideModesChooseTheVisibilityHandedOn) {
    struct Case {
        const char* line;
        float key;
        // The first is what the model receives, the second what the part stores afterwards; in the
        // cases below they differ only for Ostrel.
        float handed, kept;
    };
    // Zero and One hide only on the exact end value, so 0.0001 and 0.9999 still show the part.
    // Never replaces the 0.3 of its line with 1, and Ostrel hands on 0 for 0.5 but 1 for 1.5.
    const Case cases[] = {
        {"Gear Zero", 0.0f, 0.0f, 0.0f},       {"Gear Zero", 0.0001f, 1.0f, 1.0f},
        {"Gear One", 1.0f, 0.0f, 0.0f},        {"Gear One", 0.9999f, 1.0f, 1.0f},
        {"Gear Never 0.3", 0.0f, 1.0f, 1.0f},  {"Gear Always 1", 0.5f, 0.0f, 0.0f},
        {"Gear Custom 0.3", 0.5f, 0.3f, 0.3f}, {"Gear Ostrel 0.5", 0.5f, 0.0f, 0.5f},
        {"Gear Ostrel 0.5", 0.0f, 0.0f, 0.5f}, {"Gear Ostrel 1", 0.7f, 1.0f, 1.0f},
        {"Gear,Ostrel,1.5", 0.7f, 1.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.key));
        // Recorder and parts are made anew for each case, because a mode can overwrite the
        // visibility read from the line.
        KeyedRecordingKeyframes models;
        auto parts = keyedPartsFromLines({c.line});
        parts->setModelManager(&models);
        parts->setKeyValue(c.key);
        ASSERT_EQ(models.keys.size(), 1u);
        EXPECT_EQ(models.keys[0].name, "Gear");
        EXPECT_FLOAT_EQ(models.keys[0].visibility, c.handed);
        EXPECT_FLOAT_EQ(models.keys[0].key, c.key);
        EXPECT_FLOAT_EQ(parts->getPartVisibility(1), c.kept);
    }
}

TEST(KeyedParts, HideModeKeywordsMatchExactly) {
    // Wrong case, an extra letter and the number of a mode are all refused.
    for (const char* keyword : {"never", "NEVER", "Zeros", "0"}) {
        SCOPED_TRACE(keyword);
        CKeyedPartManager parts;
        EXPECT_FATAL(parts.readPartList(StringSB((std::string("Door ") + keyword).c_str())), "Invalid Hide Mode");
    }
    CKeyedPartManager tagged;
    // The hide tag goes through the same lookup, so its lower-case keyword fails too.
    EXPECT_FATAL(readKeyedManager(tagged, "<part>\n<bgno>\n<name>\nDoor\n<hide>\ncustom\n<endo>\n<endo>\n"),
                 "Invalid Hide Mode");
}

TEST(KeyedParts, ANonsenseStoredModeHandsOnTheStoredVisibility) {
    KeyedRecordingKeyframes models;
    auto parts = keyedPartsFromLines({"Lamp Custom 0.25"});
    parts->setModelManager(&models);
    // 3 matches none of the enumerators, so applyKey takes its default branch and leaves the
    // stored 0.25 alone; setHideMode itself checks nothing.
    parts->setHideMode(3);
    parts->setKeyValue(0.0f);
    ASSERT_EQ(models.keys.size(), 1u);
    EXPECT_FLOAT_EQ(models.keys[0].visibility, 0.25f);
    parts->setCustomHideValue(0.75f);
    parts->setKeyValue(1.0f);
    EXPECT_FLOAT_EQ(models.keys.back().visibility, 0.75f);
}

TEST(KeyedParts, InvertedPartsTakeOneLessTheValueAndReadItBack) {
    KeyedRecordingKeyframes models;
    auto parts = keyedPartsFromLines({"FlapLeft", "FlapRight"});
    parts->setInverted(1);
    parts->setModelManager(&models);
    // Both parts get 1 - 0.25 = 0.75, and reading back gives 1 - 0.75 = 0.25.
    parts->setKeyValue(0.25f);
    ASSERT_EQ(models.keys.size(), 2u);
    for (const auto& k : models.keys) EXPECT_FLOAT_EQ(k.key, 0.75f) << k.name;
    EXPECT_FLOAT_EQ(parts->getKeyValue(), 0.25f);
    // The model's key, not the one last applied, is what the manager reads.
    models.states["FlapLeft"].key = 0.6f;
    EXPECT_NEAR(parts->getKeyValue(), 0.4f, 1e-6);
    // 1 - 1.5 is -0.5, which is raised to 0; without inversion the 1.5 comes back unclamped.
    models.states["FlapLeft"].key = 1.5f;
    EXPECT_FLOAT_EQ(parts->getKeyValue(), 0.0f);  // held to 0..1
    parts->setInverted(0);
    EXPECT_FLOAT_EQ(parts->getKeyValue(), 1.5f);
    EXPECT_FLOAT_EQ(CKeyedPartManager().getKeyValue(), 0.0f);
}

TEST(KeyedParts, AdvancingWrapsEachPartsModelKeyWithoutInversion) {
    struct Case {
        // start is the first part's key in the model and expected its result; fromZero is the
        // result of the second part, which starts at 0. For 0.25 - 2.5 = -2.25 the fraction 0.25
        // is taken from 1, giving 0.75.
        float start, delta, expected, fromZero;
    };
    // 1.0 and 0.0 stay; below 0 the fraction is counted back from 1.
    const Case cases[] = {{0.9f, 0.25f, 0.15f, 0.25f}, {0.1f, -0.25f, 0.85f, 0.75f}, {0.5f, 0.5f, 1.0f, 0.5f},
                          {0.5f, -0.5f, 0.0f, 0.5f},   {0.5f, 2.75f, 0.25f, 0.75f},  {0.25f, -2.5f, 0.75f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.delta));
        KeyedRecordingKeyframes models;
        auto parts = keyedPartsFromLines({"Tyre", "Hub"});
        // Inversion is switched on to show that advancing ignores it.
        parts->setInverted(1);
        parts->setModelManager(&models);
        // Written straight into the table: the parts themselves still store 0, so the expected
        // results can come only from the model's key.
        models.states["Tyre"] = {"Tyre", 1.0f, c.start};
        models.states["Hub"] = {"Hub", 1.0f, 0.0f};
        parts->advanceKeyValue(c.delta);
        EXPECT_NEAR(models.states["Tyre"].key, c.expected, 1e-5);
        EXPECT_NEAR(models.states["Hub"].key, c.fromZero, 1e-5) << "each part from its own key";
    }
}

// Without a model the parts keep their keys: the owners read them back before one is bound.
TEST(KeyedParts, WithoutAModelNothingIsHandedOnAndTheKeysAreKept) {
    auto parts = keyedPartsFromLines({"Blade Zero"});
    parts->setKeyValue(0.0f);
    EXPECT_FLOAT_EQ(parts->getPartVisibility(1), 1.0f) << "no model: the hide mode is not applied";
    parts->setKeyValue(0.4f);
    EXPECT_FLOAT_EQ(parts->getKeyValue(), 0.4f);
    // 0.4 + 0.7 = 1.1 wraps to 0.1, working from the stored key alone.
    parts->advanceKeyValue(0.7f);
    EXPECT_NEAR(parts->getKeyValue(), 0.1f, 1e-6);
    // A manager that is no keyframe manager binds none.
    CModelManager plain;
    parts->setModelManager(&plain);
    EXPECT_EQ(parts->getPart(1)->modelManager, nullptr);
    KeyedRecordingKeyframes unnamed;
    CKeyedPartManager tagged;
    // This part has a visibility but no name, so applyKey returns before handing anything on
    // although a model is bound.
    readKeyedManager(tagged, "<part>\n<bgno>\n<visi>\n0.5\n<endo>\n<endo>\n");
    tagged.setModelManager(&unnamed);
    tagged.setKeyValue(1.0f);
    EXPECT_TRUE(unnamed.keys.empty()) << "a part without a name hands nothing on";
}

TEST(KeyedParts, PartLinesKeepTextureInfoOnlyWithTwelveWords) {
    // Only the second line has 12 words: three leading ones and nine numbers. The first has 11 and
    // the last 13, so their numbers after the visibility are dropped; the empty line and the lone
    // comma hold no words.
    auto parts = keyedPartsFromLines({"Prop Never 1 1 2 3 4 5 6 7 8", "Disc,Ostrel,0.5,9,8,7,6,5,4,3,2,1", "", " , ",
                                      "Spinner Never 1 1 2 3 4 5 6 7 8 9 10"});
    ASSERT_EQ(parts->getCount(), 3u) << "lines without words add no part";
    EXPECT_EQ(parts->getPart(1)->textureInfo, nullptr) << "11 words";
    const CKeyedPart* disc = parts->getPart(2);
    ASSERT_NE(disc->textureInfo, nullptr);
    EXPECT_EQ(disc->name, "Disc");
    EXPECT_EQ(disc->hideMode, CKeyedPart::kOstrel);
    EXPECT_FLOAT_EQ(disc->visibility, 0.5f);
    EXPECT_EQ(disc->textureInfo->first, 9);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(disc->textureInfo->rest[i], 8 - i);
    EXPECT_EQ(parts->getPart(3)->textureInfo, nullptr) << "13 words";
    // The copy owns a texture info of its own.
    std::unique_ptr<CKeyedPartManager> copy(parts->clone());
    ASSERT_NE(copy->getPart(2)->textureInfo, nullptr);
    EXPECT_NE(copy->getPart(2)->textureInfo.get(), disc->textureInfo.get());
    EXPECT_EQ(copy->getPart(2)->textureInfo->rest[7], 1);
}

TEST(KeyedParts, PartsComeFromTaggedObjectsAndPartLinesInOrder) {
    CKeyedPartManager parts;
    // The nvrt tag carries no value; its presence alone inverts the manager.
    readKeyedManager(parts, "<part>\n<bgno>\n<name>\nCanopy\n<hide>\nCustom\n<visi>\n0.5\n<endo>\n<nvrt>\n<endo>\n");
    std::string line = "Wiper One\n";
    CMemoryStream in(line.data(), static_cast<std::uint32_t>(line.size()), "none", 0, CStream::kTextMode);
    // Appends to the parts already read from tags instead of replacing them.
    parts.readPartList(in);
    ASSERT_EQ(parts.getCount(), 2u);
    EXPECT_EQ(parts.getPart(1)->name, "Canopy");
    EXPECT_EQ(parts.getPart(1)->hideMode, CKeyedPart::kCustom);
    EXPECT_FLOAT_EQ(parts.getPartVisibility(1), 0.5f);
    EXPECT_EQ(parts.getPart(2)->name, "Wiper");
    EXPECT_EQ(parts.getPart(2)->hideMode, CKeyedPart::kOne);
    EXPECT_TRUE(parts.isInverted());
    EXPECT_EQ(parts.getPart(0), nullptr);
    EXPECT_EQ(parts.getPart(3), nullptr);
    EXPECT_FLOAT_EQ(parts.getPartVisibility(3), 0.0f);
    EXPECT_TRUE(CKeyedPartManager().isEmpty());

    KeyedRecordingKeyframes models;
    parts.setModelManager(&models);
    std::unique_ptr<CKeyedPartManager> copy(parts.clone());
    EXPECT_TRUE(copy->isInverted());
    ASSERT_EQ(copy->getCount(), 2u);
    EXPECT_EQ(copy->getPart(1)->modelManager, &models);
    EXPECT_FLOAT_EQ(copy->getPartVisibility(1), 0.5f);
    // Called on the copy only: the frames reach the recorder because clone carries each part's
    // binding over.
    copy->setFrame(7);
    ASSERT_EQ(models.frames.size(), 2u);
    EXPECT_EQ(models.frames[1], (std::pair<std::string, int>("Wiper", 7)));
}

// The check runs only with bit 1 of the setting; the model's first part (index 0) counts as
// missing, as does every name of a manager without a 'comp' model.
TEST(KeyedParts, NamesAreCheckedOnlyWithTheDebugBit) {
    KeyedRecordingKeyframes models;
    models.modelParts = {"Fuselage", "Rudder"};
    struct Case {
        int setting;
        const char* name;
        bool fatal;
    };
    // The bit of value 2 is set in 2 and 3 but not in 1 or 0, so a missing name passes with the
    // latter two.
    const Case cases[] = {{2, "Rudder", false}, {2, "Nose", true},  {2, "Fuselage", true},
                          {3, "Nose", true},    {1, "Nose", false}, {0, "Nose", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.setting));
        const ScopedValue<int> setting(debugKeyedParts, c.setting);
        auto parts = keyedPartsFromLines({c.name});
        parts->setModelManager(&models);
        if (c.fatal)
            EXPECT_FATAL(parts->resolveParts(), std::string("Invalid Part Name: ") + c.name);
        else
            parts->resolveParts();
    }
    auto unbound = keyedPartsFromLines({"Nose"});
    const ScopedValue<int> on(debugKeyedParts, 2);
    unbound->resolveParts();  // no model manager: nothing to check against
}

}  // namespace
