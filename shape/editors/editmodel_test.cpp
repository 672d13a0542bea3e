/*
 * Checks the edit model's file through memory streams and through real files in scratch folders.
 * twoNodeModel builds the sample, saveTwoNodes puts it on disk, and checkReadModel holds the
 * values that the text and the binary round trip must both bring back, so a change to the sample
 * needs a matching change there. The tests that call load take two objects from it, the edit model
 * and the model it points to, and hold each in its own unique_ptr.
 */
#include "shape/editors/editmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "core/models/damageregion.h"
#include "core/models/testing/artic_testing.h"

namespace editmodel_test {

using namespace artictesting;

// A root "body" with a square textured "skin.raw" and a child "rudder" with one textured
// "fin.raw" and one "gone.raw" (no such art file).
std::unique_ptr<CArticModel> twoNodeModel() {
    // The parts, the child and the region are made with new and handed to their nodes; the caller
    // holds just the root and deletes nothing else.
    auto root = std::make_unique<CArticModel>();
    root->setPartName("body");
    auto* body = new CArticPart;
    unitSquare(*body);
    root->setPart(body);
    auto* child = new CArticModel;
    child->setPartName("rudder");
    auto* fin = new CArticPart;
    fillPart(*fin, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}}, {{0, 1, 2}}, "fin.raw");
    // Adds one vertex, which becomes number 3, and a face that uses vertices 0 and 2 of the call
    // before. The part so ends with four vertices, the last at z 2, which checkReadModel looks
    // for.
    fillPart(*fin, {{0, 0, 2}}, {{0, 2, 3}}, "gone.raw");
    child->setPart(fin);
    auto* region = new CDamageRegion;
    region->name = "fin";
    region->hitPoints = 7;
    region->setBox(SVector(0, 0, 0), SVector(0.5, 1, 2));
    child->addDamageRegion(region);
    root->addChild(child);
    root->renumber();
    return root;
}

// The bytes count up from the seed and wrap at 256, so the palettes of seeds 1 and 9 differ at
// every position and cannot be mistaken for each other.
std::string paletteOf(char seed) {
    std::string act(768, '\0');
    for (std::size_t i = 0; i < act.size(); ++i) act[i] = static_cast<char>(seed + i);
    return act;
}

// Takes the four characters after each "less than" sign, then moves six on, past the closing sign.
// This relies on tags of four characters and on no written value holding that sign.
std::vector<std::string> tagsOf(const std::string& text) {
    std::vector<std::string> tags;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        tags.push_back(text.substr(at + 1, 4));
        at += 6;
    }
    return tags;
}

TEST(EditModel, WritesTheSettingsInOrderAndTheModelLast) {
    auto model = twoNodeModel();
    CEditModel edit;
    edit.model = model.get();
    edit.setBaseName("zylhawk");
    edit.currentPartIndex = 1;
    edit.levelOfDetail = 2;
    CMemoryStream out(1u << 20, "fedf", 0, CStream::kTextMode);
    // Calling writeBody directly leaves out the record's own opening tag, so the output begins
    // with the base name. The "bgno" that ends the expected list opens the nested model.
    edit.writeBody(out);
    const std::string body(out.getData(), out.tell());
    const std::vector<std::string> tags = tagsOf(body);
    const std::vector<std::string> settings = {"bsnm", "mnfl", "sofl", "soin", "spfl", "spvi", "sbxf", "sbxi", "ssbf",
                                               "ssbi", "sdrf", "cram", "crpi", "scpf", "lod_", "wire", ".arm", "bgno"};
    // Must stop the test when it fails: the range built on the next line would run past the end of
    // a shorter list.
    ASSERT_GE(tags.size(), settings.size());
    EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.begin() + settings.size()), settings);
    // Twelve characters are the tag with its line end, seven, and the cut name with its own, five.
    EXPECT_EQ(body.substr(0, 12), "<bsnm>\nzylh\n");
    EXPECT_NE(body.find("<crpi>\n1\n"), std::string::npos);
    // The wireframe value of 1 is the default, which this test never sets.
    EXPECT_NE(body.find("<lod_>\n2\n<wire>\n1\n"), std::string::npos);

    CEditModel none;  // without a model nothing is written
    CMemoryStream empty(1024, "fedf", 0, CStream::kTextMode);
    none.writeBody(empty);
    EXPECT_EQ(empty.tell(), 0u);
}

TEST(EditModel, ReadsTheSettingsAndKeepsFourCharactersOfTheBaseName) {
    CArticModel model;
    CEditModel edit;
    edit.model = &model;
    // The unknown tag with its value stands before the model, so the part name checked at the end
    // also shows that the reader got past it.
    readText(edit,
             "<bgno>\n<bsnm>\nabcde\n<sofl>\n1\n<soin>\n3\n<sdrf>\n1\n<wire>\n0\n<xxxx>\n7\n"
             "<.arm>\n<bgno>\n<name>\nbody\n<endo>\n<endo>\n",
             "fedf");
    EXPECT_STREQ(edit.baseName, "abcd");
    EXPECT_EQ(edit.showOriginFlag, 1);
    EXPECT_EQ(edit.showOriginIndex, 3);
    EXPECT_EQ(edit.showDamageRegionsFlag, 1);
    EXPECT_EQ(edit.wireframe, 0);
    EXPECT_STREQ(model.partName(), "body");
}

