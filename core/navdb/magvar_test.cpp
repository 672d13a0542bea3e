/*
 * Checks the magnetic model through its public calls, mostly against the closed form of a tilted
 * dipole. The fixture moves into a temporary folder, installs a fixed date through the
 * navigation-world seam and forgets the model on both sides of a test, because model and date are
 * shared by the whole run. A test writes its coefficient file before the first query, since that
 * query is the one that reads it. The last test uses the program folder's own file instead.
 */
#include "core/navdb/magvar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/base/qeltime.h"
#include "core/math/position.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_seam.h"

namespace {

CQelTime testDate;
// The situation's date, as the test sets it.
class CTestDate : public CNavigationWorld {
public:
    bool magneticDate(CQelTime& date) override {
        date = testDate;
        return true;
    }
};
CTestDate testDateSource;

// A folder of its own with a coefficient file, the model forgotten before and after.
class MagneticModel : public ::testing::Test {
protected:
    MagneticModel() {
        resetMagneticModelForTests();
        // The epoch in the header line of writeModel, so yearly changes start out near nothing.
        testDate.setDate(1, 1, 2025);
    }
    ~MagneticModel() override { resetMagneticModelForTests(); }
    void writeModel(const std::string& body) {
        dir.write("DATA/MAGVAR.DAT", "    2025.0  TESTMAG  01/01/2025\n" + body);
    }

    const ScopedSeam<CNavigationWorld> date_{setNavigationWorld, &testDateSource};
    TempFolder dir;
    // Declared after `dir`, whose path it needs, and so destroyed first: the folder is left before
    // `dir` goes.
    ScopedCurrentFolder current{dir.path()};
};

// The declination of a tilted dipole (degree 1 only) at the ground of the ellipsoid, in closed
// form: the geocentric field of the dipole turned into the geodetic frame.
double dipoleDeclination(double g10, double g11, double h11, double latDeg, double lonDeg) {
    const double a = 6378.137, b = 6356.7523142;
    const double phi = latDeg * M_PI / 180.0, lam = lonDeg * M_PI / 180.0;
    // The ellipsoid's flattening: geodetic 45 degrees becomes about 44.81 geocentric, which makes
    // psi about 0.19 degrees.
    const double geocentric = std::atan(b * b / (a * a) * std::tan(phi));
    const double theta = M_PI / 2 - geocentric;  // colatitude
    const double psi = phi - geocentric;         // geodetic minus geocentric vertical
    const double g = g11 * std::cos(lam) + h11 * std::sin(lam);
    const double btheta = -(-g10 * std::sin(theta) + g * std::cos(theta));
    const double br = 2 * (g10 * std::cos(theta) + g * std::sin(theta));
    const double east = g11 * std::sin(lam) - h11 * std::cos(lam);
    const double north = -btheta * std::cos(psi) - br * std::sin(psi);
    // The factor (a/r) cubed is common to both components and positive, so it is left out: atan2
    // needs just their ratio.
    return std::atan2(east, north) * 180.0 / M_PI;
}

SPosition at(double latDeg, double lonDeg) { return makePosition(latDeg * 3600.0, lonDeg * 3600.0, 0.0); }

// The cases cover both hemispheres and longitudes past 180, where a wrong sign or wrap would show
// up.
TEST_F(MagneticModel, ATiltedDipoleMatchesItsClosedForm) {
    writeModel("  1  0  -29000.0  0.0  0.0  0.0\n  1  1  -1500.0  4700.0  0.0  0.0\n9999\n");
    struct Case {
        double lat, lon;
    } cases[] = {{47.05, 8.15}, {-33.9, 151.2}, {40.0, 255.0}, {0.0, 90.0}, {-60.0, 300.0}, {10.0, 0.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(getMagneticVariation(at(c.lat, c.lon)), dipoleDeclination(-29000, -1500, 4700, c.lat, c.lon), 0.01)
            << c.lat << " " << c.lon;
    }
}

TEST_F(MagneticModel, LongitudeZeroIsEvaluatedAtMinus360) {
    writeModel("  1  0  -29000.0  0.0  0.0  0.0\n  1  1  -1500.0  4700.0  0.0  0.0\n");  // no "9999" line
    float dec = 0, dip = 0, ti = 0, gv = 0;
    const double v = getMagneticVariation(at(50.0, 0.0));
    // 1 January as day one of 365 gives 2025 + 1/365 = 2025.0027. Both yearly rates in the file
    // are zero, so the comparison rests on the longitude.
    computeGeomagneticField(1, 12, 0.0f, 50.0f, -360.0f, 2025.0027f, dec, dip, ti, gv);
    EXPECT_FLOAT_EQ(static_cast<float>(v), dec);
    EXPECT_NEAR(v, dipoleDeclination(-29000, -1500, 4700, 50.0, 0.0), 0.01);
}

TEST_F(MagneticModel, ANewDateChangesTheResultWithoutARead) {
    writeModel("  1  0  -29000.0  0.0  0.0  0.0\n  1  1  -1500.0  4700.0  0.0  -50.0\n9999\n");
    const SPosition p = at(47.0, 8.0);
    const double now = getMagneticVariation(p);
    // With the file gone, a second read would find no model and give 0.
    std::filesystem::remove(dir / "DATA/MAGVAR.DAT");
    testDate.setDate(1, 1, 2035);
    const double later = getMagneticVariation(p);
    EXPECT_NE(later, 0.0) << "the file was read once";
    // The last column is the yearly change of the second coefficient: ten years at -50 take 4700
    // to 4200.
    EXPECT_NEAR(later, dipoleDeclination(-29000, -1500, 4700 - 50 * 10, 47.0, 8.0), 0.01);
    EXPECT_GT(std::fabs(later - now), 0.5);
}

TEST_F(MagneticModel, NoFileGivesZeroAndWildLinesStoreNothing) {
    EXPECT_EQ(getMagneticVariation(at(47.0, 8.0)), 0.0);
    resetMagneticModelForTests();
    // Rows to be ignored: degree 13, an order above its degree, a negative degree, plain text, and
    // a row after the 9999 end mark. That last one, if stored, would swing the field far off
    // north.
    writeModel(
        "  1  0  -29000.0  0.0  0.0  0.0\n 13  0  5000.0 0 0 0\n  1  2  99999.0 0 0 0\n  -1  0  5.0 0 0 "
        "0\nnonsense\n9999\n  1  1  9000.0 9000.0 0 0\n");
    EXPECT_NEAR(getMagneticVariation(at(47.0, 8.0)), 0.0, 1e-4) << "an axial dipole points north";
}

TEST(SampleMagneticModel, TheProgramFolderFileGivesAboutTwoAndAHalfEast) {
    resetMagneticModelForTests();
    testDate.setDate(6, 1, 2025);
    const ScopedSeam<CNavigationWorld> date(setNavigationWorld, &testDateSource);
    ScopedCurrentFolder here(ZYL_PROGRAM_DIR);
    const double v = getMagneticVariation(at(47.05, 8.15));
    // Forgotten before the check, so the program folder's model doesn't reach a later test.
    resetMagneticModelForTests();
    EXPECT_NEAR(v, 2.5, 0.2);
}

}  // namespace
