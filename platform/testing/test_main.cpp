// The main of every test program. The tests run in a fresh folder of the program's own,
// made current before the first test and removed with everything in it after the last, so
// test programs running side by side never meet in a file, and nothing is left in the
// build. $TMPDIR points into that folder too, so the tests' own temporary folders go with it.
// ZYL_TEST_KEEP_FOLDER=1 keeps the folder to look at after a failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/testing/temp_folder.h"

namespace {

// Handed to the copies of the program that threadsafe death tests start, which begin in the
// folder the program was started from.
constexpr const char* kFolderVariable = "ZYL_TEST_FOLDER";

bool isDeathTestChild(int argc, char** argv) {
    constexpr const char kFlag[] = "--gtest_internal_run_death_test";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) return true;
    return false;
}

std::string programName(const char* argv0) {
    const std::string name = std::filesystem::path(argv0 ? argv0 : "").filename().string();
    return name.empty() ? "test" : name;
}

}  // namespace

int main(int argc, char** argv) {
    const bool deathTestChild = isDeathTestChild(argc, argv);
    const std::string name = programName(argc > 0 ? argv[0] : nullptr);
    testing::InitGoogleTest(&argc, argv);

    if (deathTestChild) {
        // The child runs in its parent's folder and leaves the removing to it.
        const char* folder = std::getenv(kFolderVariable);
        if (folder && chdir(folder) != 0) std::perror(folder);
        return RUN_ALL_TESTS();
    }

    const std::string folder = testfolders::makeUniqueFolder(name + ".");
    if (folder.empty()) {
        std::perror("cannot make the test folder");
        return 1;
    }
    std::error_code ignored;
    const std::filesystem::path started = std::filesystem::current_path(ignored);
    setenv(kFolderVariable, folder.c_str(), 1);
    setenv("TMPDIR", folder.c_str(), 1);
    if (chdir(folder.c_str()) != 0) {
        std::perror(folder.c_str());
        testfolders::removeTree(folder);
        return 1;
    }

    const int result = RUN_ALL_TESTS();

    if (!started.empty()) std::filesystem::current_path(started, ignored);
    if (std::getenv("ZYL_TEST_KEEP_FOLDER"))
        std::printf("test folder kept: %s\n", folder.c_str());
    else
        testfolders::removeTree(folder);
    return result;
}
