// The sample airplane's model: the generator's output is what is committed, and the model is
// shaped as the flight model expects (parts, hinges, wheels on the contact points).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/models/aircraftmodel.h"
#include "core/models/edmesh.h"
#include "core/models/articmodel.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "core/models/multipartmodel.h"
#include "core/models/simplepart.h"
#include "core/models/testing/model_testing.h"
#include "engine/modelfile.h"
#include "engine/texturergb.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ZylhawkModel, TheGeneratorRemakesTheCommittedFiles) {
    TempFolder folder;
    const std::string command = "python3 " ZYL_SOURCE_DIR "/scripts/make_zylhawk_model.py " + folder.path();
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"models/zylhawk.acm", "models/zylhawk.s3d", "art/zylhawk.raw", "art/zylhawk.act",
                             "art/zylhawk.tga"}) {
        SCOPED_TRACE(file);
        const std::string made = folder.read(file);
        EXPECT_FALSE(made.empty());
        EXPECT_EQ(made, fileBytes(std::string(ZYL_SOURCE_DIR "/data/") + file));
    }
}

TEST(ZylhawkModel, ItsTextureLoadsAsAnIndexedImageWithItsPalette) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    for (const char* file : {"art/zylhawk.raw", "art/zylhawk.act"})
        folder.write(file, fileBytes(std::string(ZYL_SOURCE_DIR "/data/") + file));
    CTextureRGB texture;
    texture.setFormat(0);  // kept indexed
    texture.loadRaw("ART\\ZYLHAWK.RAW", 0);
    ASSERT_EQ(texture.width, 256);
    ASSERT_NE(texture.palette, nullptr);
    // The texture coordinates of each colour's block fall on that colour.
    for (int colour = 0; colour < 6; ++colour) {
        const int x = (colour % 4) * 64 + 32, y = (colour / 4) * 64 + 32;
        EXPECT_EQ(texture.indices[y * 256 + x], colour);
    }
    EXPECT_EQ(texture.palette[0], 236);  // white paint
}

TEST(ZylhawkModel, PartsHingesAndWheelsAreWhereTheFlightModelWantsThem) {
    const PartMeshMaker previous = setPartMeshMaker(&makeSimpleModelPart);
    std::string text = fileBytes(ZYL_SOURCE_DIR "/data/models/zylhawk.acm");
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    CAircraftModel model;
    model.read(in);
    ASSERT_EQ(model.partCount(), 16);
    for (int i = 0; i < model.partCount(); ++i) {
        SCOPED_TRACE(model.partName(i));
        EXPECT_NE(model.partName(i)[0], 'L');  // nothing is drawn as a light
        EXPECT_NE(model.partName(i)[0], 'l');
        EXPECT_EQ(model.part(i)->textureName(), "zylhawk.raw");
    }
    SVector low, high;
    model.getBounds(low, high);
    EXPECT_NEAR(high.x - low.x, 36.0, 1e-6);  // the wing's span
    EXPECT_NEAR(low.y, -4.27, 1e-6);          // the main tyres reach lowest

    // Each wheel's tyre turns about the hub the wheel file mounts it on.
    const struct {
        const char* part;
        double x, y, z, radius;
    } kWheels[] = {{"MainGearLeft", -4.15, -3.6, -1.6, 0.67},
                   {"MainGearRight", 4.15, -3.6, -1.6, 0.67},
                   {"NoseGear", 0.0, -3.6, 4.6, 0.57}};
    for (const auto& w : kWheels) {
        SCOPED_TRACE(w.part);
        SVector extremes[6];
        model.getPartExtremes(w.part, extremes);
        EXPECT_NEAR(extremes[1].y, w.y - w.radius, 1e-6);  // the tyre's lowest point
        EXPECT_NEAR(extremes[1].x, w.x, 0.31);             // a corner of its tread
        EXPECT_NEAR((extremes[2].z + extremes[5].z) / 2, w.z, 1e-6);
        EXPECT_NEAR(extremes[5].z - extremes[2].z, 2 * w.radius, 1e-6);
    }

    // Surfaces swing about their hinges: neutral at key 0.5 (the flaps, which only go down, at
    // key 0), the trailing edge down at key 1.
    const struct {
        const char* name;
        float neutral;
    } kSurfaces[] = {{"AileronLeft", 0.5f}, {"AileronRight", 0.5f}, {"FlapLeft", 0.0f}, {"FlapRight", 0.0f},
                     {"Elevator", 0.5f}};
    for (const auto& [name, neutralKey] : kSurfaces) {
        SCOPED_TRACE(name);
        const int index = model.findPart(name);
        ASSERT_GE(index, 0);
        EXPECT_GE(model.parent(index), 0);
        model.setPartKeyByIndex(index, 1.0f, neutralKey);
        EXPECT_NEAR(model.orientation(index).x, 0.0, 1e-6);
        SVector neutral[6];
        model.getPartExtremes(name, neutral);
        model.setPartKeyByIndex(index, 1.0f, 1.0f);
        SVector deflected[6];
        model.getPartExtremes(name, deflected);
        EXPECT_LT(deflected[1].y, neutral[1].y) << "the trailing edge goes down";
        EXPECT_NEAR(neutral[5].z, deflected[5].z, 0.1);  // the hinge line stays put
    }
    // The rudder swings its trailing edge right (+x) as its key rises, where a positive
    // deflection pushes the tail left.
    const int rudder = model.findPart("Rudder");
    ASSERT_GE(rudder, 0);
    SVector centred[6], right[6];
    model.setPartKeyByIndex(rudder, 1.0f, 0.5f);
    model.getPartExtremes("Rudder", centred);
    model.setPartKeyByIndex(rudder, 1.0f, 1.0f);
    model.getPartExtremes("Rudder", right);
    EXPECT_GT(right[3].x, centred[3].x + 0.3);
    EXPECT_NEAR(right[0].x, centred[0].x, 0.15) << "the hinge side stays";
    setPartMeshMaker(previous);
}

