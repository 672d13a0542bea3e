/*
 * Drives the menu commands and pod builders against a temporary folder, with scripted answers in
 * place of the dialogs. The answers in screens.entries are used up in the order the prompts come,
 * so each list follows the builder's own sequence. A fake world supplies the aircraft file lists,
 * and small real pods act as filters. Results are read back from the finished pod, from level.lst
 * and from the record of prompts shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/podset.h"
#include "engine/podfile.h"
#include "engine/testing/podbuilder.h"
#include "shape/filemanager.h"
#include "shape/testing/filemanager_screens.h"

namespace {

// The files each aircraft description uses, as the vehicle would list them.
std::map<std::string, std::vector<std::string>> aircraftFiles;
// Recorded while the files are being listed, because withPodTable has restored podSet by the time
// the command returns.
bool podTableDetached = false;

bool listFakeAircraft(const char* nfo, std::vector<std::string>& files) {
    podTableDetached = podSet == nullptr;
    // The lookup is exact, so the scripted choice must be spelled like the map's key; any other
    // name makes the listing fail.
    const auto it = aircraftFiles.find(nfo);
    if (it == aircraftFiles.end()) return false;
    files.insert(files.end(), it->second.begin(), it->second.end());
    return true;
}

// The fake aircraft for the life of the object.
struct ScopedAircraft : CFileManagerWorld {
    CFileManagerWorld* previous;
    // The map is filled before the world is installed. It is shared by all objects of this type,
    // so only one should live at a time.
    explicit ScopedAircraft(std::map<std::string, std::vector<std::string>> files) {
        aircraftFiles = std::move(files);
        previous = setFileManagerWorld(this);
    }
    ~ScopedAircraft() override {
        setFileManagerWorld(previous);
        aircraftFiles.clear();
    }
    bool listAircraftFiles(const char* nfo, std::vector<std::string>& files) override {
        return listFakeAircraft(nfo, files);
    }
};

void writePod(const FileManagerFolder& f, const std::string& path, const std::vector<std::string>& names) {
    podtesting::PodContent content;
    // All members get the same bytes and time, since the filters look only at names.
    for (const std::string& n : names) content.members.push_back({n, "in a pod", 1400000000});
    const podtesting::Bytes bytes = podtesting::buildPod2(content);
    f.write(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::string> membersOf(const char* path) {
    CPodFile pod;
    std::vector<std::string> out;
    // A pod that cannot be opened gives an empty list, so a failed build shows as a mismatch in
    // the test.
    if (!pod.openPodFile(path)) return out;
    for (const SPodEntry& e : pod.entries) out.emplace_back(e.name);
    return out;
}

TEST(AircraftPod, HoldsNothingOfTheStartupOrCommonAircraftPods) {
    FileManagerFolder f;
    writePod(f, "system/startup.pod", {"ART\\PANEL.RAW"});
    writePod(f, "aircraft/accommon.pod", {"SOUND\\ENGINE.WAV"});
    for (const char* p : {"world/plane.nfo", "art/panel.raw", "sound/engine.wav", "world/plane.amp", "art/own.raw"})
        f.write(p, "bytes");
    // Six names come in and three stay: PLANE.AMP is listed twice in different case, the panel is
    // in the startup pod and the engine sound is in the common one.
    ScopedAircraft aircraft({{"world\\plane.nfo",
                              {"world\\plane.nfo", "art\\panel.raw", "SOUND\\ENGINE.WAV", "world\\plane.amp",
                               "art\\own.raw", "WORLD\\PLANE.AMP"}}});
    // The aircraft, the pod's file name and its volume name, in the order they are asked.
    f.screens.entries = {std::string("world\\plane.nfo"), std::string("PLANE.POD"), std::string("Plane")};
    int dummy = 0;
    CZylPod* saved = podSet;
    // It has to be non-null beforehand, or the check that the table was detached would prove
    // nothing.
    podSet = reinterpret_cast<CZylPod*>(&dummy);  // a pod table that must not be touched
    CZylFileManager fm;
    EXPECT_TRUE(fm.runMenuCommand('d'));
    podSet = saved;
    EXPECT_TRUE(podTableDetached);
    EXPECT_EQ(f.screens.shown("choose: "), std::vector<std::string>{"Select aircraft to add world *.nfo"});
    EXPECT_EQ(f.screens.shown("yesno: "), std::vector<std::string>{"Filter against other .pod files?"});
    EXPECT_EQ(membersOf("aircraft\\PLANE.POD"),
              (std::vector<std::string>{"ART\\OWN.RAW", "WORLD\\PLANE.AMP", "WORLD\\PLANE.NFO"}));
}

TEST(SharedAircraftPod, AircraftSharingNothingGiveTheMessage) {
    FileManagerFolder f;
    ScopedAircraft aircraft({{"a.nfo", {"A.NFO", "COMMON\\ONE.TXT"}}, {"b.nfo", {"B.NFO", "COMMON\\TWO.TXT"}}});
    f.screens.entries = {std::string("a.nfo"), std::string("b.nfo")};
    // Yes brings the second aircraft, No ends the choosing.
    f.screens.yesNo = {true, false};
    CZylFileManager fm;
    fm.buildSharedAircraftPod();
    EXPECT_EQ(f.screens.shown("message: "),
              std::vector<std::string>{"There were no shared files for the specified pods."});
    // No list file means the job stopped before it began to write.
    EXPECT_FALSE(std::filesystem::exists(f.folder / "level.lst"));
}

TEST(SharedAircraftPod, KeepsWhatTwoAircraftUseLessTheStartupPod) {
    FileManagerFolder f;
    writePod(f, "system/startup.pod", {"ART\\PANEL.RAW"});
    f.write("common/shared.txt", "shared");
    f.write("art/panel.raw", "panel");
    // Both aircraft use the shared text and the panel. The spellings of the text meet once
    // upper-cased, and the startup pod then removes the panel.
    ScopedAircraft aircraft({{"a.nfo", {"A.NFO", "common\\shared.txt", "ART\\PANEL.RAW", "common\\shared.txt"}},
                             {"b.nfo", {"B.NFO", "COMMON\\SHARED.TXT", "ART\\PANEL.RAW"}}});
    f.screens.entries = {std::string("a.nfo"), std::string("b.nfo"), std::string("SHARED.POD"), std::string("Shared")};
    f.screens.yesNo = {true, false};
    CZylFileManager fm;
    fm.buildSharedAircraftPod();
    EXPECT_EQ(f.read("level.lst"), "COMMON\\SHARED.TXT\r\n");
    // read through the file lookup, which without hooks is the disk
    EXPECT_EQ(membersOf("aircraft\\SHARED.POD"), std::vector<std::string>{"COMMON\\SHARED.TXT"});
}

TEST(SceneryTexturePod, AFileEntryCollectsBelowDataAndAPlainFolderBelowDATA) {
    FileManagerFolder f;
    f.write("data/tex1/a.raw", "a");
    f.write("data/tex2/deeper/b.ACT", "b");
    f.write("data/tex2/notes.txt", "not a texture");
    f.write("data/plain/c.tif", "c");
    // The blank line must be passed over; taken as a folder it would collect everything below data
    // a second time.
    f.write("folders.txt", "tex1\r\n\r\ntex2\r\n");
    f.screens.entries = {std::string("file:folders.txt"), std::string("plain"), std::string("TEX.POD"),
                         std::string("Textures")};
    f.screens.yesNo = {true, false};
    CZylFileManager fm;
    fm.buildSceneryTexturePod();
    // Sorted without regard to case: plain, tex1, tex2. The subfolder's file is found, and
    // notes.txt is left out by its extension.
    EXPECT_EQ(f.read("level.lst"), "DATA\\plain\\c.tif\r\ndata\\tex1\\a.raw\r\ndata\\tex2\\deeper\\b.ACT\r\n");
    EXPECT_EQ(f.screens.shown("filename: "), std::vector<std::string>{"Enter .pod file to create scenery pod"});
    EXPECT_EQ(membersOf("scenery\\TEX.POD").size(), 3u);
}

TEST(SceneryDataPod, NoFilesEndTheJob) {
    FileManagerFolder f;
    f.write("data/empty/readme.txt", "x");
    // Only the folder is scripted; the question about more directories gets No.
    f.screens.entries = {std::string("empty")};
    CZylFileManager fm;
    fm.buildSceneryDataPod();
    EXPECT_EQ(f.screens.shown("error: "),
              std::vector<std::string>{"No data files exist for the specified directories."});
}

TEST(MenuKeys, LowerCaseActsAsUpperAndEscapeLeaves) {
    FileManagerFolder f;
    CZylFileManager fm;
    EXPECT_TRUE(fm.runMenuCommand('f'));  // the tile question, cancelled
    EXPECT_EQ(f.screens.shown("integer: "), std::vector<std::string>{"Enter lower left GlobeTile X:"});
    EXPECT_TRUE(fm.runMenuCommand('2'));  // answered No
    EXPECT_EQ(f.screens.shown("yesno: "),
              std::vector<std::string>{"Are you sure you want to extract ALL FILES from a .POD?"});
    EXPECT_FALSE(std::filesystem::exists(f.folder / "art"));
    // A key without a command is ignored and keeps the menu open.
    EXPECT_TRUE(fm.runMenuCommand('q'));
    EXPECT_FALSE(fm.runMenuCommand(27));
}

TEST(MenuKeys, ExtractAllMakesTheFoldersAndAsks) {
    FileManagerFolder f;
    f.screens.yesNo = {true};
    CZylFileManager fm;
    EXPECT_TRUE(fm.runMenuCommand('2'));
    // Four of the twelve folders stand for the whole set.
    for (const char* folder : {"art", "data", "world", "ui"}) EXPECT_TRUE(std::filesystem::is_directory(f.folder / folder));
    EXPECT_EQ(f.screens.shown("browse: "), std::vector<std::string>{"Select POD file to extract"});
}

}  // namespace