TEST(EditModel, CopiesShareTheModelAndEverySetting) {
    CArticModel model;
    CEditModel edit;
    edit.model = &model;
    edit.setBaseName("abcdef");
    // This flag and the part count are not stored in files, so copying is the only way they
    // travel, and it does so outside the settings table.
    edit.showSizeFlag = 1;
    edit.partCount = 16;
    edit.showSubTreeBoxIndex = 4;
    edit.wireframe = 0;
    CEditModel copy;
    copy = edit;
    EXPECT_EQ(copy.model, &model);
    EXPECT_STREQ(copy.baseName, "abcd");
    EXPECT_EQ(copy.showSizeFlag, 1);
    EXPECT_EQ(copy.partCount, 16);
    EXPECT_EQ(copy.showSubTreeBoxIndex, 4);
    EXPECT_EQ(copy.wireframe, 0);
    CEditModel& self = copy;
    // Assigning an object to itself must leave the base name whole.
    copy = self;
    EXPECT_STREQ(copy.baseName, "abcd");
}

// Art for two of the sample's three textures; "gone.raw" is left out on purpose. Size and fill
// letter differ between the two, so swapped contents would show.
struct SFedFolder : SScratchFolder {
    SFedFolder() {
        write("art/skin.raw", std::string(64 * 64, 'S'));
        write("art/skin.act", paletteOf(1));
        write("art/fin.raw", std::string(32 * 32, 'F'));
        write("art/fin.act", paletteOf(9));
    }
};

// A failed ASSERT ends only this function, not the test that called it, so the caller goes on with
// its own checks.
void checkReadModel(const CEditModel& read) {
    ASSERT_NE(read.model, nullptr);
    EXPECT_STREQ(read.baseName, "zylh");
    EXPECT_EQ(read.cramTextured, 1);
    EXPECT_EQ(read.model->countNodes(), 2);
    CArticModel* rudder = read.model->findPart("rudder");
    ASSERT_NE(rudder, nullptr);
    EXPECT_EQ(rudder->index(), 1);
    EXPECT_EQ(rudder->parentIndex(), 0);
    ASSERT_NE(rudder->part(), nullptr);
    EXPECT_EQ(rudder->part()->vertexCount(), 4);
    EXPECT_NE(rudder->part()->normals(), nullptr);  // lit after the read
    EXPECT_FLOAT_EQ(rudder->part()->vertex(3).z, 2.0f);
    ASSERT_EQ(rudder->getDamageRegionCount(), 1);
    EXPECT_EQ(rudder->getDamageRegion(0)->hitPoints, 7);
    EXPECT_DOUBLE_EQ(rudder->getDamageRegion(0)->maximum.z, 2.0);
}

// The two-node model saved as "zylah.fed" in the mode, base name "zylh", crammed.
void saveTwoNodes(int mode) {
    // The model is destroyed when this function returns; that is after the save, so the plain
    // pointer in the edit model stays valid for as long as it is used.
    auto model = twoNodeModel();
    CEditModel edit;
    edit.model = model.get();
    edit.setBaseName("zylh");
    edit.cramTextured = 1;
    CFlightEditorFormat format;
    format.editModel = &edit;
    format.save("zylah.fed", mode);
}

TEST(EditModel, TextFilesCarryNoTexturesAndReadBack) {
    SFedFolder folder;
    saveTwoNodes(CFlightEditorFormat::kText);
    const std::string text = folder.read("models/zylah.fed");
    EXPECT_NE(text.find("<edtm>"), std::string::npos);
    EXPECT_EQ(text.find("<.raw>"), std::string::npos);

    std::unique_ptr<CEditModel> read(CEditModel::load("zylah.fed", CFlightEditorFormat::kText));
    std::unique_ptr<CArticModel> owned(read->model);
    checkReadModel(*read);
    // Saved again, the file is the same.
    CFlightEditorFormat again;
    again.editModel = read.get();
    again.save("zylbh.fed", CFlightEditorFormat::kText);
    // Comparing the whole text also covers the settings that checkReadModel does not look at.
    EXPECT_EQ(folder.read("models/zylbh.fed"), text);
}

