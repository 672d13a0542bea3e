/*
 * Raises a fatal error in a child process with the quit flag already set, then reads the log it
 * left behind.
 */
#include "app/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/gtfo.h"
#include "wincore/winmain.h"

namespace {

std::string readLog() {
    // Binary mode keeps the "\r\n" that the test looks for.
    std::ifstream in("gtfo.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FatalHandlerTest, QuittingAlreadyWritesTheLogButShowsNoBox) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An old log could otherwise satisfy the check below.
    std::remove("gtfo.txt");
    EXPECT_EXIT(
        {
            installFatalHandler();
            quitRequested = 1;
            GTFO("late fault");
        },
        ::testing::ExitedWithCode(1), "^$");
    EXPECT_NE(readLog().find("Msg: late fault\r\n"), std::string::npos);
}

}  // namespace
