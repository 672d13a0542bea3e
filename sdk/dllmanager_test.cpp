/*
 * Exercises the plug-in manager from outside by laying out fixture libraries in a program folder,
 * scanning it, and comparing the calls those libraries log with the expected text. Most tests
 * follow the same order: add the libraries, scan, clear the log so that the scan's own entry calls
 * drop out, act on the manager, then read the log. Libraries are found by their position in the
 * manager's list, which counts from 1 and follows the scan order, so the file names given to the
 * fixtures matter. The remaining checks look at state directly: load flags, registrations, the
 * global record list, times, cursors and parsed names.
 */
#include "sdk/dllmanager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/input/cursor.h"
#include "sdk/testing/plugin_folder.h"
#include "sdk/wrappers.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"

using plugintest::PluginFolder;
using Lines = std::vector<std::string>;

namespace {

// The manager of a scan of the folder as the tests laid it out.
std::unique_ptr<CDLLManager> scanned(bool allowModules = true) {
    // The folder must be complete before this runs, since the scan happens here. Tests declare the
    // folder first, so the manager is destroyed before it.
    auto manager = std::make_unique<CDLLManager>();
    manager->scanPlugins(allowModules);
    return manager;
}

// Stored paths keep the folder in backslash form, such as modules\pc\z.so, although the tests
// create the files with forward slashes.
std::vector<std::string> paths(const CDLLManager& manager) {
    std::vector<std::string> out;
    for (std::uint32_t i = 1; i <= manager.files.count(); ++i) out.emplace_back(manager.files.at(i)->path.text());
    return out;
}

}  // namespace

// The file names are chosen against the alphabet: z.so in modules must still precede a.so in
// system/modules, so sorting by bare name would fail.
TEST(PluginScan, ModulesComeFirstOnlyWhileAllowedAndFoldersAreSkipped) {
    PluginFolder folder;
    folder.add("idler", "system/modules/pc", "a.so");
    folder.add("recorder", "modules/pc", "z.so");
    // A directory carrying a library's extension; it must not get a record, and the exact path
    // lists below would show one.
    std::filesystem::create_directories(folder.folder() / "modules/pc/x.so");

    struct Case {
        bool allow;
        Lines expected;
    };
    for (const Case& c :
         {Case{true, {"modules\\pc\\z.so", "system\\modules\\pc\\a.so"}}, Case{false, {"system\\modules\\pc\\a.so"}}}) {
        // Both cases share one folder and one log, so the first case's recorder lines must go
        // before the second scan, or the check for no recorder calls would fail.
        folder.clearCalls();
        auto manager = scanned(c.allow);
        EXPECT_EQ(paths(*manager), c.expected);
        manager->beginFrame();
        const Lines frames = folder.callsStartingWith(c.allow ? "recorder DLLBeginFrame" : "idler DLLBeginFrame");
        EXPECT_EQ(frames.size(), 1u);
        if (c.allow) {
            const Lines calls = folder.calls();
            const auto recorder = std::find(calls.begin(), calls.end(), "recorder DLLBeginFrame");
            const auto idler = std::find(calls.begin(), calls.end(), "idler DLLBeginFrame");
            EXPECT_LT(recorder, idler);
        } else {
            // The log was cleared before the scan, so this also excludes the entry calls: a
            // library in the disallowed folder is not even initialised.
            EXPECT_TRUE(folder.callsStartingWith("recorder").empty());
        }
    }
}

