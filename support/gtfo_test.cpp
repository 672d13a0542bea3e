#include "support/gtfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/testing/fatal_testing.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_hook.h"

namespace {

std::string readLog() {
    std::ifstream in("gtfo.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder of the running test, made when missing.
std::filesystem::path testFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::absolute(std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::create_directories(folder);
    return folder;
}

// Each test keeps its log in a folder of its own, named after the test below the test
// program's folder, where the copy of the program that runs a death test starts as well:
// parent and child meet in the same folder.
class GtfoTest : public ::testing::Test {
protected:
    ~GtfoTest() override {
        std::error_code ignored;
        std::filesystem::current_path(folder_.parent_path(), ignored);
        testfolders::removeTree(folder_.string());
    }
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

private:
    const std::filesystem::path folder_ = testFolder();
    ScopedCurrentFolder here_{folder_.string()};
};

TEST_F(GtfoTest, AppendsTheRecordAndExitsWithOne) {
    EXPECT_EXIT(
        {
            gtfoFile = "C:\\src\\deep/folder\\engine.cpp";
            gtfoLine = 42;
            errno = 2;
            gtfo("Cannot open %s", "x.pod");
        },
        ::testing::ExitedWithCode(1), "Cannot open x.pod\n\nFile: engine.cpp\nLine: 42");
    const std::string log = readLog();
    const std::string dashes(64, '-');
    EXPECT_EQ(log.rfind(dashes + "\r\nMsg: Cannot open x.pod\r\nFile: engine.cpp line 42\r\nTime: ", 0), 0u) << log;
    EXPECT_NE(log.find("\r\nerrno = 2 ("), std::string::npos) << log;
    // "Time: " carries the 24-character form of the local date and time.
    const auto time = log.find("Time: ") + 6;
    EXPECT_EQ(log.find("\r\n", time) - time, 24u);
}

void faultAgain(const char*, const char*, int) { GTFO("second"); }

TEST_F(GtfoTest, AFaultWhileReportingIsRecursiveAndExitsWithThree) {
    EXPECT_EXIT(
        {
            useFatalHandler(faultAgain);
            GTFO("first");
        },
        ::testing::ExitedWithCode(3), "abnormal program termination");
    const std::string log = readLog();
    EXPECT_NE(log.find("Msg: first\r\n"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 17), "Recursive GTFO!\r\n");
}

TEST_F(GtfoTest, LongMessagesAreCut) {
    const std::string huge(10000, 'y');
    try {
        ScopedFatalCatcher catcher;
        GTFO("%s", huge.c_str());
        FAIL();
    } catch (const FatalError& e) {
        EXPECT_EQ(std::string(e.what()).size(), 4095u);
        EXPECT_EQ(e.file, "gtfo_test.cpp");
    }
}

}  // namespace
