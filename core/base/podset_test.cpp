/*
 * Exercises the pod set through real files: each test writes small pods or plain files, then
 * compares mount order, lookups, searches or listings with the exact result expected. Tests that
 * read a member by name go through the global file lookup, so they mount first and then call
 * installFileLookupOrder; tests that call the pod set's own methods need no hooks. The start-up
 * tests write the lists below system and run mountStartupPodSet, which takes its hooks away again.
 * The link tests move the program folder one level down so that something exists outside it.
 */
#include "core/base/podset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/testing/fatal_testing.h"
#include "core/base/testing/podset_fixture.h"
#include "platform/random.h"
#include "support/stringsb.h"

namespace {

// StringList counts from 1, so the loop runs from 1 up to and including count().
std::vector<std::string> namesOf(const StringList& list) {
    std::vector<std::string> out;
    for (std::uint32_t i = 1; i <= list.count(); ++i) out.push_back(list.at(i)->text());
    return out;
}

// Names go in unchanged, duplicates and letter case included. The strings are allocated here and
// not deleted here; the list is left holding them.
void fillList(StringList& list, std::initializer_list<const char*> names) {
    for (const char* n : names) list.append(new StringSB(n));
}

// Reads through the file lookup, so a pod member is visible only once the hooks are installed. A
// name that is not found gives "(none)", which differs from an empty member's empty string.
std::string memberText(const char* folder, const char* name) {
    std::FILE* f = openFileInFolder(folder, name, "rb");
    if (!f) return "(none)";
    std::string s(static_cast<std::size_t>(getFileSize(folder, name)), 0);
    // The read stops at the member's own size, and a short read shortens the string instead of
    // leaving zero bytes at its end.
    s.resize(std::fread(s.data(), 1, s.size(), f));
    std::fclose(f);
    return s;
}

// ---- mounting ----

using PodMount = PodSetTest;

TEST_F(PodMount, TheFirstMountedPodWinsAndRemountingMovesAPodToTheEnd) {
    writePod("one.pod", {{"shared.txt", "one", 10}});
    writePod("two.pod", {{"shared.txt", "two", 20}});
    char error[256];
    ASSERT_EQ(pods.mount("one.pod", error), 1);
    ASSERT_EQ(pods.mount("two.pod", error), 1);
    // Mounting alone does not let memberText see the members: the lookup reaches the pods through
    // the pod hook registered here.
    installFileLookupOrder();
    EXPECT_EQ(memberText("", "shared.txt"), "one");

    ASSERT_EQ(pods.mount(".\\ONE.POD", error), 1);  // the same file by another spelling
    // The earlier mount is recognised by its full path, yet the table keeps the spelling of the
    // latest call, and the pod loses its first place.
    EXPECT_EQ(mountedPaths(), (std::vector<std::string>{"two.pod", ".\\ONE.POD"}));
    EXPECT_EQ(memberText("", "shared.txt"), "two");
}

// The pod with the larger priority is mounted second, so an order by descending priority would
// give "high". Getting "low" shows that mount order alone decides.
TEST_F(PodMount, TheMountPriorityOfAPod3DoesNotReorderThePods) {
    podtesting::PodContent low, high;
    low.mountPriority = 1;
    low.members = {{"same.txt", "low"}};
    high.mountPriority = 9999;
    high.members = {{"same.txt", "high"}};
    ASSERT_TRUE(podtesting::writeBytes(dir / "low.pod", podtesting::buildPod3(low)));
    ASSERT_TRUE(podtesting::writeBytes(dir / "high.pod", podtesting::buildPod3(high)));
    char error[256];
    ASSERT_EQ(pods.mount("low.pod", error), 1) << error;
    ASSERT_EQ(pods.mount("high.pod", error), 1) << error;
    installFileLookupOrder();
    EXPECT_EQ(memberText("", "same.txt"), "low");
}

TEST_F(PodMount, LookupFillsTheMembersPlaceAndTimes) {
    writePod("a.pod", {{"x\\a.txt", "0123", 777}, {"x\\b.txt", "456789", 888}});
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    SFileInfo info{};
    // The name is asked in upper case while the pod stores it in lower case, and it is the second
    // member, so size 6 and time 888 cannot come from the first.
    std::snprintf(info.name, sizeof info.name, "X\\B.TXT");
    ASSERT_EQ(pods.lookup(info), 1);
    EXPECT_STREQ(info.path, "a.pod");
    EXPECT_EQ(info.size, 6);
    EXPECT_EQ(info.time, 888);
    EXPECT_EQ(info.inPod, 1);
    EXPECT_EQ(info.archiveTime, pods.podAt(0)->fileTime);
    // The offset counts from the start of the archive file: six bytes read there from a.pod on
    // disk are the member's content.
    EXPECT_EQ(dir.read("a.pod").substr(static_cast<std::size_t>(info.offset), 6), "456789");
    std::snprintf(info.name, sizeof info.name, "x\\c.txt");
    EXPECT_EQ(pods.lookup(info), 0);
}

// The look-up the pods themselves give: the first pod in the table holding the name.
std::string searchEveryPod(const CZylPod& pods, const char* name) {
    // Asks each pod's own findEntry and so bypasses the index shared by all pods, which makes it
    // the reference for lookups. The offset in the result tells apart two members of one pod whose
    // names differ only in case.
    for (int i = 0; i < pods.podCount(); ++i) {
        const CPodFile& pod = *pods.podAt(i);
        const int member = pod.findEntry(name);
        if (member >= 0)
            return std::string(pod.path) + "@" + std::to_string(pod.entries[static_cast<std::size_t>(member)].offset);
    }
    return "(none)";
}

// Gives the same path@offset form as searchEveryPod, so that the two results can be compared as
// text.
std::string lookedUp(CZylPod& pods, const char* name) {
    SFileInfo info{};
    std::snprintf(info.name, sizeof info.name, "%s", name);
    if (!pods.lookup(info)) return "(none)";
    return std::string(info.path) + "@" + std::to_string(info.offset);
}

// Raises about half of the lower-case letters and never lowers one, so "f.TXT" keeps its
// extension. One random number is drawn per character, letter or not, which keeps the sequence
// repeatable for a given seed.
std::string randomCase(std::string name) {
    for (char& c : name)
        if (platform::nextRandom() & 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The shared index is extended after mounts and rebuilt after other changes, so a stale entry
// would show only after certain sequences. Every name is therefore checked after every step,
// through lookup and through findPodHolding.
TEST_F(PodMount, LookupsAgreeWithASearchOfEveryPodThroughMountsDismountsAndRemounts) {
    const std::vector<std::string> names = {"a.txt", "b.txt", "dir\\c.txt", "dir\\d.txt", "e", "f.TXT", "g", "h"};
    // five pods over the same names; some hold one name twice in two letter cases
    for (int p = 0; p < 5; ++p) {
        std::vector<podtesting::Member> members;
        for (std::size_t n = 0; n < names.size(); ++n)
            if ((n + static_cast<std::size_t>(p)) % 3 != 0) members.push_back({names[n], std::string(n + 1, 'x')});
        // Pod 1 then holds both a.txt and A.TXT, while pod 3, whose a.txt was left out (0 + 3 is
        // divisible by 3), holds only A.TXT.
        if (p % 2) members.push_back({"A.TXT", "twice"});
        writePod("p" + std::to_string(p) + ".pod", members);
    }
    // A fixed seed gives the same steps in each run, so the step number in a failure message can
    // be reproduced.
    platform::seedRandom(5);
    char error[256];
    for (int step = 0; step < 200; ++step) {
        const std::string pod = "p" + std::to_string(platform::nextRandom() % 5) + ".pod";
        // Values 0 to 4 mount, 5 and 6 dismount, 7 remounts everything. Mounts outnumber
        // dismounts, so the table tends to hold several pods at once.
        const int action = platform::nextRandom() % 8;
        if (action < 5) {
            // When the pod is already mounted, this moves it to the end, so a mount can also
            // change which pod wins a name.
            ASSERT_EQ(pods.mount(randomCase(pod).c_str(), error), 1) << error;
        } else if (action < 7) {
            // The pod may not be mounted at this point; the call must then leave the table as it
            // is.
            pods.dismountPod(pod.c_str());
        } else {
            pods.remountAll();
        }
        for (const std::string& name : names) {
            const std::string asked = randomCase(name);
            ASSERT_EQ(lookedUp(pods, asked.c_str()), searchEveryPod(pods, asked.c_str())) << step << " " << asked;
            int index = -1;
            const CPodFile* holder = pods.findPodHolding("", asked.c_str(), index);
            const std::string expected = searchEveryPod(pods, asked.c_str());
            // The index is used only when a holder was returned; without one it may still be -1.
            ASSERT_EQ(holder ? std::string(holder->path) + "@" +
                                   std::to_string(holder->entries[static_cast<std::size_t>(index)].offset)
                             : "(none)",
                      expected)
                << step << " " << asked;
        }
    }
}

// A missing file and a file that is no archive both give 0 and leave the table empty. The exact
// wording is checked for the missing file only.
TEST_F(PodMount, AFailedMountGivesTheReasonAndMountsNothing) {
    dir.write("bad.pod", "not an archive at all");
    char error[256] = "";
    EXPECT_EQ(pods.mount("missing.pod", error), 0);
    EXPECT_STREQ(error, "File not found");
    EXPECT_EQ(pods.mount("bad.pod", error), 0);
    EXPECT_STRNE(error, "");
    EXPECT_EQ(pods.podCount(), 0);
}

TEST_F(PodMount, FiveHundredPodsAtMost) {
    writePod("p.pod", {{"m.txt", "m"}});
    std::filesystem::create_directory("many");
    // Makes 501 names, p0 to p500, for one archive. Pods are told apart by path and not by
    // content, so each link takes a place of its own.
    for (int i = 0; i < kMaxMountedPods + 1; ++i)
        std::filesystem::create_hard_link("p.pod", "many/p" + std::to_string(i) + ".pod");
    char error[256];
    for (int i = 0; i < kMaxMountedPods; ++i)
        ASSERT_EQ(pods.mount(("many\\p" + std::to_string(i) + ".pod").c_str(), error), 1) << i;
    // p0 to p499 fill the 500 places, so p500 is the first to be refused.
    EXPECT_EQ(pods.mount("many\\p500.pod", error), 0);
    EXPECT_STREQ(error, "Too many PODs already mounted");
    EXPECT_EQ(pods.mount("many\\p0.pod", error), 1);  // a remount frees its own place first
    // The remount of p0 went from 500 to 499 and back to 500. A check for a full table before the
    // dismount would have refused it.
    EXPECT_EQ(pods.podCount(), kMaxMountedPods);
}

TEST_F(PodMount, DismountFindsThePodByItsFullPathWithoutCase) {
    writePod("Pods/a.pod", {{"a.txt", "a"}});
    writePod("Pods/b.pod", {{"b.txt", "b"}});
    char error[256];
    ASSERT_EQ(pods.mount("pods\\a.pod", error), 1);
    ASSERT_EQ(pods.mount("pods\\b.pod", error), 1);
    // The pod was mounted as pods\a.pod: neither the letter case nor the kind of slash matters in
    // the comparison.
    pods.dismountPod("PODS/A.POD");
    EXPECT_EQ(mountedPaths(), std::vector<std::string>{"pods\\b.pod"});
    // A path that matches no mounted pod is ignored, without a fatal error.
    pods.dismountPod("pods\\none.pod");
    EXPECT_EQ(pods.podCount(), 1);
}

TEST_F(PodMount, RemountReadsEachPodAgainAndAMissingOneIsFatal) {
    writePod("a.pod", {{"old.txt", "old"}});
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    // Replaces the archive while it is mounted; the mounted pod still has the old member list
    // until remountAll opens the path again.
    writePod("a.pod", {{"new.txt", "new"}});
    pods.remountAll();
    int index = -1;
    EXPECT_NE(pods.findPodHolding("", "new.txt", index), nullptr);
    EXPECT_EQ(pods.findPodHolding("", "old.txt", index), nullptr);

    std::filesystem::remove("a.pod");
    // Unlike a failed mount, which returns 0, a failed remount stops the program, with the path
    // and the reason in the message.
    EXPECT_FATAL(pods.remountAll(), "Can't re-mount a.pod: File not found");
}

TEST_F(PodMount, InitNeedsAPodSetAndMountsOnlyIntoAnEmptyOne) {
    EXPECT_FATAL(CPod::init(nullptr), "CPod::init - No .POD to init!");
    writePod("a.pod", {{"a.txt", "a"}});
    dir.write("system/system.ini", "a.pod\r\n");
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    dir.write("b.pod", "");
    dir.write("system/system.ini", "b.pod\r\n");  // would be fatal if read: b.pod does not open
    // The pod mounted by hand makes the table non-empty, so init skips the start-up pods and the
    // count stays at 1.
    CPod::init(&pods);
    EXPECT_EQ(pods.podCount(), 1);
}

// ---- the start-up order ----

using StartupPods = PodSetTest;

// Kept in mount order. patch is not here because the start-up goes on without it, and the language
// pods, which mount between editor and airport, depend on the installed world.
const char* const kRequiredBuiltIns[] = {"startup",  "ui",       "uimaps", "editor", "airport",
                                         "runway",   "ils",      "navaid", "comm",   "centerdb",
                                         "waypoint", "geograph", "atc",    "globe",  "gentex"};

// The order checked is: override.ini, patch, the built-in pods with the language pods after
// editor, coast, the pods below aircraft, those in automount, and pod.ini last. As the first pod
// holding a path wins, an override beats everything and an extra pod only adds files.
TEST_F(StartupPods, WithoutSystemIniTheBuiltInListIsMountedInItsOrder) {
    for (const char* name : kRequiredBuiltIns) writePod(std::string("system/") + name + ".pod", {{name, name}});
    writePod("system/patch.pod", {{"patch", "p"}});
    writePod("system/coast.pod", {{"coast", "c"}});
    writePod("system/fr.pod", {{"fr", "f"}});
    // Offers one language, "fr", for which the start-up mounts system\fr.pod. The default world
    // lists none.
    struct French : CPodWorld {
        void listLanguageIds(StringList& ids) override { ids.append(new StringSB("fr")); }
    } french;
    CPodWorld* const previous = setPodWorld(&french);
    writePod("aircraft/c172/c172.pod", {{"plane", "a"}});
    dir.write("Automount/z.epd", "");
    ASSERT_TRUE(podtesting::writeBytes(dir / "Automount/z.epd", podtesting::buildEpd({})));
    writePod("override.pod", {{"over", "o"}});
    // The blank line and the override that does not exist are both passed over; a missing override
    // is not fatal.
    dir.write("system/override.ini", "override.pod\r\n\r\nmissing-override.pod\r\n");
    writePod("extra.pod", {{"extra", "e"}});
    dir.write("system/pod.ini", "extra.pod\n");
    mountStartupPodSet();
    // french is a local object, so the earlier world must be put back before the test ends, or the
    // global pointer would outlive it.
    setPodWorld(previous);

    // Pods found by a folder listing appear in upper case, because the listing upper-cases its
    // names; pods named in a list or built in keep their spelling.
    EXPECT_EQ(mountedPaths(), (std::vector<std::string>{"override.pod",         "system\\patch.pod",
                                                        "system\\startup.pod",  "system\\ui.pod",
                                                        "system\\uimaps.pod",   "system\\editor.pod",
                                                        "system\\fr.pod",       "system\\airport.pod",
                                                        "system\\runway.pod",   "system\\ils.pod",
                                                        "system\\navaid.pod",   "system\\comm.pod",
                                                        "system\\centerdb.pod", "system\\waypoint.pod",
                                                        "system\\geograph.pod", "system\\atc.pod",
                                                        "system\\globe.pod",    "system\\gentex.pod",
                                                        "system\\coast.pod",    "AIRCRAFT\\C172\\C172.POD",
                                                        "AUTOMOUNT\\Z.EPD",     "extra.pod"}));
    // The pod holding "startup" is still mounted, so a result of 0 shows that nothing connects the
    // file lookup to the pod set any more.
    SFileInfo info{};
    std::snprintf(info.name, sizeof info.name, "startup");
    EXPECT_EQ(getFileInfo(info), 0) << "the hooks are removed again";
}

TEST_F(StartupPods, WithoutSystemIniAMissingStartupPodIsFatalAndAMissingPatchPodIsNot) {
    for (const char* name : kRequiredBuiltIns)
        if (std::string(name) != "startup") writePod(std::string("system/") + name + ".pod", {{name, name}});
    // patch.pod comes before startup.pod in the order, so reaching this message shows that its
    // absence was accepted.
    EXPECT_FATAL(mountStartupPodSet(), "Unable to open pod file system\\startup.pod");
    EXPECT_EQ(mountedPaths(), std::vector<std::string>{}) << "patch.pod is missing too, silently";
}

TEST_F(StartupPods, SystemIniListsRequiredPodsOneALine) {
    writePod("a.pod", {{"a", "a"}});
    writePod("b.pod", {{"b", "b"}});
    // The list mixes a blank line with a last line that has no line end; b.pod comes first, so the
    // file's order counts and not the alphabet. No built-in pod exists here, which shows that
    // system.ini replaces the built-in list.
    dir.write("system/system.ini", "b.pod\r\n\r\na.pod");
    mountStartupPodSet();
    EXPECT_EQ(mountedPaths(), (std::vector<std::string>{"b.pod", "a.pod"}));

    pods.dismountAll();
    dir.write("system/system.ini", "a.pod\nnone.pod\n");
    EXPECT_FATAL(mountStartupPodSet(), "Unable to open pod file none.pod");
}

TEST_F(StartupPods, ListedNamesNeverLeaveTheProgramFolder) {
    std::filesystem::create_directory("program");
    writePod("outside.pod", {{"secret.txt", "s"}});
    writePod("program/inside.pod", {{"inside.txt", "i"}});
    // With program as the current folder, outside.pod is a real, readable pod one level above it.
    // Paths given to dir still start at the test's folder, hence their "program/" prefix.
    ScopedCurrentFolder programFolder(dir / "program");
    dir.write("program/system/system.ini", "inside.pod\n");
    // Tries to leave both by a relative step up and by a full path. Overrides are optional, so
    // both are dropped without an error.
    dir.write("program/system/override.ini", "..\\outside.pod\n" + dir / "outside.pod" + "\n");
    dir.write("program/system/scenery.ini", std::string(300, 'x') + "\n");
    mountStartupPodSet();
    EXPECT_EQ(mountedPaths(), std::vector<std::string>{"inside.pod"});

    // The same step out in the list of required pods counts as a pod that cannot be found, and is
    // therefore fatal.
    dir.write("program/system/system.ini", "../outside.pod\n");
    pods.dismountAll();
    EXPECT_FATAL(mountStartupPodSet(), "Unable to open pod file ../outside.pod");
}

TEST_F(StartupPods, MountIfPresentFindsPodsInsidePodsButMountsOnlyDiskFiles) {
    writePod("outer.pod", {{"inner.pod", "not a disk file"}});
    char error[256];
    ASSERT_EQ(pods.mount("outer.pod", error), 1);
    // mountIfPresent asks the file lookup whether the path exists. Without the pod hook inner.pod
    // would count as missing and, being required, would be fatal.
    installFileLookupOrder();
    pods.mountIfPresent("inner.pod", true);  // found, so not fatal; it cannot open
    EXPECT_EQ(pods.podCount(), 1);
}

// ---- searches ----

using PodSearch = PodSetTest;

TEST_F(PodSearch, FindFilesListsEachNameOnceInPodOrder) {
    // B.SIT is written before A.SIT, but the result lists A first: within a pod the members come
    // in name order.
    writePod("a.pod", {{"FLIGHTS\\B.SIT", "1"}, {"FLIGHTS\\A.SIT", "2"}, {"x.sit", "3"}, {"c.txt", "4"}});
    writePod("b.pod", {{"flights\\b.sit", "5"}, {"D.SIT", "6"}});
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    ASSERT_EQ(pods.mount("b.pod", error), 1);
    char slots[4][12];
    // A slot of 12 characters holds 11 and the closing zero, so FLIGHTS\A.SIT, 13 characters long,
    // ends after ".S".
    const int n = pods.findFiles(".sit", &slots[0][0], 4, 12);
    ASSERT_EQ(n, 3);                         // x.sit is lower case: the suffix is compared upper-cased, with case
    EXPECT_STREQ(slots[0], "FLIGHTS\\A.S");  // cut to the slot
    EXPECT_STREQ(slots[1], "FLIGHTS\\B.S");
    EXPECT_STREQ(slots[2], "D.SIT");
    // The capacity limits the returned count too: three names match, but two slots give 2.
    EXPECT_EQ(pods.findFiles(".SIT", &slots[0][0], 2, 12), 2);
}

TEST_F(PodSearch, FindFirstAndNextWalkEveryPatternOverEveryPod) {
    writePod("a.pod", {{"art\\a.pbm", "1"}, {"art\\b.raw", "2"}, {"snd\\c.wav", "3"}});
    writePod("b.pod", {{"ART\\D.PBM", "4"}, {"snd\\e.wav", "5"}});
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    ASSERT_EQ(pods.mount("b.pod", error), 1);
    SPodFindRecord record;
    std::vector<std::string> found;
    // Each pattern is tried on all pods before the next one starts, so D.PBM of the second pod
    // comes before c.wav of the first. The space after the semicolon is not part of the pattern,
    // and b.raw matches neither.
    for (bool more = pods.findFirst("art\\*.pbm; snd\\?.wav", record); more; more = pods.findNext(record)) {
        found.push_back(record.info.name);
        EXPECT_EQ(record.info.inPod, 1);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"art\\a.pbm", "ART\\D.PBM", "snd\\c.wav", "snd\\e.wav"}));
    // Once the search runs out, the record no longer names the last member found.
    EXPECT_STREQ(record.info.name, "");
    EXPECT_FALSE(pods.findFirst("", record));
}

TEST_F(PodSearch, FindPodHoldingAndByVolumeName) {
    writePod("a.pod", {{"art\\x.pbm", "1"}}, "Volume A");
    writePod("b.pod", {{"art\\y.pbm", "2"}, {"art\\z.pbm", "3"}}, "Volume B");
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1);
    ASSERT_EQ(pods.mount("b.pod", error), 1);
    int index = -1;
    EXPECT_EQ(pods.findPodHolding("art", "Z.PBM", index), pods.podAt(1));
    // The index is the member's place within its own pod: z.pbm follows y.pbm in b.pod, hence 1.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pods.findPodHolding("art", "w.pbm", index), nullptr);
    EXPECT_EQ(pods.findPodByVolumeName("Volume B"), pods.podAt(1));
    EXPECT_EQ(pods.findPodByVolumeName("volume b"), nullptr);
}