// Each movable surface of the wing file names the model part it moves, a part the keyed
// parts' name check finds (the first part, index 0, would count as missing).
TEST(ZylhawkModel, TheWingFileNamesAModelPartForEverySurface) {
    const PartMeshMaker previous = setPartMeshMaker(&makeSimpleModelPart);
    std::string text = fileBytes(ZYL_SOURCE_DIR "/data/models/zylhawk.acm");
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    CAircraftModel model;
    model.read(in);
    std::istringstream wings(fileBytes(ZYL_SOURCE_DIR "/data/world/zylhawk.wng"));
    std::vector<std::string> named;
    for (std::string line; std::getline(wings, line);)
        if (line.find("<part>") != std::string::npos && std::getline(wings, line))
            named.push_back(line.substr(line.find_first_not_of('\t')));
    EXPECT_EQ(named, (std::vector<std::string>{"FlapLeft", "FlapRight", "AileronLeft", "AileronRight", "Elevator",
                                               "Rudder"}));
    for (const std::string& name : named) EXPECT_GT(model.findPart(name.c_str()), 0) << name;
    setPartMeshMaker(previous);
}

TEST(ZylhawkModel, TheDetailFileNamesTheModelAsTheDefaultVariant) {
    ScopedModelRegistry registry;
    registry.add(category::modl, makeTag("keyf"), &newObject<TestModel>);
    std::string text = fileBytes(ZYL_SOURCE_DIR "/data/world/zylhawk.lod");
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "none", 0, CStream::kTextMode);
    ASSERT_TRUE(in.seekTag("dlod"));
    CKeyframeModelManager manager;
    manager.readFrom(in, 1);
    ASSERT_EQ(manager.getEntryCount(), 1u);
    EXPECT_STREQ(manager.entry(0)->fileName, "zylhawk.acm");
    EXPECT_EQ(manager.entry(0)->code, makeTag("comp"));
    EXPECT_EQ(manager.simulationModel(), manager.getCurrentModel());
}

