/*
 * Checks the language list and the choice made from it, using real files in a temporary folder
 * that is the current folder during each test. The fixture writes a message file and a list with
 * one built-in and one translated language. Tests then vary the setting, the list or a marker
 * file, and look at the language picked, the setting afterwards and a translated word.
 */
#include "ui/windows/languageinfo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_value.h"
#include "support/translate.h"

namespace {

// The second entry has no message file tag at all, yet its id is listed like the first one's.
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

    // Uses a fresh list because listLanguageIds appends to whatever the list already holds.
    StringList none;
    std::filesystem::remove(std::filesystem::path(dir.path()) / "data/Languages.dat");
    listLanguageIds(none);
    EXPECT_EQ(none.count(), 0u);
}

// ---- choosing and applying a language ----

class LanguageChoice : public ::testing::Test {
protected:
    LanguageChoice() {
        dir_.write("data/deutsch.msg", "Messages\n0\nDouble-byte\n0\nFont\n\"Arial\"\n\"Quit\", \"Beenden\"\n");
        writeList({{"English", "ENG", ""}, {"Deutsch", "DEU", "data\\deutsch.msg"}});
    }
    // The message table is global, so a translation loaded by startupLanguage must not stay for
    // later tests.
    ~LanguageChoice() override { unloadMessageFile(); }
    struct SEntry {
        const char* name;
        const char* id;
        const char* messages;
    };
    // Replaces the whole file; each call leaves only the given entries.
    void writeList(std::initializer_list<SEntry> entries) {
        std::string text = "<bgno>\n";
        for (const SEntry& e : entries)
            text += std::string("\t<info>\n\t<bgno>\n\t\t<name>\n\t\t") + e.name + "\n\t\t<id  >\n\t\t" + e.id +
                    "\n\t\t<msgf>\n\t\t" + e.messages + "\n\t<endo>\n";
        dir_.write("data/Languages.dat", text + "<endo>\n");
    }
    static void setSetting(const char* id) { std::snprintf(language, sizeof language, "%s", id); }
    // Returns a copy of the name, as the choice points into a list that ends with this function.
    // Picking does not change the setting, but it does delete a marker file it acts on.
    static std::string picked() {
        CLanguageInfo list;
        const SLanguageInfo* choice = list.pickLanguage();
        return choice ? std::string(choice->name.text()) : std::string("none");
    }

    // The order counts: the current folder takes its path from the temporary folder, and is left
    // again before that one is destroyed.
    TempFolder dir_;
    ScopedCurrentFolder current_{dir_.path()};
    ScopedValue<char[64]> setting_{language};
};

TEST_F(LanguageChoice, TheSettingChoosesTheLanguageAndAnEmptyOneTheBuiltInLanguage) {
    setSetting("DEU");
    startupLanguage();
    EXPECT_STREQ(language, "DEU");
    EXPECT_STREQ(translateText("Quit"), "Beenden");
    setSetting("");
    // Nothing matches an empty setting, so the built-in language is chosen and its id becomes the
    // setting.
    startupLanguage();
    EXPECT_STREQ(language, "ENG");
    EXPECT_STREQ(translateText("Quit"), "Quit") << "the table was emptied";
    setSetting("deu");
    EXPECT_EQ(picked(), "English") << "ids match exactly";
}

TEST_F(LanguageChoice, AMarkerFileChoosesItsLanguageOnceAndIsDeleted) {
    setSetting("DEU");
    dir_.write("Language.ENG", "");
    EXPECT_EQ(picked(), "English");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_.path()) / "Language.ENG"));
    EXPECT_EQ(picked(), "Deutsch") << "the next start goes by the setting again";
}

TEST_F(LanguageChoice, TheFirstOfTwoEqualIdsWinsAndNoneBuiltInMeansNoChoice) {
    writeList({{"Erstes", "DEU", "data\\deutsch.msg"}, {"Zweites", "DEU", "data\\deutsch.msg"}});
    setSetting("DEU");
    EXPECT_EQ(picked(), "Erstes");
    // No id matches and both entries name a message file, so every pass of the choice ends empty.
    setSetting("FRA");
    EXPECT_EQ(picked(), "none");
    startupLanguage();
    EXPECT_STREQ(language, "") << "no language empties the setting";
}

TEST_F(LanguageChoice, AnIdOtherThanLettersAndDigitsIsNeverOffered) {
    writeList({{"Outside", "../x", ""}, {"English", "ENG", ""}});
    std::filesystem::create_directories(std::filesystem::path(dir_.path()) / "Language..");
    dir_.write("Language../x", "");
    dir_.write("x", "");
    // The setting equals the first entry's id and that entry names no message file, so only the
    // check of the id keeps it from being picked. English then wins as the built-in language.
    setSetting("../x");
    EXPECT_EQ(picked(), "English");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir_.path()) / "x"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir_.path()) / "Language../x"));
    StringList ids;
    listLanguageIds(ids);
    ASSERT_EQ(ids.count(), 1u);
    EXPECT_STREQ(ids.at(1)->text(), "ENG");
}

}  // namespace