// Unloading does not remove a library from the list. All four keep a record with path and
// information, and only the flag and the module pointer tell the loaded ones apart.
TEST(PluginLoading, OnlyLibrariesWithAGlobalSlotStayLoaded) {
    PluginFolder folder;
    folder.add("beginonly");
    folder.add("empty");
    folder.add("idler");
    folder.add("recorder");
    auto manager = scanned();
    struct Case {
        const char* path;
        bool loaded;
        const char* name;
    };
    // Rows stand in list order, so row i belongs to list position i + 1. A new fixture has to be
    // inserted at its alphabetical place.
    const Case cases[] = {{"modules\\pc\\beginonly.so", false, "beginonly"},
                          {"modules\\pc\\empty.so", false, ""},
                          {"modules\\pc\\idler.so", true, "idler"},
                          {"modules\\pc\\recorder.so", true, "recorder"}};
    ASSERT_EQ(manager->files.count(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        const CDLLFile& file = *manager->files.at(i + 1);
        SCOPED_TRACE(cases[i].path);
        EXPECT_STREQ(file.path.text(), cases[i].path);
        EXPECT_EQ(file.isLoaded(), cases[i].loaded);
        EXPECT_EQ(file.module != nullptr, cases[i].loaded);
        // the information block outlives the unload
        EXPECT_STREQ(file.info.name, cases[i].name);
    }
    manager->beginFrame();
    manager->idle(0.5f);
    EXPECT_TRUE(folder.callsStartingWith("beginonly DLLBeginFrame").empty());
    EXPECT_EQ(folder.callsStartingWith("idler DLLBeginFrame").size(), 1u);
    const Lines idler = folder.callsStartingWith("idler DLL");
    // The log was not cleared after the scan, so the idler's entry calls come first and only the
    // last two lines belong to the frame and idle broadcasts.
    EXPECT_EQ(Lines(idler.end() - 2, idler.end()), (Lines{"idler DLLBeginFrame", "idler DLLIdle"}));
    // The manager is still alive here, so this one kill comes from the unload during the scan; the
    // broadcasts caused no second one.
    EXPECT_EQ(folder.callsStartingWith("beginonly DLLKill").size(), 1u);
}

// A plug-in runs with the program's rights: one reached through a link must lie inside the
// program folder, as data files must.
TEST(PluginLoading, ALinkOutOfTheProgramFolderLoadsNothing) {
    PluginFolder folder;
    std::filesystem::create_directories(folder.folder() / "lib");
    folder.add("idler", "lib");
    // A relative link target resolves from the link's own directory: two levels up from modules/pc
    // is the program folder, then lib/idler.so. The link therefore stays inside.
    std::filesystem::create_symlink("../../lib/idler.so", folder.folder() / "modules/pc/inside.so");
    std::filesystem::create_symlink(std::string(ZYL_SDK_FIXTURE_DIR) + "/recorder.so",
                                    folder.folder() / "modules/pc/outside.so");
    auto manager = scanned();
    std::vector<std::string> loaded;
    // Counts a library as loaded by its module pointer, not by its presence in the list, so the
    // test leaves open whether a refused link gets a record.
    for (std::uint32_t i = 1; i <= manager->files.count(); ++i)
        if (manager->files.at(i)->module) loaded.emplace_back(manager->files.at(i)->path.text());
    EXPECT_EQ(loaded, (Lines{"modules\\pc\\inside.so"}));
    manager->beginFrame();
    EXPECT_TRUE(folder.callsStartingWith("recorder").empty());
    EXPECT_EQ(folder.callsStartingWith("idler DLLBeginFrame").size(), 1u);
}

// The log is compared as a whole, so the scan may call these three routines and no others on a
// library that stays loaded.
TEST(PluginLoading, TheEntryPointsComeInOrderAndTheInformationTextsAreEnded) {
    PluginFolder folder;
    folder.add("recorder");
    auto manager = scanned();
    EXPECT_EQ(folder.calls(), (Lines{"recorder DLLInitPrivate", "recorder DLLInit", "recorder DLLGetSDKVersion"}));
    const CDLLFile& file = *manager->files.at(1);
    EXPECT_EQ(file.sdkVersion, 200);
    // the fixture fills its version text to the last byte
    EXPECT_EQ(std::strlen(file.info.versionText), 127u);
    // The recorder stays loaded after a scan, so its kill routine runs only once the files are
    // deleted.
    manager->deleteAllFiles();
    EXPECT_EQ(folder.calls().back(), "recorder DLLKill");
}

// Creating an object needs only the registrations that outlive the unload; the library is brought
// back when the pair matches.
TEST(PluginLoading, AnObjectOfAnUnloadedRegistrantLoadsItAgainFirst) {
    PluginFolder folder;
    folder.add("registrant");
    auto manager = scanned();
    CDLLFile& file = *manager->files.at(1);
    EXPECT_FALSE(file.isLoaded());
    // the registrations survive the unload, in the plug-in's order
    ASSERT_NE(file.registrations, nullptr);
    EXPECT_EQ(file.registrations->classTag, ZYL_TAG('w', 'o', 'b', 'j'));
    ASSERT_NE(file.registrations->next, nullptr);
    EXPECT_EQ(file.registrations->next->classTag, ZYL_TAG('g', 'a', 'g', 'e'));
    folder.clearCalls();

    SDLLObject* record = nullptr;
    const std::unique_ptr<CStreamableObject> host(manager->createObject("gage", "ZTST", &record));
    // Tags are logged in hexadecimal with the first character in the highest byte: 67616765 is
    // gage and 5a545354 is ZTST. By the time of DLLInitObject the second value has become
    // 646c6c67, dllg, the class of the host object and not the plug-in's own tag.
    EXPECT_EQ(folder.calls(),
              (Lines{"registrant DLLInitPrivate", "registrant DLLInit", "registrant DLLGetSDKVersion",
                     "registrant DLLInstantiate 67616765 5a545354", "registrant DLLInitObject 67616765 646c6c67"}));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->library, &file);
    EXPECT_TRUE(file.isLoaded());
    // the reload started from an empty registration list
    ASSERT_NE(file.registrations, nullptr);
    ASSERT_NE(file.registrations->next, nullptr);
    // Two entries again: had the reload appended to the old list, there would be four.
    EXPECT_EQ(file.registrations->next->next, nullptr);
}