// ---- listings ----

using Listings = PodSetTest;

TEST_F(Listings, ListPodFilesSearchesEveryLevelAndSortsUpperCased) {
    dir.write("Aircraft/b.pod", "");
    dir.write("Aircraft/sub/deeper/A.Pod", "");
    dir.write("Aircraft/notes.txt", "");
    dir.write("Aircraft/xpod", "");  // the last three characters decide
    // A folder whose name ends in the extension must not be listed as a file.
    std::filesystem::create_directory("Aircraft/folder.pod");
    StringList list;
    listPodFiles("aircraft", "pod", list, "");
    EXPECT_EQ(namesOf(list),
              (std::vector<std::string>{"AIRCRAFT\\B.POD", "AIRCRAFT\\SUB\\DEEPER\\A.POD", "AIRCRAFT\\XPOD"}));
    // One list collects both calls, so a count of 0 covers the step up to ".." as well as the
    // drive prefix.
    StringList none;
    listPodFiles("..", "pod", none, "");
    listPodFiles("aircraft", "pod", none, "/");  // a drive root names nothing here
    EXPECT_EQ(none.count(), 0u);
    EXPECT_EQ(listDrives(none), 0);
}

TEST_F(Listings, ListFilesRecursiveEntersOnlyMatchingFolders) {
    dir.write("maps/a.map", "");
    dir.write("maps/in.map/b.map", "");
    dir.write("maps/skipped/c.map", "");
    dir.write("top.map", "");
    StringList list;
    // The pattern applies to folders as well: in.map matches and is entered, skipped does not, so
    // its c.map stays out. Names keep their case here, unlike in listPodFiles.
    listFilesRecursive("maps", "*.map", list, "");
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"maps\\a.map", "maps\\in.map\\b.map"}));
    StringList top;
    // With an empty folder the names get no leading backslash, and maps is not entered because it
    // does not match *.map.
    listFilesRecursive("", "*.map", top, "");
    EXPECT_EQ(namesOf(top), std::vector<std::string>{"top.map"});
}

