// Feeds arbitrary pod lists to the pod set's start-up. The input, cut at NUL bytes, gives
// system\override.ini, system\system.ini, system\pod.ini and system\scenery.ini in turn
// (system.ini is always written, so no built-in pod is required). The program folder holds
// a few pods, links back up the tree and links out of it. Whatever the lists say, the
// start-up must end, the folder listings must not bring in a pod from outside the program
// folder (a list may still name one through a link the user made), and every look-up
// must give what a search of each mounted pod in mount order gives.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/gtfo.h"
#include "support/filelookup.h"
#include "core/base/podset.h"
#include "engine/podfile.h"
#include "engine/testing/podbuilder.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::string programRoot;

void writePod(const std::string& path, std::vector<podtesting::Member> members) {
    podtesting::PodContent content;
    content.members = std::move(members);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    podtesting::writeBytes(path, podtesting::buildPod2(content));
}

void writeFile(const char* path, const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(path, "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// The first pod in mount order holding the name, as its path and the member's offset.
std::string searchEveryPod(const CZylPod& pods, const char* name) {
    for (int i = 0; i < pods.podCount(); ++i) {
        const CPodFile& pod = *pods.podAt(i);
        const int member = pod.findEntry(name);
        if (member >= 0)
            return std::string(pod.path) + "@" + std::to_string(pod.entries[static_cast<std::size_t>(member)].offset);
    }
    return "";
}

std::string lookedUp(CZylPod& pods, const char* name) {
    SFileInfo info{};
    if (std::strlen(name) >= sizeof info.name) return "";
    std::strcpy(info.name, name);
    return pods.lookup(info) ? std::string(info.path) + "@" + std::to_string(info.offset) : "";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterFreshFolder("podset_fuzz");
    const std::string outside = fuzztesting::workFolder + "/outside";
    programRoot = fuzztesting::workFolder + "/program";
    writePod(outside + "/out.pod", {{"secret.txt", "outside"}});
    std::filesystem::create_directories(programRoot + "/system");
    std::filesystem::current_path(programRoot);
    writePod("a.pod", {{"shared.txt", "a"}, {"A\\ONE.TXT", "a1"}, {"a\\one.txt", "a2"}});
    writePod("b.pod", {{"shared.txt", "b"}, {"b.txt", "b"}});
    writePod("system/c.pod", {{"Shared.TXT", "c"}, {"c.txt", "c"}});
    writePod("AUTOMOUNT/d.pod", {{"d.txt", "d"}, {"b.txt", "d"}});
    writePod("Aircraft/Plane/e.pod", {{"e.txt", "e"}});
    std::filesystem::create_directory_symlink(".", "AUTOMOUNT/self");
    std::filesystem::create_directory_symlink("..", "AUTOMOUNT/up");
    std::filesystem::create_directory_symlink(outside, "AUTOMOUNT/out");
    std::filesystem::create_symlink(outside + "/out.pod", "AUTOMOUNT/out.pod");
    std::filesystem::create_symlink("../outside/out.pod", "linked.pod");
    // the fatal report cannot be written where its file's name is a folder
    std::filesystem::create_directories("gtfo.txt");
    // The start-up goes on past a fatal report (a required pod missing): thrown through it,
    // the report left the list it was reading open, a file for every such input.
    useFatalHandler(&fuzztesting::countFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const char* const lists[] = {"system/override.ini", "system/system.ini", "system/pod.ini", "system/scenery.ini"};
    const std::uint8_t* at = data;
    const std::uint8_t* end = data + size;
    for (const char* list : lists) {
        const std::uint8_t* cut =
            static_cast<const std::uint8_t*>(std::memchr(at, 0, static_cast<std::size_t>(end - at)));
        const std::uint8_t* stop = cut ? cut : end;
        if (at < end || list == lists[1])
            writeFile(list, at, static_cast<std::size_t>(stop - at));
        else
            std::remove(list);
        at = cut ? cut + 1 : end;
    }

    // the lines of the lists, as the start-up reads them
    std::set<std::string> lines;
    for (const std::uint8_t* p = data; p < end;) {
        const std::uint8_t* line = p;
        while (p < end && *p != '\n' && *p != 0) ++p;
        std::string text(line, p);
        while (!text.empty() && text.back() == '\r') text.pop_back();
        lines.insert(text);
        if (p < end) ++p;
    }

    CZylPod pods;
    CZylPod* saved = podSet;
    podSet = &pods;
    mountStartupPodSet();
    check(pods.podCount() <= kMaxMountedPods);
    std::vector<std::string> names(lines.begin(), lines.end());
    for (const char* name : {"shared.txt", "SHARED.TXT", "a\\one.txt", "b.txt", "secret.txt", "e.txt"})
        names.emplace_back(name);
    for (int i = 0; i < pods.podCount(); ++i) {
        const CPodFile& pod = *pods.podAt(i);
        std::string disk, real;
        check(platform::resolvePath(pod.path, disk) && platform::realPath(disk, real));
        if (real.compare(0, programRoot.size() + 1, programRoot + "/") != 0) check(lines.count(pod.path) == 1);
        for (const SPodEntry& e : pod.entries) names.emplace_back(e.name);
    }
    for (const std::string& name : names) check(lookedUp(pods, name.c_str()) == searchEveryPod(pods, name.c_str()));
    podSet = saved;
    return 0;
}