// All three libraries are in the list, but only a registration for the exact pair gets one asked.
// A decline moves the search on in list order.
TEST(PluginObjects, ADeclinerPassesThePairToTheNextRegistrant) {
    PluginFolder folder;
    folder.add("decliner", "modules/pc", "a.so");
    folder.add("registrant", "modules/pc", "b.so");
    folder.add("idler", "modules/pc", "c.so");
    auto manager = scanned();
    folder.clearCalls();
    SDLLObject* record = nullptr;
    const std::unique_ptr<CStreamableObject> host(manager->createObject("wobj", "ZTST", &record));
    EXPECT_EQ(folder.callsStartingWith("decliner DLLInstantiate").size(), 1u);
    EXPECT_EQ(folder.callsStartingWith("registrant DLLInstantiate").size(), 1u);
    ASSERT_NE(record, nullptr);
    // Position 2 is b.so, so the record names the library that accepted, not the first one asked.
    EXPECT_EQ(record->library, manager->files.at(2));
    EXPECT_EQ(record->familyTag, ZYL_TAG('w', 'o', 'b', 'j'));
    EXPECT_EQ(record->classTag, ZYL_TAG('d', 'l', 'l', 'o'));

    // an unregistered pair asks nobody
    folder.clearCalls();
    // A deliberately non-null value that is never dereferenced. Finding null afterwards proves
    // that a failed creation writes the output pointer instead of leaving the caller's old value.
    SDLLObject* none = reinterpret_cast<SDLLObject*>(1);
    EXPECT_EQ(manager->createObject("wobj", "NONE", &none), nullptr);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(folder.callsStartingWith("registrant DLLInstantiate").empty());
}