TEST(NameLists, SortedUniqueAndShared) {
    StringList list;
    fillList(list, {"b.pod", "A.POD", "a.pod", "c.pod", "B.POD", "b.pod"});
    makeSortedUniqueList(list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"A.POD", "B.POD", "C.POD"}));

    StringList shared;
    // x occurs three times and y twice when case is ignored, so one copy of each stays; z and w
    // occur once and go.
    fillList(shared, {"x", "Y", "z", "y", "X", "x", "w"});
    keepSharedNames(shared);
    EXPECT_EQ(namesOf(shared), (std::vector<std::string>{"X", "Y"}));
}

// ---- asset lists ----

using AssetLists = PodSetTest;

TEST_F(AssetLists, ArtFilesBringTheirCompanionsThatExist) {
    dir.write("art/PANEL.ACT", "");
    dir.write("art/panel.opa", "");
    StringList list;
    // A name without a folder is placed in art. panel.raw itself was never written, yet it is
    // listed: only the companions have to exist.
    findArtFile("panel.raw", list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"art\\PANEL.RAW", "art\\PANEL.ACT", "art\\PANEL.OPA"}));

    dir.write("Art/Sub/X.AAI", "");
    StringList held;
    // A name that already has a folder gets no second "art\" in front. Of the possible companions
    // only X.AAI exists here.
    findArtFile("art\\sub\\x.pbm", held);
    EXPECT_EQ(namesOf(held), (std::vector<std::string>{"ART\\SUB\\X.PBM", "ART\\SUB\\X.AAI"}));
}

