// Vehicle descriptions: the file format, part indices, building a vehicle from the parts and
// the classification text.
#include "core/sim/vehicleinfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/base/stream.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/vehicle_registry.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

namespace {

// Missing parent folders are made first, since an ofstream cannot create a file in a folder that
// does not exist. Binary mode keeps each newline a single byte on every platform.
void writeInfoFile(const std::string& path, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary) << text;
}

// writeBody gives the tags without the enclosing <bgno> and <endo>, so a caller that reads the
// result back must add them. tell() is the length written, which keeps the unused rest of the 64
// KB buffer out of the string.
std::string describe(CVehicleInfo& info) {
    CMemoryStream out(1u << 16, "sveh", 1, CStream::kTextMode);
    info.writeBody(out);
    return std::string(out.getData(), out.tell());
}

// Takes the text by value because the stream wants a writable pointer; the copy outlives the
// stream.
void readInfo(CVehicleInfo& info, std::string text) {
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
    info.readFrom(in, 1);
}

TEST(VehicleClassText, EngineWordsThenTheFirstKind) {
    struct Case {
        std::uint32_t flags;
        const char* text;
    };
    // Engine words add up, but one kind is chosen. 0x4F sets five engine bits and no kind, so all
    // five words come out before the default "Aircraft"; 0x30 sets both Jumbo and Helicopter, and
    // Jumbo, tested first, wins.
    for (const Case& c :
         {Case{0x21, "Single Engine Helicopter"}, Case{0x18, "Jet Jumbo"}, Case{0, "Aircraft"}, Case{0x30, "Jumbo"},
          Case{0x4F, "Single Engine Twin Engine Turbo Prop Jet Multi-Engine Aircraft"}, Case{0x3000, "Ground Vehicle"},
          Case{0x2002, "Twin Engine Water Vehicle"}})
        EXPECT_STREQ(vehicleClassText(c.flags).text(), c.text) << std::hex << c.flags;
}

TEST(VehicleInfo, WritesInItsOwnOrderWithTheCommentsAsTheyStand) {
    CVehicleInfo info;
    // The tags come in a mixed order with an unknown <junk> among them, which must be passed over
    // together with its value.
    readInfo(info,
             "<bgno>\n<_ARO>\naero.txt\n<_WNG>\nwings.txt\n<_VLD>\nloads.vld\n<_CAM>\nplane.cam\n<sign>\nplan\n"
             "<make>\nZyl Hawk\n<CLAS>\n1\n<capa>\n7\n<_NFO>\nhawk.nfo\n<_SVH>\nhawk.svh\n<junk>\n1\n<endo>\n");
    // Tags that were absent from the input, <USAG> and <icon>, are still written with their
    // defaults, while parts without a file are left out. The comment texts are compared byte for
    // byte, including the tab after "Camera".
    EXPECT_EQ(describe(info),
              "<sign> -- Signature --\nplan\n"
              "<make> -- Make and Model --\nZyl Hawk\n"
              "<CLAS> -- Classification --\n1\n"
              "<USAG> -- Usage --\n0\n"
              "<icon> -- Icon Filename --\n\n"
              "<capa> -- Capabilities --\n7\n"
              "<_NFO> -- Vehicle Info File Name --\nhawk.nfo\n"
              "<_SVH> -- Main --\nhawk.svh\n"
              "<_CAM> -- Camera\t --\nplane.cam\n"
              "<_VLD> -- Varialble Loads --\nloads.vld\n"
              "<_WNG> -- Wings (Aero Model) --\nwings.txt\n"
              "<_ARO> -- Wings (Aero Model) --\naero.txt\n");

    CVehicleInfo back;
    // What was written must read back to an equal description and then write the same text again.
    readInfo(back, "<bgno>\n" + describe(info) + "<endo>\n");
    EXPECT_TRUE(back.sameDescription(info));
    EXPECT_EQ(describe(back), describe(info));
}

