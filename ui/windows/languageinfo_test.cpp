#include "ui/windows/languageinfo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/temp_folder.h"

namespace {

TEST(LanguageIds, OneIdPerLanguageOfTheFile) {
    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    dir.write("data/Languages.dat",
              "<bgno>\n\t<info>\n\t<bgno>\n\t\t<name>\n\t\tFrancais\n\t\t<id  >\n\t\tfr\n\t\t<msgf>\n\t\t\n\t<endo>\n"
              "\t<info>\n\t<bgno>\n\t\t<name>\n\t\tDeutsch\n\t\t<id  >\n\t\tde\n\t<endo>\n<endo>\n");
    StringList ids;
    listLanguageIds(ids);
    ASSERT_EQ(ids.count(), 2u);
    EXPECT_STREQ(ids.at(1)->text(), "fr");
    EXPECT_STREQ(ids.at(2)->text(), "de");

    StringList none;
    std::filesystem::remove(std::filesystem::path(dir.path()) / "data/Languages.dat");
    listLanguageIds(none);
    EXPECT_EQ(none.count(), 0u);
}

}  // namespace