// The model gets its folder and no companion, while the sound brings its .VOL file because that
// exists. As with art, the named files themselves need not exist.
TEST_F(AssetLists, ModelAndSoundFiles) {
    dir.write("sound/engine.vol", "");
    StringList list;
    findModelFile("c172.lod", list);
    findSoundFile("engine.wav", list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"models\\c172.lod", "sound\\engine.wav", "sound\\engine.VOL"}));
}

// ---- listings and links ----

// A program folder below the test's folder, so that there is an outside to link to.
class LinkedListings : public PodSetTest {
protected:
    // The pods and folders are made first and the current folder changes last, because "program"
    // is created relative to the test's folder.
    LinkedListings() {
        std::filesystem::create_directory("program");
        writePod("outside/x.pod", {{"x", "x"}});
        writePod("program/automount/a.pod", {{"a", "a"}});
        writePod("program/shared/s.pod", {{"s", "s"}});
        // An empty system.ini requires no pods; without the file the start-up would fail on the
        // first missing built-in pod.
        dir.write("program/system/system.ini", "");
        programFolder.emplace(dir / "program");
    }
    // A relative target is resolved from the folder that holds the link and not from the current
    // folder: "../shared" placed in automount leads to program/shared.
    void link(const std::string& target, const std::string& at) {
        std::filesystem::create_symlink(target, dir / ("program/automount/" + at));
    }
    // Optional so that the change of folder can wait until the constructor body has written the
    // files. As a member of the derived class it is destroyed before the fixture's own members.
    std::optional<ScopedCurrentFolder> programFolder;
};

