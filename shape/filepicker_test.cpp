/*
 * Runs matchWildcard over a table of patterns, names and case flags and compares each answer with
 * the one expected.
 */
#include "shape/filepicker.h"

#include <gtest/gtest.h>

namespace {

TEST(MatchWildcard, StarsQuestionMarksAndCase) {
    struct Case {
        const char* pattern;
        const char* name;
        int caseSensitive;
        bool matches;
    };
    // The last row puts eight stars before a b the name lacks; a matcher that retried every star
    // would take enormously long here.
    const Case cases[] = {
        {"*.*", "PLANE.POD", 0, true},
        {"*.*", "README", 0, false},  // "*.*" needs a dot
        {"*.*", ".", 0, true},
        {"a*", "A", 0, true},
        {"a*", "A", 1, false},
        {"a*", "abc", 1, true},
        {"?", "", 0, false},
        {"?", "x", 0, true},
        {"??", "x", 0, false},
        {"*", "", 0, true},
        {"", "", 0, true},
        {"", "x", 0, false},
        {"*.pod", "SYSTEM\\STARTUP.POD", 0, true},
        {"*.pod", "startup.pod.bak", 0, false},
        {"s*p*.?od", "STARTUP.POD", 0, true},
        {"**x", "abx", 0, true},
        {"*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0, false},
    };
    // EXPECT_EQ lets the later rows run after a mismatch, and the streamed text tells which row
    // failed.
    for (const Case& c : cases)
        EXPECT_EQ(matchWildcard(c.pattern, c.name, c.caseSensitive), c.matches)
            << c.pattern << " / " << c.name << " / " << c.caseSensitive;
}

}  // namespace