// The host objects outlive the library here, so their bindings must be reset when the records are
// freed; otherwise they would keep dangling pointers.
TEST(PluginObjects, ForcedUnloadDestroysTheLibrarysRecordsAndDetachesTheirHolders) {
    PluginFolder folder;
    folder.add("registrant");
    auto manager = scanned();
    SDLLObject* first = nullptr;
    SDLLObject* second = nullptr;
    std::unique_ptr<CStreamableObject> gauge(manager->createObject("gage", "ZTST", &first));
    std::unique_ptr<CStreamableObject> object(manager->createObject("wobj", "ZTST", &second));
    // A record without a library stands for one belonging to somebody else; the unload has to pass
    // over it.
    SDLLObject* foreign = newDLLObjectRecord(nullptr);
    // The list is global to the program, so the count of 3 also relies on earlier tests having
    // left it empty.
    ASSERT_EQ(SDLLObjectList.count(), 3u);

    // The class tag decides the host type: gage yields a CDLLGauge and wobj a CDLLObject.
    auto* gaugeHost = dynamic_cast<CDLLGauge*>(gauge.get());
    auto* objectHost = dynamic_cast<CDLLObject*>(object.get());
    ASSERT_NE(gaugeHost, nullptr);
    ASSERT_NE(objectHost, nullptr);
    EXPECT_EQ(gaugeHost->binding().record(), first);
    EXPECT_EQ(objectHost->binding().record(), second);
    folder.clearCalls();
    // From here on first and second point to freed records and must not be read.
    manager->deleteAllFiles();

    EXPECT_EQ(gaugeHost->binding().record(), nullptr);
    EXPECT_EQ(objectHost->binding().record(), nullptr);
    // Each record is handed back to the library before the kill, while its code can still clean
    // up.
    EXPECT_EQ(folder.calls(),
              (Lines{"registrant DLLDestroyObject", "registrant DLLDestroyObject", "registrant DLLKill"}));
    ASSERT_EQ(SDLLObjectList.count(), 1u);
    EXPECT_EQ(SDLLObjectList.at(1), foreign);
    // The test frees its own record, which also keeps the global list empty for later tests. The
    // second call passes an address that is no longer listed.
    EXPECT_TRUE(freeDLLObjectRecord(foreign));
    EXPECT_FALSE(freeDLLObjectRecord(foreign));
}

// The two broadcasts differ: keyPressed reaches all three libraries whatever they do, while
// keyIntercept ends at interceptor1, whose answer of 1 becomes the result.
TEST(PluginBroadcasts, TheFirstConsumingInterceptStopsTheKey) {
    PluginFolder folder;
    folder.add("interceptor1");
    folder.add("interceptor2");
    folder.add("recorder");
    auto manager = scanned();
    folder.clearCalls();
    manager->keyPressed(65, 2);
    EXPECT_EQ(manager->keyIntercept(65, 2), 1);
    EXPECT_EQ(folder.calls(), (Lines{"interceptor1 DLLKeyPressed 65 2", "interceptor2 DLLKeyPressed 65 2",
                                     "recorder DLLKeyPressed 65 2", "interceptor1 DLLKeyIntercept 65 2"}));
}

TEST(PluginBroadcasts, AScriptOfferEndsAtTheFirstRefusal) {
    struct Case {
        std::vector<const char*> libraries;
        int result;
        Lines offers;
    };
    // A refusal gives 0 and ends the offers, so the recorder in the first case is never asked.
    // Running through the list without a refusal gives -1, even when no library has the routine.
    // The recorder logs the remaining arguments too, with the null reference name as a dash.
    const Case cases[] = {
        {{"scripttaker", "scriptrefuser", "recorder"},
         0,
         {"scripttaker DLLRunScript a.py", "scriptrefuser DLLRunScript a.py"}},
        {{"scripttaker", "recorder"}, -1, {"scripttaker DLLRunScript a.py", "recorder DLLRunScript a.py - 0"}},
        {{"idler"}, -1, {}},
    };
    for (const Case& c : cases) {
        PluginFolder folder;
        // named so the scan lists them in the case's order
        char order = 'a';
        for (const char* library : c.libraries) folder.add(library, "modules/pc", std::string(1, order++) + ".so");
        auto manager = scanned();
        folder.clearCalls();
        EXPECT_EQ(manager->runScript("a.py", nullptr, 0), c.result);
        EXPECT_EQ(folder.calls(), c.offers);
    }
}