TEST(EditModel, BinaryFilesCarryTheFoundTexturesAndRestoreThem) {
    SFedFolder folder;
    saveTwoNodes(CFlightEditorFormat::kBinary);
    const std::string bytes = folder.read("models/zylah.fed");
    std::size_t records = 0;
    // Counts the tag in the raw bytes. Neither the fill letters nor a palette that counts up by
    // one can form it by chance.
    for (std::size_t at = 0; (at = bytes.find("<.raw>", at)) != std::string::npos; ++at) ++records;
    EXPECT_EQ(records, 2u);  // skin and fin; "gone.raw" has no file

    // One file is changed and another removed, so loading has to overwrite as well as create.
    folder.write("art/skin.raw", "changed");
    std::filesystem::remove(folder.folder / "art/fin.act");
    std::unique_ptr<CEditModel> read(CEditModel::load("zylah.fed", CFlightEditorFormat::kBinary));
    std::unique_ptr<CArticModel> owned(read->model);
    checkReadModel(*read);
    EXPECT_EQ(folder.read("art/skin.raw"), std::string(64 * 64, 'S'));
    EXPECT_EQ(folder.read("art/skin.act"), paletteOf(1));
    EXPECT_EQ(folder.read("art/fin.act"), paletteOf(9));
    EXPECT_FALSE(std::filesystem::exists(folder.folder / "art/gone.raw"));
}

TEST(EditModel, TextureNamesLeavingTheArtFolderAreNeverWritten) {
    SScratchFolder folder;
    std::filesystem::create_directories(folder.folder / "models");
    // Names with a backslash are refused on every platform, even where a backslash is an ordinary
    // character in a file name.
    const char* const names[] = {"..\\up.raw", "sub/down.raw", "c:drive.raw", "..", "a\\b.raw", "ok.raw"};
    {
        // The inner block closes the stream, so all bytes are on disk before the file is opened
        // for reading below.
        CFileStream out("models", "evil.fed", "wb", "fedf", 1, CStream::kBinaryMode);
        out.writeTag("bgno", nullptr);
        for (const char* name : names) {
            out.writeTag(".raw", nullptr);
            out.writeTag("bgno", nullptr);
            // The record gives a name, a size and three bytes but no palette. The ".act" file must
            // still come out with 768 bytes, because the palette array is written whole.
            out.writeTag("txnm", nullptr);
            out.writeLine(name);
            out.writeTag("rwsz", nullptr);
            out.writeInt(3);
            out.writeTag("rawb", nullptr);
            out.writeBytes("abc", 3);
            out.writeTag("endo", nullptr);
        }
        out.writeTag("endo", nullptr);
    }
    // The edit model has no model here and needs none: texture records are handled by the file
    // object itself.
    CEditModel edit;
    CFlightEditorFormat format;
    format.editModel = &edit;
    format.open("evil.fed", CFlightEditorFormat::kBinary);
    EXPECT_EQ(folder.read("art/ok.raw"), "abc");
    EXPECT_EQ(folder.read("art/ok.act").size(), 768u);
    std::vector<std::string> made;
    // Lists the whole scratch tree, so a file made in an unexpected folder inside it is noticed
    // too. The order of the listing is not defined, hence the sort.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.folder.path()))
        if (entry.is_regular_file()) made.push_back(std::filesystem::relative(entry.path(), folder.folder.path()).string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"art/ok.act", "art/ok.raw", "models/evil.fed"}));
    for (const char* name : names) EXPECT_EQ(isPlainTextureName(name), std::string(name) == "ok.raw") << name;
}

TEST(EditModel, AFileWithoutAModelLoadsAnEmptyModel) {
    SScratchFolder folder;
    CEditModel edit;
    CFlightEditorFormat format;
    format.editModel = &edit;
    // Without a model the edit model's record is written with no settings in it. load brings its
    // own model, which stays a single node without a part.
    format.save("empty.fed", CFlightEditorFormat::kText);
    std::unique_ptr<CEditModel> read(CEditModel::load("empty.fed", CFlightEditorFormat::kText));
    std::unique_ptr<CArticModel> owned(read->model);
    EXPECT_EQ(read->model->countNodes(), 1);
    EXPECT_EQ(read->model->part(), nullptr);
    // No setting was read, so the default of 1 remains.
    EXPECT_EQ(read->wireframe, 1);
    // A model at the top level of the file is read into the edit model's.
    folder.write("models/top.fed", "<bgno>\n<.arm>\n<bgno>\n<name>\nwing\n<endo>\n<endo>\n");
    std::unique_ptr<CEditModel> top(CEditModel::load("top.fed", CFlightEditorFormat::kText));
    std::unique_ptr<CArticModel> topModel(top->model);
    EXPECT_STREQ(top->model->partName(), "wing");
}

TEST(EditModel, MissingFilesAreFatal) {
    SScratchFolder folder;
    CEditModel edit;
    CFlightEditorFormat format;
    format.editModel = &edit;
    EXPECT_EQ(fatalMessage([&] { format.open("nope.fed", CFlightEditorFormat::kText); }),
              "Could not open file .\\models\\nope.fed");
    // A name that climbs out of the folder ends in the same report as any file that cannot be
    // made, with the name shown as it was given.
    EXPECT_EQ(fatalMessage([&] { format.save("..\\..\\out.fed", CFlightEditorFormat::kText); }),
              "Could not save file .\\models\\..\\..\\out.fed");
}

}  // namespace editmodel_test