TEST(VehicleInfo, DefaultsAndPartIndices) {
    CVehicleInfo info;
    EXPECT_EQ(info.capabilities(), static_cast<std::int32_t>(0x80000000u));
    EXPECT_STREQ(info.folder().text(), "world");
    // Valid part indices run from 1 to 27. Just outside that range and at -1 the setter has no
    // effect and the getters answer with null or an empty name.
    for (int index : {0, 28, -1}) {
        info.setPartFileName("x.txt", index);
        EXPECT_FALSE(info.isValidPartIndex(index));
        EXPECT_FALSE(info.isPartSpecified(index));
        EXPECT_EQ(info.partFileName(index), nullptr);
        EXPECT_EQ(info.getPartName(index).length(), 0);
    }
    EXPECT_STREQ(info.partFileName(27), "Unspecified");
    // "Unspecified" is the text of an empty slot and is recognised in any case, so storing it
    // counts as having no file.
    info.setPartFileName("UNSPECIFIED", 2);
    EXPECT_FALSE(info.isPartSpecified(2));
    // Part 27 counts as specified but does not appear in the file list below, where just part 2 is
    // found, with the "world" folder put before its name.
    info.setPartFileName("late.txt", 27);
    info.setPartFileName("a.eng", 2);
    EXPECT_TRUE(info.isPartSpecified(27));

    StringList files;
    info.listFiles(files);
    ASSERT_EQ(files.count(), 1u);
    EXPECT_STREQ(files.at(1)->text(), "world\\a.eng");
}

TEST(VehicleInfo, SameFileIgnoresFoldersAndCase) {
    CVehicleInfo info;
    info.setPartFileName("world\\Hawk.NFO", 1);
    EXPECT_TRUE(info.sameFileAs("hawk.nfo"));
    EXPECT_TRUE(info.sameFileAs("other\\deeper\\HAWK.nfo"));
    // The whole name must match: neither a shorter name nor one with a further extension is the
    // same file.
    EXPECT_FALSE(info.sameFileAs("hawk.nf"));
    EXPECT_FALSE(info.sameFileAs("hawk.nfo.bak"));

    CVehicleInfo other;
    other.setPartFileName("world\\hawk.nfo", 1);
    EXPECT_FALSE(info.sameDescription(other));  // part 1 counts with its case
    other.setPartFileName("world\\Hawk.NFO", 1);
    EXPECT_TRUE(info.sameDescription(other));
}

TEST(VehicleInfo, CreatesItsVehicleFromTheParts) {
    ScopedTempCurrentFolder folder;
    ScopedVehicleRegistry registry;
    // The engine file named here is never written to the folder. The vehicle must still be
    // created, with a null engine manager.
    writeInfoFile("world/hawk.nfo",
                  "<bgno>\n<sign>\nplan\n<_NFO>\nhawk.nfo\n<_SVH>\nhawk.svh\n<_ENG>\nnone.eng\n<endo>\n");
    writeInfoFile("world/hawk.svh", "<bgno>\n<acid>\nN123ZY\n<maxM>\n71.5\n<emas>\n45.4\n<endo>\n");

    CVehicleInfo info;
    info.setPartFileName("hawk.nfo", 1);
    info.load();
    EXPECT_STREQ(info.signatureText(), "plan");
    ASSERT_EQ(info.createVehicle(false), 1);
    CVehicle* vehicle = info.mainVehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->vehicleInfo(), &info);
    EXPECT_STREQ(vehicle->typeText(), "plan");
    EXPECT_STREQ(vehicle->getAircraftId().text(), "N123ZY");
    EXPECT_EQ(vehicle->maxMass(), 71.5);
    EXPECT_EQ(vehicle->engineManager(), nullptr);

    // Releasing hands the vehicle to the caller and clears the pointer in the info, so the test
    // has to delete it.
    CVehicle* released = info.releaseVehicle(false);
    EXPECT_EQ(info.mainVehicle(), nullptr);
    delete released;
}

TEST(VehicleInfo, WithoutPartOneTheVehicleIsKeptButLoadsNothing) {
    ScopedTempCurrentFolder folder;
    ScopedVehicleRegistry registry;
    writeInfoFile("world/hawk.svh", "<bgno>\n<acid>\nN1\n<endo>\n");
    CVehicleInfo info;
    readInfo(info, "<bgno>\n<sign>\nplan\n<_SVH>\nhawk.svh\n<endo>\n");
    // hawk.svh exists and is named, yet its <acid> is not read because part 1 is unset: the result
    // is 0, with a vehicle whose id is still empty.
    EXPECT_EQ(info.createVehicle(false), 0);
    ASSERT_NE(info.mainVehicle(), nullptr);
    EXPECT_EQ(info.mainVehicle()->getAircraftId().length(), 0);

    CVehicleInfo unknown;
    // Here part 1 is set, but no vehicle is made for the signature "heli", so the result is 0 and
    // there is nothing to keep.
    readInfo(unknown, "<bgno>\n<sign>\nheli\n<_NFO>\nx.nfo\n<endo>\n");
    EXPECT_EQ(unknown.createVehicle(false), 0);
    EXPECT_EQ(unknown.mainVehicle(), nullptr);
}

}  // namespace