// The roll must also cover beginonly, which the scan has unloaded, so it cannot depend on the
// library's routine being called.
TEST(PluginBroadcasts, BeginFrameRollsEveryLibrarysTime) {
    PluginFolder folder;
    folder.add("beginonly");
    folder.add("interceptor1");
    auto manager = scanned();
    for (std::uint32_t i = 1; i <= manager->files.count(); ++i) {
        CDLLFile& file = *manager->files.at(i);
        // Gives 0.25 and 0.5, both exact in binary, so plain equality is enough below. The 9 is a
        // marker that the roll has to overwrite.
        file.frameTime = 0.25 * i;
        file.lastFrameTime = 9;
    }
    manager->beginFrame();
    for (std::uint32_t i = 1; i <= manager->files.count(); ++i) {
        EXPECT_EQ(manager->files.at(i)->lastFrameTime, 0.25 * i);
        EXPECT_EQ(manager->files.at(i)->frameTime, 0.0);
    }
}

TEST(PluginBroadcasts, PythonMethodTablesAreCountedAndNamedWithoutFolderOrExtension) {
    PluginFolder folder;
    folder.add("idler");
    folder.add("recorder");
    folder.add("scripttaker", "system/modules/pc");
    auto manager = scanned();
    // The idler has no table and is not counted, so the index runs over libraries with tables and
    // not over list positions.
    ASSERT_EQ(manager->countPythonMethodTables(), 2);
    struct Case {
        int n;
        const char* name;
        bool written;
    };
    // The index starts at 0, unlike the file list. At 2 and at -1 neither output may be written,
    // which the preset text and the null table reveal.
    for (const Case& c : {Case{0, "recorder", true}, Case{1, "scripttaker", true}, Case{2, "untouched", false},
                          Case{-1, "untouched", false}}) {
        char name[256] = "untouched";
        void* table = nullptr;
        manager->getPythonMethodTable(c.n, name, &table);
        EXPECT_STREQ(name, c.name) << c.n;
        EXPECT_EQ(table != nullptr, c.written) << c.n;
    }
}

// The same fixture is loaded from two files and logs the same name for both, so the number of
// lines is what shows who was called.
TEST(PluginBroadcasts, EventNoticesGoToTheOwnerOrToEveryone) {
    PluginFolder folder;
    folder.add("recorder", "modules/pc", "a.so");
    folder.add("recorder", "system/modules/pc", "b.so");
    auto manager = scanned();
    folder.clearCalls();
    manager->eventNotice(nullptr, 0, 7, ZYL_TAG('s', 'l', 'c', 't'), 3);
    EXPECT_EQ(folder.calls().size(), 2u);
    // A bare record outside the global list will do, because only its library pointer is set for
    // choosing the receiver.
    SDLLObject owner{};
    owner.library = manager->files.at(2);
    folder.clearCalls();
    manager->eventNotice(&owner, 1, 2, 3, 4);
    EXPECT_EQ(folder.calls().size(), 1u);
    // the owner's key binding goes to its library only, through the second form when set
    folder.clearCalls();
    manager->keyCallback(ZYL_TAG('k', 'e', 'y', 'x'), 10, 1, &owner);
    EXPECT_EQ(folder.calls(), (Lines{"recorder DLLKeyCallback2 6b657978 10 1"}));
}

