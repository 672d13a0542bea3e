/*
 * Pins the text to kProgramVersion, so changing the constant fails here.
 */
#include "ui/windows/versiontext.h"

#include <gtest/gtest.h>

#include "support/stringsb.h"

TEST(VersionText, MajorMinorAndBuildFromTheVersionRecord) {
    StringSB text;
    EXPECT_STREQ(versionText(text).text(), "2.0.1");
}