TEST_F(LinkedListings, ALinkBackUpTheTreeIsNotFollowed) {
    struct Case {
        const char* target;
        const char* at;
    };
    // self, again and deeper/up lead back to automount itself, up to the program folder above it.
    // Following self would list a.pod again as AUTOMOUNT\SELF\A.POD, and so on without end.
    const Case cases[] = {{".", "self"}, {"..", "up"}, {"../automount", "again"}, {"..", "deeper/up"}};
    for (const Case& c : cases) {
        // deeper must exist before the link deeper/up can be made; in later rounds the call
        // changes nothing.
        std::filesystem::create_directories(dir / "program/automount/deeper");
        link(c.target, c.at);
        StringList list;
        listPodFiles("AUTOMOUNT", "POD", list, "");
        EXPECT_EQ(namesOf(list), std::vector<std::string>{"AUTOMOUNT\\A.POD"}) << c.at;
        StringList matching;
        // "*" matches every folder name, so it is not the pattern that keeps the link from being
        // entered.
        listFilesRecursive("automount", "*", matching, "");
        EXPECT_EQ(namesOf(matching), std::vector<std::string>{"automount\\a.pod"}) << c.at;
        mountStartupPodSet();
        EXPECT_EQ(mountedPaths(), std::vector<std::string>{"AUTOMOUNT\\A.POD"}) << c.at;
        pods.dismountAll();
        // Removes the link and not its target, so that each case runs with a single link in place.
        std::filesystem::remove(dir / ("program/automount/" + std::string(c.at)));
    }
}

