/*
 * Runs the job file readers and the writer on real files in a temporary folder. The cases cover
 * the key form, a write followed by a read, the older line form with its built-in defaults, and a
 * file that does not exist. Names are relative, so each case first makes its own folder the
 * current one; this also decides which images the line reader finds.
 */
#include "editor/slicejob.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"

namespace {

// The member order matters: the folder has to exist before its path can become the current folder,
// and destruction runs the other way round.
struct JobFolder {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
};

TEST(SliceJobFile, KeyFileIsReadLowerCasedWithBlanksAndEmptyLinesSkipped) {
    JobFolder f;
    // The input mixes line endings of "\r\n", an empty line, outer blanks, capitals and a line
    // without '=', none of which may stop the keys that follow.
    f.folder.write("job.txt",
                   "# Slicer job\r\n"
                   "\r\n"
                   "   Textures.Create=TRUE  \r\n"
                   "textures.filename=Images\\Coast.TGA\r\n"
                   "textures.water.create=true\r\n"
                   "textures.night.create=true\r\n"
                   "textures.night.cutoffpercent=35\r\n"
                   "textures.lowerleft.latitude=-12.5\r\n"
                   "textures.lowerleft.longitude=-170\r\n"
                   "textures.upperright.latitude=10\r\n"
                   "textures.upperright.longitude=20.5\r\n"
                   "textures.createdistance=yes\r\n"
                   "no equals sign here\r\n"
                   "elevations.numsamples.x=1201\r\n"
                   "elevations.subdividedensity=8\r\n"
                   "pod.filename=Out.pod\r\n"
                   "specificglobetile.enabled=true\r\n"
                   "specificglobetile.x=254\r\n");
    SSliceSettings s;
    ASSERT_TRUE(readSliceJobFile("job.txt", s));
    EXPECT_EQ(s.createTextures, 1);
    EXPECT_EQ(s.createDistance, 0);  // only "true" is true
    EXPECT_STREQ(s.textureFile, "images\\coast.tga");
    // Both names come from the lower-cased day name, with "w.tga" and "n.tga" in place of
    // everything from the first '.'.
    EXPECT_STREQ(s.waterFile, "images\\coastw.tga");
    EXPECT_STREQ(s.nightFile, "images\\coastn.tga");
    EXPECT_FLOAT_EQ(s.nightCutoff, 0.35f);
    EXPECT_DOUBLE_EQ(s.textureLowerLeft.latitude, -12.5 * 3600);
    // -170 degrees is stored as 190, as longitudes in the record are not negative.
    EXPECT_DOUBLE_EQ(s.textureLowerLeft.longitude.value, 190 * 3600.0);
    EXPECT_DOUBLE_EQ(s.textureUpperRight.longitude.value, 20.5 * 3600);
    EXPECT_EQ(s.elevationSamplesX, 1201);
    EXPECT_EQ(s.subdivideDensity, 8);
    EXPECT_STREQ(s.podFile, "out.pod");
    EXPECT_EQ(s.specificTileEnabled, 1);
    EXPECT_EQ(s.specificTileX, 254);
}

TEST(SliceJobFile, WrittenKeyFileReadsBackTheSameRecord) {
    JobFolder f;
    SSliceSettings s;
    s.textureLowerLeft = makePosition(-3600 * 12.25, 3600 * 190.0, 0);
    s.textureUpperRight = makePosition(3600 * 1.5, 3600 * 5.0, 0);
    // The elevation rectangle crosses the zero meridian: 359.5 is written as -0.5 and must come
    // back as 359.5.
    s.elevationLowerLeft = makePosition(3600 * 2.0, 3600 * 359.5, 0);
    s.elevationUpperRight = makePosition(3600 * 3.0, 3600 * 0.5, 0);
    s.elevationSamplesX = 300;
    s.elevationSamplesY = 200;
    s.createTextures = s.createElevations = s.createNight = s.keepExisting = s.createPod = 1;
    s.colorDepth = 7;
    s.nightCutoff = 0.4f;
    s.subdivideTolerance = 120;
    s.subdivideDensity = 2;
    std::snprintf(s.textureFile, sizeof s.textureFile, "day.tga");
    std::snprintf(s.elevationFile, sizeof s.elevationFile, "dem.ras");
    std::snprintf(s.podFile, sizeof s.podFile, "out.pod");
    std::snprintf(s.podVolume, sizeof s.podVolume, "vol");
    ASSERT_TRUE(writeSliceJobFile("out.txt", s));
    SSliceSettings r;
    ASSERT_TRUE(readSliceJobFile("out.txt", r));
    for (auto [a, b] : {std::pair{&s.textureLowerLeft, &r.textureLowerLeft}, {&s.textureUpperRight, &r.textureUpperRight},
                        {&s.elevationLowerLeft, &r.elevationLowerLeft}, {&s.elevationUpperRight, &r.elevationUpperRight}}) {
        // Eight decimals of a degree round to about 0.00002 arcseconds, well inside this
        // tolerance.
        EXPECT_NEAR(a->latitude, b->latitude, 1e-3);
        EXPECT_NEAR(a->longitude.value, b->longitude.value, 1e-3);
    }
    EXPECT_EQ(r.elevationSamplesX, 300);
    EXPECT_EQ(r.elevationSamplesY, 200);
    EXPECT_EQ(r.colorDepth, 7);
    EXPECT_EQ(r.createNight, 1);
    EXPECT_EQ(r.createWater, 0);
    // The record that was written had no night name. The reader made this one from "day.tga"
    // because the night switch was on.
    EXPECT_STREQ(r.nightFile, "dayn.tga");
    EXPECT_FLOAT_EQ(r.nightCutoff, 0.4f);
    EXPECT_EQ(r.subdivideTolerance, 120);
    EXPECT_EQ(r.subdivideDensity, 2);
    EXPECT_STREQ(r.podVolume, "vol");
}

TEST(SliceJobFile, OldLineFileFillsTheRestItself) {
    JobFolder f;
    // Only the day image and its water mask exist. The night image and "missing.ras" do not, which
    // is what the create flags below show.
    f.folder.write("day.tga", "x");
    f.folder.write("dayw.tga", "x");
    f.folder.write("old.txt",
                   "day.tga\nskip\n12.5N\n170.25W\nskip\n13.5S\n10.75E\nskip\nmissing.ras\nskip\n1201,601\nskip\n"
                   "1.0N\n2.0E\nskip\n3.0N\n4.0W\n");
    SSliceSettings s;
    ASSERT_TRUE(readSliceJobFile("old.txt", s));
    EXPECT_STREQ(s.textureFile, "day.tga");
    EXPECT_DOUBLE_EQ(s.textureLowerLeft.latitude, 12.5 * 3600);
    EXPECT_DOUBLE_EQ(s.textureLowerLeft.longitude.value, (360 - 170.25) * 3600);
    EXPECT_DOUBLE_EQ(s.textureUpperRight.latitude, -13.5 * 3600);
    EXPECT_DOUBLE_EQ(s.textureUpperRight.longitude.value, 10.75 * 3600);
    EXPECT_EQ(s.elevationSamplesX, 1201);
    EXPECT_EQ(s.elevationSamplesY, 601);
    // "4.0W" counts as 360 - 4 = 356 degrees.
    EXPECT_DOUBLE_EQ(s.elevationUpperRight.longitude.value, 356 * 3600.0);
    EXPECT_EQ(s.createTextures, 1);
    EXPECT_EQ(s.createDistance, 1);
    EXPECT_EQ(s.createElevations, 0);
    EXPECT_EQ(s.createWater, 1);
    EXPECT_EQ(s.createNight, 0);
    EXPECT_EQ(s.pureWater, 1);
    EXPECT_EQ(s.keepExisting, 1);
    EXPECT_FLOAT_EQ(s.nightCutoff, 0.2f);
    // No ini file was put in the folder, so the default of 6 applies.
    EXPECT_EQ(s.colorDepth, 6);
    EXPECT_EQ(s.subdivideTolerance, 500);
    EXPECT_EQ(s.subdivideDensity, 4);
}

TEST(SliceJobFile, MissingFileChangesNothing) {
    JobFolder f;
    SSliceSettings s;
    // A value other than the default shows that the record is reset after the file has opened and
    // not before.
    s.elevationSamplesX = 77;
    EXPECT_FALSE(readSliceJobFile("absent.txt", s));
    EXPECT_EQ(s.elevationSamplesX, 77);
}

}  // namespace