TEST(SampleModels, EveryModelOfTheProgramFolderLoadsAndReadsBackFromItsCopy) {
    const PartMeshMaker previous = setPartMeshMaker(&makeSimpleModelPart);
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    const std::string text = fileBytes(ZYL_SOURCE_DIR "/data/models/vor.smf");
    folder.write("models/vor.smf", text);
    C3DModel model;
    model.load("VOR.SMF");
    ASSERT_GT(model.partCount(), 0);
    for (int i = 0; i < model.partCount(); ++i) EXPECT_GT(model.part(i)->vertexCount(), 0);
    EXPECT_EQ(model.part(0)->textureName(), "white.raw");
    model.save("again.smf");
    EXPECT_EQ(folder.read("models/again.smf").rfind("C3DModel\r\n4\r\n", 0), 0u);  // text mode
    C3DModel again;
    again.load("again.smf");
    ASSERT_EQ(again.partCount(), model.partCount());
    EXPECT_STREQ(again.partName(0), model.partName(0));
    EXPECT_EQ(again.part(0)->vertexCount(), model.part(0)->vertexCount());
    EXPECT_EQ(again.part(0)->textureName(), "white.raw");
    setPartMeshMaker(previous);
}

// Whatever the build puts in the program folder's models folder loads with parts.
TEST(SampleModels, EveryFileOfTheProgramFoldersModelsLoadsWithItsParts) {
    const PartMeshMaker previous = setPartMeshMaker(&makeSimpleModelPart);
    ScopedCurrentFolder current(ZYL_PROGRAM_DIR);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator("models")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string extension = entry.path().extension().string();
        if (extension == ".acm") {
            CAircraftModel model;
            model.load(name.c_str());
            EXPECT_GT(model.partCount(), 0);
        } else if (extension == ".arm") {  // articulated models with their nodes' geometry
            ScopedModelRegistry registry;
            registry.add(category::modl, makeTag("3dmd"), &newObject<CZyl3DModel>);
            std::unique_ptr<CArticModel> model(loadArticulatedModel(name.c_str()));
            EXPECT_GT(model->countNodes(), 1);
            EXPECT_NE(model->findPart("light"), nullptr);
        } else if (extension == ".s3d") {  // S3D text models for the model tools' imports
            CEdMesh mesh;
            char reason[256] = {};
            EXPECT_TRUE(mesh.importS3D(("models\\" + name).c_str(), reason)) << reason;
            EXPECT_GT(mesh.partCount(), 0);
        } else if (extension == ".bin") {  // binary model blocks, drawn as they are
            std::int32_t* block = loadModelFile(name.c_str());
            EXPECT_NE(block, nullptr);
            freeModelStruct(block);
        } else {
            C3DModel model;
            model.load(name.c_str());
            EXPECT_GT(model.partCount(), 0);
        }
        ++files;
    }
    EXPECT_GE(files, 16);  // the beacon, the trainer and the runway glyphs
    setPartMeshMaker(previous);
}

TEST(SampleModels, SegmentsHitTheNearestTriangleOfTheParts) {
    TempFolder folder;
    ScopedCurrentFolder current(folder.path());
    folder.write("models/vor.smf", fileBytes(ZYL_SOURCE_DIR "/data/models/vor.smf"));
    CZyl3DModel model;
    model.load("vor.smf");
    // A segment from 50 ft down to -50 ft on the axis meets the beacon's discs at 16 and 10 ft;
    // the test stops at the first triangle that reports a hit, the base's in the file's order.
    EXPECT_TRUE(model.segmentHits({0.5, 50.0, 0.5}, {0.5, -50.0, 0.5}));
    SModelHit hit;
    ASSERT_TRUE(model.segmentHitNearest({0.5, 50.0, 0.5}, {0.5, -50.0, 0.5}, hit));
    EXPECT_EQ(hit.hit, 1);
    EXPECT_NEAR(hit.best, 0.4, 1e-6);
    EXPECT_NEAR(hit.point.y, 10.0, 1e-6);
    EXPECT_FALSE(model.segmentHits({100.0, 50.0, 0.0}, {100.0, -50.0, 0.0}));
    SModelHit miss;
    EXPECT_FALSE(model.segmentHitNearest({100.0, 50.0, 0.0}, {100.0, -50.0, 0.0}, miss));
}

}  // namespace