TEST_F(LinkedListings, LinksOutOfTheProgramFolderAreLeftOutAndLinksInsideItFollowed) {
    link(dir / "outside", "out");
    link(dir / "outside/x.pod", "x.pod");
    link("../outside/x.pod", "relative.pod");
    link("../shared", "inner");
    link("../shared/s.pod", "s.pod");
    StringList list;
    listPodFiles("automount", "pod", list, "");
    // s.pod is listed twice, through the linked folder and through its own link: duplicates are
    // removed by name, not by the file they lead to.
    EXPECT_EQ(namesOf(list),
              (std::vector<std::string>{"AUTOMOUNT\\A.POD", "AUTOMOUNT\\INNER\\S.POD", "AUTOMOUNT\\S.POD"}));
    StringList matching;
    listFilesRecursive("automount", "*", matching, "");
    EXPECT_EQ(namesOf(matching),
              (std::vector<std::string>{"automount\\a.pod", "automount\\inner\\s.pod", "automount\\s.pod"}));

    // a start folder that is itself a link out lists nothing
    std::filesystem::create_directory_symlink(dir / "outside", dir / "program/maps");
    StringList maps;
    // The target folder does hold x.pod, so the empty list comes from refusing the link and not
    // from a lack of pods.
    listPodFiles("maps", "pod", maps, "");
    EXPECT_EQ(maps.count(), 0u);
}

}  // namespace
