/*
 * Checks how a model manager reads, selects, shares, copies and writes its entries. Some tests
 * insert TestModel objects by hand and compare pointers; others send description text through
 * readDescription, with a ScopedModelRegistry deciding which class a tag makes, or load the
 * trainer's real file through a fixture. Sharing and release are judged from the process-wide
 * globalModelList(), so a model left behind by one test would upset the counts of a later one. The
 * model world and the fatal handler are replaced only through scoped local objects, so where these
 * are declared decides which calls they affect.
 */
#include "core/models/modelmanager.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/base/stream.h"
#include "core/models/model.h"
#include "core/models/testing/model_testing.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "core/models/modelworld.h"
#include "support/testing/scoped_seam.h"

namespace {

// Reads in binary so that line ends reach the model reader unchanged. A file that can't be opened
// gives an empty string and no error, so a wrong path shows up later as a failed load.
std::string sourceFile(const char* path) {
    std::ifstream in(std::string(ZYL_SOURCE_DIR "/") + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A description of `count` 'modl' entries naming `file` (entry i names file i when `file` is
// a printf format).
std::string modelEntries(int count, const char* file, const char* code = "comp") {
    // With count 2 and file "m%d.acm" the text names m0.acm and m1.acm. A name without a
    // conversion ignores the extra argument, so all entries name the same file. Names are cut at
    // 255 characters.
    std::string text;
    for (int i = 0; i < count; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, file, i);
        text += std::string("<modl>\n") + code + "\n" + name + "\n";
    }
    return text;
}

// Adds the opening and closing tags itself, so body must hold only the blocks between them. A
// fatal report raised while reading passes through to the caller, with the manager keeping what it
// had read.
void readDescription(CModelManager& manager, const std::string& body) {
    std::string text = "<bgno>\n" + body + "<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    manager.readFrom(in, 1);
}

// The registered models of that name, letter case aside.
int modelsNamed(const char* file) {
    // Separate copies of one file count separately here, so 1 means the model is shared, 3 means
    // three copies, and 0 means the last user has released it.
    int count = 0;
    for (std::size_t i = 0; i < globalModelList().count(); ++i)
        if (strcasecmp(globalModelList().at(i)->name(), file) == 0) ++count;
    return count;
}

constexpr std::uint32_t kComp = makeTag("comp");

// The manager the test names is the viewed object's.
class ScopedViewedManager : CModelWorld {
public:
    // viewed_ is declared before seam_, so it is already set when the seam hands this object out
    // as the model world. Swapping the two members would expose an object whose viewed_ is not yet
    // initialised.
    explicit ScopedViewedManager(const CModelManager* manager) : viewed_(manager), seam_(setModelWorld, this) {}
    // Both answers compare addresses, so another manager gets false even when its entries are the
    // same, and so does a clone of the viewed one.
    bool keepsDetail(const CModelManager* m) override { return m == viewed_; }
    bool suppressesExterior(const CModelManager* m) override { return m == viewed_; }

private:
    const CModelManager* viewed_;
    const ScopedSeam<CModelWorld> seam_;
};

// Three detail levels under one code, told apart by pixel size alone. The constructor ends with
// the 40 px model current and no pixel size recorded yet. The pointers are kept for comparison;
// nothing here deletes them.
struct Levels {
    CModelManager manager;
    TestModel* low = new TestModel;
    TestModel* middle = new TestModel;
    TestModel* high = new TestModel;
    Levels() {
        manager.insertEntry("low.bin", low, kComp, 40);
        manager.insertEntry("mid.bin", middle, kComp, 120);
        manager.insertEntry("high.bin", high, kComp, 400);
        manager.selectDefault();
    }
};

// 390 is nearest to the 400 px entry, yet an ordinary manager stops at the 120 px one: the entry
// with the largest size is held back for the viewed object. The same call on the viewed manager
// reaches it.
TEST(ModelManager, PixelSwapsKeepTheMostDetailedModelForTheViewedObject) {
    Levels other;
    other.manager.selectByPixels(390);
    EXPECT_EQ(other.manager.getCurrentModel(), other.middle);

    Levels viewed;
    ScopedViewedManager view(&viewed.manager);
    viewed.manager.selectByPixels(390);
    EXPECT_EQ(viewed.manager.getCurrentModel(), viewed.high);
}

// The change is measured from the last accepted size, here 100, and exactly 15 percent is enough:
// 85 and 115 swap, 86 and 114 do not. All five sizes lie nearer to 120 than to 40, so staying on
// the low model can only come from the threshold. A refused size is not recorded, so small steps
// add up until they pass it.
TEST(ModelManager, PixelSwapsWaitForAFifteenPercentChange) {
    const struct {
        int pixels;
        bool swaps;
    } kCases[] = {{86, false}, {114, false}, {100, false}, {115, true}, {85, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pixels);
        // A fresh set for each case, because an accepted swap changes the size the next one is
        // measured against.
        Levels l;
        l.manager.selectByPixels(100);  // nearest to 120
        ASSERT_EQ(l.manager.getCurrentModel(), l.middle);
        l.manager.selectDefault();  // the first comp entry: the 40 px one
        ASSERT_EQ(l.manager.getCurrentModel(), l.low);
        l.manager.selectByPixels(c.pixels);
        EXPECT_EQ(l.manager.getCurrentModel() != l.low, c.swaps);
        EXPECT_EQ(l.manager.lastPixels(), c.swaps ? c.pixels : 100);
    }
}

// The largest size has to be found again after each change to the list. At 700 the 800 px entry is
// nearest but is the top one, so the 400 px model is chosen. Once the first comp entry is replaced
// by one of 1000 px, that entry is held back instead, and 900 may select the 800 px model.
TEST(ModelManager, PixelSwapsReadTheSizesOfTheListAsItChanges) {
    CModelManager m;
    TestModel* models[5];
    const std::int32_t kSizes[5] = {10, 40, 120, 400, 800};
    for (int i = 0; i < 5; ++i) {
        models[i] = new TestModel;
        m.insertEntry("level.bin", models[i], i == 0 ? makeTag("lod1") : kComp, kSizes[i]);
    }
    m.selectDefault();
    m.selectByPixels(700);  // the fifth entry, past the manager's own slots, is the top one
    EXPECT_EQ(m.getCurrentModel(), models[3]);
    m.removeEntry(makeTag("lod1"));  // every entry moves up one place
    m.selectByPixels(100);
    EXPECT_EQ(m.getCurrentModel(), models[2]);
    // The 40 px entry's file is replaced and it becomes the top one.
    EXPECT_EQ(m.loadModel("other.bin", kComp, 0, 1000), 1);
    m.selectByPixels(900);
    EXPECT_EQ(m.getCurrentModel(), models[4]);
}

TEST(ModelManager, TheFirstPixelSwapNeedsAPositiveSize) {
    Levels l;
    l.manager.selectByPixels(0);  // 0 against a last size of 0 is no change
    EXPECT_EQ(l.manager.getCurrentModel(), l.low);
    EXPECT_EQ(l.manager.lastPixels(), 0);
    // Against a last size of 0 a single pixel already counts as a change, so the size is recorded.
    l.manager.selectByPixels(1);
    EXPECT_EQ(l.manager.lastPixels(), 1);
}

// The result tells whether the model was swapped. 900 lies in the near band already in use and
// 6000 lies in no band, so both return false and leave the near model current; 2000 is well inside
// the far band and swaps.
TEST(ModelManager, DistanceBandsSwapWithAMargin) {
    CModelManager m;
    auto* nearModel = new TestModel;
    auto* farModel = new TestModel;
    m.insertDistanceEntry("near.bin", nearModel, kComp, 0.0f, 1000.0f);
    m.insertDistanceEntry("far.bin", farModel, kComp, 1000.0f, 5000.0f);
    m.selectDefault();
    // Starts from the far model so that the first call has a swap to report.
    m.setCurrentModel(farModel);
    EXPECT_TRUE(m.selectByDistance(500.0f));
    EXPECT_EQ(m.getCurrentModel(), nearModel);
    EXPECT_EQ(m.lastBand(), 1000.0f);  // a tie goes to far
    EXPECT_FALSE(m.selectByDistance(900.0f));
    EXPECT_FALSE(m.selectByDistance(6000.0f));  // in no band
    EXPECT_TRUE(m.selectByDistance(2000.0f));
    EXPECT_EQ(m.getCurrentModel(), farModel);
}

// The code alone sends a model to the shadow slot: it is not counted, never becomes current and is
// not written out. The first listed entry becomes current by itself, without a select call.
TEST(ModelManager, ShadowEntriesAreKeptApart) {
    CModelManager m;
    auto* shadow = new TestModel;
    m.insertEntry("shadow.bin", shadow, makeTag("shdw"), 0);
    EXPECT_EQ(m.getEntryCount(), 0u);
    EXPECT_EQ(m.getShadowModel(), shadow);
    EXPECT_EQ(m.getCurrentModel(), nullptr);
    auto* body = new TestModel;
    m.insertEntry("body.bin", body, kComp, 0);
    EXPECT_EQ(m.getCurrentModel(), body);

    CMemoryStream out(1024, "none", 1, CStream::kTextMode);
    m.writeTo(out, nullptr, nullptr);
    const std::string text(out.getData(), out.getLength());
    EXPECT_EQ(text.find("shadow.bin"), std::string::npos);
    EXPECT_NE(text.find("body.bin"), std::string::npos);
}

TEST(ModelManager, AMovingManagerTakesItsSimulationModelFromTheCompEntry) {
    CKeyframeModelManager m;
    auto* body = new TestModel;
    m.insertEntry("body.acm", body, kComp, 0);
    EXPECT_EQ(m.getCurrentModel(), body);
    EXPECT_EQ(m.simulationModel(), body);
    EXPECT_EQ(m.getCurrentCode(), kComp);

    // The copy's simulation model must be the copy's own current model. If it still pointed at
    // body, the copy would depend on a model that belongs to the original.
    std::unique_ptr<CModelManager> copy(m.clone());
    auto* moving = dynamic_cast<CMovingModelManager*>(copy.get());
    ASSERT_NE(moving, nullptr);
    EXPECT_TRUE(copy->isKeyframed());
    EXPECT_NE(moving->simulationModel(), nullptr);
    EXPECT_NE(moving->simulationModel(), body);  // a model not shared is copied
    EXPECT_EQ(moving->simulationModel(), copy->getCurrentModel());
}

// A manager writes all its entries in one form, whatever tag each was read with. In the second
// case a mod2 and a mod3 entry come back as two mod2 blocks, so the number of blocks must equal
// the number of entries and no mod3 may remain.
TEST(ModelManager, EntriesAreWrittenByTheSwapModeOfTheirManager) {
    ScopedModelRegistry registry;
    registry.add(category::modl, makeTag("3dmd"), &newObject<TestModel>);  // the manager's side alone
    const struct {
        const char* description;
        const char* written;
    } kCases[] = {
        {"<modl>\ncomp\nhut.bin\n", "<modl>"},
        {"<mod2>\ncomp\nhut.bin\n40\n<mod3>\ncomp\nhut2.bin\n80\n3dmd\n", "<mod2>"},
        {"<mdst>\ncomp\nhut.bin\n0\n1000\n<mod3>\ncomp\nhut2.bin\n80\n3dmd\n", "<mdst>"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.description);
        std::string text = std::string("<bgno>\n") + c.description + "<endo>\n";
        CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
        CModelManager m;
        m.readFrom(in, 1);
        CMemoryStream out(1024, "none", 1, CStream::kTextMode);
        m.writeTo(out, nullptr, nullptr);
        const std::string written(out.getData(), out.getLength());
        std::size_t blocks = 0;
        for (std::size_t at = written.find(c.written); at != std::string::npos; at = written.find(c.written, at + 1))
            ++blocks;
        EXPECT_EQ(blocks, m.getEntryCount());
        EXPECT_EQ(written.find("mod3"), std::string::npos);
    }
}

// The file names itself in capitals, so the check for files already read must ignore letter case.
// A second reading would add hut.bin again and give 2 entries; without any check the reading would
// not end.
TEST(ModelManager, AFileNamingItselfIsReadOnce) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    ScopedModelRegistry registry;
    registry.add(category::modl, makeTag("3dmd"), &newObject<TestModel>);  // the manager's side alone
    folder.write("world/loop.lod", "<bgno>\n<modl>\ncomp\nhut.bin\n<file>\nLOOP.LOD\n<endo>\n");
    std::string text = "<bgno>\n<file>\nloop.lod\n<endo>\n";
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    CModelManager m;
    m.readFrom(in, 1);
    EXPECT_EQ(m.getEntryCount(), 1u);
    StringList files;
    m.collectFileNames(files);
    ASSERT_GE(files.count(), 2u);
    EXPECT_STREQ(files.at(1)->text(), "world\\LOOP.LOD");
    EXPECT_STREQ(files.at(2)->text(), "models\\hut.bin");
}

TEST(ModelManager, DrawingFromTheViewedInteriorSuppressesTheExterior) {
    CModelManager m;
    auto* body = new TestModel;
    m.insertEntry("body.bin", body, kComp, 0);
    m.draw();
    EXPECT_EQ(body->suppressed, 0);
    // The view takes effect from here on, so only the second of the two draws asks the model to
    // suppress its exterior.
    ScopedViewedManager view(&m);
    m.draw();
    EXPECT_EQ(body->suppressed, 1);
    EXPECT_EQ(body->draws, 2);
}

// A shadow model must not stand in for a missing current model. Each call has to stop with its own
// message before it reaches the null pointer.
TEST(ModelManager, NoCurrentModelIsFatalWhereAModelIsNeeded) {
    CModelManager m;
    m.insertEntry("shadow.bin", new TestModel, makeTag("shdw"), 0);  // no listed entry: no current model
    const struct {
        const char* message;
        void (*call)(CModelManager&);
    } kCases[] = {
        {"no current model to draw", [](CModelManager& x) { x.draw(); }},
        {"no current model to draw bounding box", [](CModelManager& x) { x.drawBox(); }},
        {"Can't calculate radius for NULL model", [](CModelManager& x) { (void)x.getRadius(); }},
        {"No current model", [](CModelManager& x) { (void)x.isEnvironmentMapped(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        ScopedFatalCatcher fatal;
        try {
            c.call(m);
            ADD_FAILURE() << "no fatal error";
        } catch (const FatalError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ModelManager, EachManagerHasItsOwnShadowImage) {
    CModelManager a, b;
    EXPECT_STRNE(a.shadowImageName(), b.shadowImageName());
    EXPECT_EQ(std::string(a.shadowImageName()).rfind("shadow_", 0), 0u);
    // Prefix and extension take 11 characters, which leaves 8 between them in each name.
    EXPECT_EQ(std::string(a.shadowImageName()).size(), std::string("shadow_00000001.raw").size());
}

// Entries are keyed by code and index together, so gear 1 can exist without gear 0. Each
// successful load makes its entry current, an empty file name returns 0 and adds nothing, and
// loading onto an existing key replaces the file while the count stays at 2.
TEST(ModelManager, EntriesByTagAndIndex) {
    CKeyframeModelManager m;
    EXPECT_FALSE(m.hasModel());
    EXPECT_EQ(m.currentModelName(), nullptr);
    EXPECT_EQ(m.loadModel("", makeTag("comp"), 0, 0), 0);
    EXPECT_EQ(m.loadModel("lod0.bin", makeTag("comp"), 0, 0), 1);
    EXPECT_EQ(m.loadModel("gear.bin", makeTag("gear"), 1, 0), 1);
    EXPECT_EQ(m.modelCount(), 2u);
    EXPECT_STREQ(m.currentModelName()->text(), "gear.bin");
    m.selectCompositeModel();
    EXPECT_STREQ(m.currentModelName()->text(), "lod0.bin");
    EXPECT_TRUE(m.hasEntry(makeTag("gear"), 1));
    EXPECT_FALSE(m.hasEntry(makeTag("gear"), 0));
    m.selectEntry(makeTag("gear"), 1);
    EXPECT_STREQ(m.currentModelName()->text(), "gear.bin");
    EXPECT_EQ(m.loadModel("lod1.bin", makeTag("comp"), 0, 0), 1);  // replaces the entry
    EXPECT_EQ(m.modelCount(), 2u);

    std::unique_ptr<CModelManager> copy(m.clone());
    EXPECT_TRUE(copy->isKeyframed());
    EXPECT_STREQ(copy->entryFile(makeTag("comp"), 0)->text(), "lod1.bin");
}

// The trainer's keyframe model in a folder of the test's own, made by the program's class.
class TrainerModelFiles : public ::testing::Test {
protected:
    TrainerModelFiles() : current_(folder_.path()) {
        folder_.write("models/zylhawk.acm", sourceFile("data/models/zylhawk.acm"));
        registry_.add(category::modl, makeTag("keyf"), &newObject<CKeyframeModel>);
    }
    // The order matters: current_ is built from folder_'s path, and members are destroyed in
    // reverse, so the test has left the folder before it is removed.
    TempFolder folder_;
    ScopedCurrentFolder current_;
    ScopedModelRegistry registry_;
};

TEST_F(TrainerModelFiles, EntriesNamingOneFileLoadItOnceAndCountEachUser) {
    CKeyframeModel* model = nullptr;
    {
        CKeyframeModelManager manager;
        readDescription(manager, modelEntries(20, "zylhawk.acm") + modelEntries(20, "ZYLHAWK.ACM", "lod1") +
                                     "<shad>\nshdw\nZylhawk.acm\n");
        ASSERT_EQ(manager.getEntryCount(), 40u);
        EXPECT_EQ(modelsNamed("zylhawk.acm"), 1);
        model = dynamic_cast<CKeyframeModel*>(findModel("zylhawk.acm"));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->referenceCount(), 41);  // forty entries and the shadow
        for (std::uint32_t i = 0; i < manager.getEntryCount(); ++i) EXPECT_EQ(manager.entry(i)->model, model);
        EXPECT_EQ(manager.getShadowModel(), model);
        EXPECT_EQ(manager.simulationModel(), model);

        // Takes out one of the twenty lod1 entries, not all of them: 39 entries and the shadow
        // leave 40 references.
        manager.removeEntry(makeTag("lod1"));
        EXPECT_EQ(model->referenceCount(), 40);
        EXPECT_TRUE(globalModelList().contains(model));
    }
    EXPECT_EQ(modelsNamed("zylhawk.acm"), 0);  // the last user gave it back
}

// Sharing stops at the manager. Setting the second manager's elevator to 0 must leave the first
// one's at 1, and a clone makes one new model for its three entries, not three. Two managers and
// one clone therefore list three models of that name.
TEST_F(TrainerModelFiles, EachManagerKeysItsOwnCopyAndACopyKeepsTheSharing) {
    CKeyframeModelManager first, second;
    readDescription(first, modelEntries(3, "zylhawk.acm"));
    readDescription(second, modelEntries(3, "zylhawk.acm"));
    CModel* mine = first.getCurrentModel();
    CModel* theirs = second.getCurrentModel();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, theirs);  // two airplanes of one type move their parts apart
    EXPECT_EQ(mine->referenceCount(), 3);
    first.setPartKey("Elevator", 1.0f, 1.0f);
    second.setPartKey("Elevator", 1.0f, 0.0f);
    float visibility = 0, key = 0;
    first.getPartState("Elevator", visibility, key, kComp);
    EXPECT_EQ(key, 1.0f);

    std::unique_ptr<CModelManager> copy(first.clone());
    CModel* copied = copy->getCurrentModel();
    EXPECT_NE(copied, mine);
    EXPECT_EQ(copied->referenceCount(), 3);
    for (std::uint32_t i = 0; i < copy->getEntryCount(); ++i) EXPECT_EQ(copy->entry(i)->model, copied);
    EXPECT_EQ(modelsNamed("zylhawk.acm"), 3);
}

// A model counting the draw callbacks it is given.
class CallbackCounter : public TestModel {
public:
    // Counts and does not call the base class, so the callback itself never runs.
    void addDrawCallback(ModelDrawCallback, void*) override { ++callbacks; }
    int callbacks = 0;
};

// Three entries hold one model, so a plain walk over the entries would add the callback three
// times, and it would then run three times per draw.
TEST(ModelManager, ADrawCallbackReachesAModelSharedByEntriesOnce) {
    ScopedModelRegistry registry;
    registry.add(category::modl, makeTag("keyf"), &newObject<CallbackCounter>);
    CKeyframeModelManager manager;
    readDescription(manager, modelEntries(3, "plane.acm") + modelEntries(1, "other.acm", "lod1"));
    manager.addDrawCallback([](void*) {}, nullptr);
    auto* shared = dynamic_cast<CallbackCounter*>(manager.getModelByCode(kComp));
    auto* other = dynamic_cast<CallbackCounter*>(manager.getModelByCode(makeTag("lod1")));
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(shared->callbacks, 1);
    EXPECT_EQ(other->callbacks, 1);
}

TEST(ModelManager, RemovingAnEntryKeepsTheModelsOtherEntriesStillHold) {
    ScopedModelRegistry registry;
    registry.add(category::modl, makeTag("keyf"), &newObject<TestModel>);
    CKeyframeModelManager manager;
    readDescription(manager, modelEntries(1, "plane.acm") + modelEntries(1, "plane.acm", "lod1"));
    CModel* model = manager.getCurrentModel();
    ASSERT_NE(model, nullptr);
    // Makes the second entry current before the first is removed. The remaining entry moves up a
    // place, and the selection has to follow it.
    manager.selectByCode(makeTag("lod1"));
    manager.removeEntry(kComp);
    EXPECT_EQ(manager.getCurrentModel(), model);
    EXPECT_EQ(manager.simulationModel(), model);
    EXPECT_STREQ(manager.currentModelName()->text(), "plane.acm");
    manager.removeEntry(makeTag("lod1"));
    EXPECT_EQ(manager.getCurrentModel(), nullptr);
    EXPECT_EQ(manager.simulationModel(), nullptr);  // not the freed model
    EXPECT_EQ(modelsNamed("plane.acm"), 0);
}

// The limit counts entries, not models: 100000 entries naming one file are refused just like
// 100000 different files. A refused description keeps the 4096 entries made before the report, and
// the manager can still be queried and destroyed.
TEST(ModelManager, ADescriptionMakesAtMostItsLimitOfEntries) {
    ScopedModelRegistry registry;
    registry.add(category::modl, makeTag("keyf"), &newObject<TestModel>);
    const int limit = static_cast<int>(CModelManager::kMaxEntries);
    const struct {
        int entries;
        const char* file;
        bool refused;
    } kCases[] = {
        {limit, "m%d.acm", false},
        {limit + 1, "m%d.acm", true},
        {100000, "zylhawk.acm", true},  // 2.4 MB naming one file
        {100000, "m%d.acm", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.entries);
        SCOPED_TRACE(c.file);
        ScopedFatalCatcher fatal;
        CKeyframeModelManager manager;
        try {
            readDescription(manager, modelEntries(c.entries, c.file));
            EXPECT_FALSE(c.refused);
        } catch (const FatalError& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_STREQ(e.what(), "Too many model entries in model manager.  Max is 4096");
        }
        EXPECT_EQ(manager.getEntryCount(), static_cast<std::uint32_t>(limit));
        EXPECT_LE(globalModelList().count(), static_cast<std::size_t>(limit));
    }
}

// The name has 74 characters. If sharing were decided by a shortened name kept in the model, the
// full name would never match it and each of the five entries would load its own model.
TEST(ModelManager, EntriesRepeatingANameLongerThanAModelKeepsShareItsModel) {
    ScopedModelRegistry registry;
    registry.add(category::modl, makeTag("keyf"), &newObject<TestModel>);
    const std::string name = std::string(70, 'p') + ".acm";
    CKeyframeModelManager manager;
    readDescription(manager, modelEntries(5, name.c_str()));
    ASSERT_EQ(manager.getEntryCount(), 5u);
    for (std::uint32_t i = 0; i < manager.getEntryCount(); ++i)
        EXPECT_EQ(manager.entry(i)->model, manager.entry(0)->model);
    EXPECT_EQ(manager.entry(0)->model->referenceCount(), 5);
}

// The load reports success because the shadow slot took the model, yet no empty numbered entry may
// stay in the list or become current.
TEST(ModelManager, AShadowLoadedIntoANumberedEntryLeavesNoEntryBehind) {
    CKeyframeModelManager manager;
    EXPECT_EQ(manager.loadModel("shadow.bin", makeTag("shdw"), 0, 0), 1);
    EXPECT_EQ(manager.modelCount(), 0u);
    EXPECT_EQ(manager.currentModelName(), nullptr);
}

}  // namespace