TEST(PluginBroadcasts, AMetarNameIsEndedAtItsCapacity) {
    PluginFolder folder;
    folder.add("recorder");
    auto manager = scanned();
    // Eight bytes more than the capacity, all filled with x, so that a write beyond the end would
    // land in this array and could be seen.
    char name[ZYL_METAR_NAME_CAPACITY + 8];
    std::memset(name, 'x', sizeof name);
    std::snprintf(name, ZYL_METAR_NAME_CAPACITY, "METAR\\today.txt");
    manager->filterMetar(name);
    // The name passed in has 15 characters; a length of one less than the capacity means the
    // plug-in's longer text came back with its terminator in the last permitted byte.
    EXPECT_EQ(std::strlen(name), static_cast<std::size_t>(ZYL_METAR_NAME_CAPACITY - 1));
    EXPECT_EQ(name[ZYL_METAR_NAME_CAPACITY], 'x');
}

TEST(SubTileNames, PairsAndDigitsAreRead) {
    struct Case {
        const char* name;
        SSubTileName expected;
    };
    // In the first row 0A is 10, 1b is 27, 2C is 44 and 3d is 61, in either letter case. In the
    // third, the lone 1 is a high digit whose missing partner counts as 0, giving 16.
    const Case cases[] = {
        {"0A1b2C3d45", {{10, 27, 44, 61}, {4, 5}}},
        {"FFff00zzx9", {{255, 255, 0, 0}, {0, 9}}},
        // a short name is not read past its end
        {"0A1", {{10, 16, 0, 0}, {0, 0}}},
        {"", {{0, 0, 0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const SSubTileName parsed = parseSubTileName(c.name);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(parsed.hex[i], c.expected.hex[i]) << c.name << " pair " << i;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(parsed.digits[i], c.expected.digits[i]) << c.name << " digit " << i;
    }
    PluginFolder folder;
    folder.add("recorder");
    auto manager = scanned();
    folder.clearCalls();
    const SDLLPosition a{100, 0, 0};
    const SDLLPosition b{200, 0, 0};
    manager->generateTileScenery(a, b, "0A1b2C3d45");
    // The corners appear by their first coordinate, 100 and 200, followed by the six parsed
    // numbers in name order.
    EXPECT_EQ(folder.calls(), (Lines{"recorder DLLGenerateTileScenery 100 200 10 27 44 61 4 5"}));
}

TEST(PluginTime, ElapsedSecondsAreEighteenthsOverSixtyFiveThousandFiveHundredThirtyFive) {
    struct Case {
        std::uint32_t start;
        std::uint32_t stop;
        double seconds;
    };
    // 18 * 65535 ticks divide to 65535 units, one second. 17 ticks are below one unit and vanish
    // in the integer division. In the last row the unsigned difference is 0x24, or 36, which makes
    // two units.
    const Case cases[] = {
        {0, 18 * 65535, 1.0},
        {100, 100 + 17, 0.0},
        {0xFFFFFFF0u, 0x00000014u, 2.0 / 65535.0},  // across the wrap: 36 ticks
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(elapsedDLLSeconds(c.start, c.stop), c.seconds);
    SStopwatch watch;
    watch.start();
    EXPECT_EQ(watch.flags & 1u, 1u);
    // Reads the real clock, so only the sign can be checked.
    EXPECT_GE(watch.stop(), 0.0);
    EXPECT_EQ(watch.flags & 1u, 0u);
}

TEST(PluginFaults, AFaultInTheSecondLibrarysIdleClearsItsSlotAndNamesIt) {
    struct Case {
        const char* fixture;
    };
    for (const Case& c : {Case{"nullwriter"}, Case{"divider"}, Case{"thrower"}}) {
        SCOPED_TRACE(c.fixture);
        PluginFolder folder;
        folder.add("recorder", "modules/pc", "a.so");
        folder.add(c.fixture, "modules/pc", "crash.so");
        auto manager = scanned();
        CDLLFile& crash = *manager->files.at(2);
        // Without a filled slot the broadcast would skip the library, and the null check after the
        // fault would prove nothing.
        ASSERT_NE(crash.callbacks.DLLIdle, nullptr);
        // The path in the message is the one stored in the file's record. The slot is cleared
        // before the report, so it is already null when the fatal error is raised.
        EXPECT_FATAL(manager->idle(0.1f), "Fatal error caused by .DLL \"modules\\pc\\crash.so\" in DLLIdle routine.");
        EXPECT_EQ(crash.callbacks.DLLIdle, nullptr);
        // the first library was called; the guard let go of the fault
        EXPECT_EQ(folder.callsStartingWith("recorder DLLIdle").size(), 1u);
        EXPECT_EQ(dllGuardDepth, 0);
        // A second broadcast must pass over the cleared slot and still reach the recorder, raising
        // its count to 2.
        manager->idle(0.1f);
        EXPECT_EQ(folder.callsStartingWith("recorder DLLIdle").size(), 2u);
    }
}

TEST(PluginCursors, EveryNumberHasItsFileFromTheProgramData) {
    PluginFolder folder;
    std::filesystem::create_directories(folder.folder() / "data");
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZYL_SOURCE_DATA) + "/data"))
        if (entry.path().extension() == ".csr")
            std::filesystem::copy_file(entry.path(), folder.folder() / ("data/" + entry.path().filename().string()));
    // Built without a scan: the cursors belong to the manager itself and need no plug-in.
    CDLLManager manager;
    // The position in this array is the cursor number that plug-ins use, so the order is part of
    // the interface.
    const char* const files[15] = {"mparrow.csr",  "mpcross.csr",  "mpfinger.csr", "mphand.csr",   "mpmove.csr",
                                   "mpsizeh.csr",  "mpsizehv.csr", "mpsizev.csr",  "mpflipdn.csr", "mpflipup.csr",
                                   "mpfliplt.csr", "mpfliprt.csr", "mptleft.csr",  "mptright.csr", "mpslide.csr"};
    for (int number = 0; number < 15; ++number) {
        const CMouseCursor* cursor = manager.cursor(number);
        ASSERT_NE(cursor, nullptr) << number;
        EXPECT_STREQ(cursor->fileName.text(), files[number]) << number;
        // the file was there and read
        EXPECT_NE(cursor->id, 0u) << files[number];
    }
    // The first number past each end of the range.
    EXPECT_EQ(manager.cursor(15), nullptr);
    EXPECT_EQ(manager.cursor(-1), nullptr);
}

TEST(PluginStreams, OnlyAnAnswerOfOneConsumesALibrarysTag) {
    PluginFolder folder;
    folder.add("recorder");
    auto manager = scanned();
    CDLLFile& file = *manager->files.at(1);
    char text[] = "";
    CMemoryStream stream(text, 0, "test", 1, CStream::kTextMode);
    struct Case {
        const char* tag;
        int result;
    };
    // The library is offered all four tags, endo included, yet endo still ends the object. For
    // own2 and zzzz the offer alone does not count as handling.
    for (const Case& c : {Case{"own1", CStreamableObject::kHandled}, Case{"own2", CStreamableObject::kNotHandled},
                          Case{"endo", CStreamableObject::kEndOfObject}, Case{"zzzz", CStreamableObject::kNotHandled}})
        EXPECT_EQ(file.handleTag(c.tag, stream), c.result) << c.tag;
    file.readFinished();
    file.writeBody(stream);
    const Lines calls = folder.calls();
    // Stops the test before the iterator arithmetic below could step in front of a shorter log.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(Lines(calls.end() - 6, calls.end()),
              (Lines{"recorder DLLRead 6f776e31 library", "recorder DLLRead 6f776e32 library",
                     "recorder DLLRead 656e646f library", "recorder DLLRead 7a7a7a7a library",
                     "recorder DLLReadFinished", "recorder DLLWrite"}));
}
