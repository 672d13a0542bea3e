/*
 * Computes the direction and strength of the earth's magnetic field at a place and time by summing
 * spherical harmonics. The first call of `getMagneticVariation` has `readModel` load and scale the
 * coefficients; `synthesise` then evaluates them for each position. Both work on the one `model`,
 * which also remembers the last place and time so that unchanged parts are not computed again.
 * Reading must come before the first synthesis. Without a coefficient file the variation is 0.
 */
#include "core/navdb/magvar.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/qeltime.h"
#include "core/math/position.h"
#include "support/filelookup.h"

namespace {

constexpr int kSize = 13;

// One model state for the whole program, all single precision like the published routine.
struct MagneticModel {
    // Set once reading has been tried, even if no file was found, so that later calls do not look
    // for it again.
    bool read = false;
    bool loaded = false;  // a file was found
    int maxOrder = 12;
    float epoch = 0.0f;
    char name[80] = {};
    // Two triangles share the array: for degree n and order m, g is at [m][n] and h at [n][m-1].
    // Degree 2, order 1 has g at [1][2] and h at [2][0]. `cd` and `tc` have the same layout.
    float c[kSize][kSize] = {};
    float cd[kSize][kSize] = {};
    float tc[kSize][kSize] = {};
    float dp[kSize][kSize] = {};
    float k[kSize][kSize] = {};
    float p[kSize * kSize] = {};  // the Schmidt factors while reading, the Legendre terms after
    float sp[kSize] = {};
    float cp[kSize] = {};
    float fn[kSize] = {};
    float fm[kSize] = {};
    float pp[kSize] = {};
    float a = 0, b = 0, re = 0, a2 = 0, b2 = 0, c2 = 0, a4 = 0, b4 = 0, c4 = 0;
    // Values outside real input, so the first synthesis finds everything changed and computes it
    // all.
    float oldAlt = -1000.0f, oldLat = -1000.0f, oldLon = -1000.0f, oldTime = -1000.0f;
    float ct = 0, st = 0, r = 0, ca = 0, sa = 0;
    float dec = 0, dip = 0, ti = 0, gv = 0;
};

MagneticModel model;

void readModel(MagneticModel& m, int maxDegree) {
    m = MagneticModel{};
    m.read = true;
    m.maxOrder = maxDegree > 12 ? 12 : maxDegree < 1 ? 1 : maxDegree;
    m.sp[0] = 0.0f;
    m.cp[0] = m.p[0] = m.pp[0] = 1.0f;
    m.dp[0][0] = 0.0f;
    m.a = 6378.137f;
    m.b = 6356.7523142f;
    m.re = 6371.2f;
    m.a2 = m.a * m.a;
    m.b2 = m.b * m.b;
    m.c2 = m.a2 - m.b2;
    m.a4 = m.a2 * m.a2;
    m.b4 = m.b2 * m.b2;
    m.c4 = m.a4 - m.b4;

    std::FILE* file = openPodFileStream("DATA", "MAGVAR.DAT", "r");
    if (!file) return;
    char line[80];
    if (std::fgets(line, sizeof line, file)) std::sscanf(line, "%f%79s", &m.epoch, m.name);
    int n = 0, mm = 0;
    float gnm = 0, hnm = 0, dgnm = 0, dhnm = 0;
    // The coefficients end at "9999", or at the end of a file that lacks it.
    while (std::fgets(line, sizeof line, file) && std::strncmp(line, "9999", 4) != 0) {
        std::sscanf(line, "%d%d%f%f%f%f", &n, &mm, &gnm, &hnm, &dgnm, &dhnm);
        // An order above the degree would land in the other triangle: degree 1, order 2 would
        // write g to [2][1], the place of h for degree 2, order 2.
        if (mm > n || n < 0 || n > 12 || mm < 0 || mm > 12) continue;
        m.c[mm][n] = gnm;
        m.cd[mm][n] = dgnm;
        if (mm != 0) {
            m.c[n][mm - 1] = hnm;
            m.cd[n][mm - 1] = dhnm;
        }
    }
    std::fclose(file);
    m.loaded = true;

    // Schmidt semi-normalised to unnormalised coefficients.
    float* snorm = m.p;
    // This 1 stays in `p[0]` after reading, and the Legendre recursion starts from it.
    snorm[0] = 1.0f;
    for (int nn = 1; nn <= m.maxOrder; ++nn) {
        snorm[nn] = snorm[nn - 1] * static_cast<float>(2 * nn - 1) / static_cast<float>(nn);
        int j = 2;
        for (int k = 0; k <= nn; ++k) {
            // Weight of the term two degrees lower in the Legendre recursion: 1/3 for degree 2,
            // order 0. Both divisors are odd, so their product is never zero.
            m.k[k][nn] =
                static_cast<float>((nn - 1) * (nn - 1) - k * k) / static_cast<float>((2 * nn - 1) * (2 * nn - 3));
            if (k > 0) {
                // `j` is 2 for order 1 and 1 above it. Degree 2, order 1 gets 1.5 * sqrt(2 * 2 /
                // 3), about 1.732.
                const float flnmj = static_cast<float>((nn - k + 1) * j) / static_cast<float>(nn + k);
                snorm[nn + k * kSize] = snorm[nn + (k - 1) * kSize] * std::sqrt(flnmj);
                j = 1;
                m.c[nn][k - 1] = snorm[nn + k * kSize] * m.c[nn][k - 1];
                m.cd[nn][k - 1] = snorm[nn + k * kSize] * m.cd[nn][k - 1];
            }
            m.c[k][nn] = snorm[nn + k * kSize] * m.c[k][nn];
            m.cd[k][nn] = snorm[nn + k * kSize] * m.cd[k][nn];
        }
        m.fn[nn] = static_cast<float>(nn + 1);
        m.fm[nn] = static_cast<float>(nn);
    }
    m.k[1][1] = 0.0f;
    m.oldAlt = m.oldLat = m.oldLon = m.oldTime = -1000.0f;
}

void synthesise(MagneticModel& m, float alt, float glat, float glon, float time) {
    const float dt = time - m.epoch;
    const float pi = 3.14159265359f;
    const float dtr = pi * (1.0f / 180.0f);
    const float rlon = glon * dtr;
    const float rlat = glat * dtr;
    const float srlon = std::sin(rlon), srlat = std::sin(rlat);
    const float crlon = std::cos(rlon), crlat = std::cos(rlat);
    const float srlat2 = srlat * srlat, crlat2 = crlat * crlat;
    m.sp[1] = srlon;
    m.cp[1] = crlon;
    // The Legendre terms depend on latitude and altitude, not on longitude or time, which have
    // checks of their own.
    const bool placeChanged = alt != m.oldAlt || glat != m.oldLat;
    if (placeChanged) {
        const float q = std::sqrt(m.a2 - m.c2 * srlat2);
        const float q1 = alt * q;
        const float q2 = ((q1 + m.a2) / (q1 + m.b2)) * ((q1 + m.a2) / (q1 + m.b2));
        // Cosine and sine of the angle from the pole as seen from the earth's centre. On the
        // equator at altitude 0 they are 0 and 1, and `r` becomes 6378.137.
        m.ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
        m.st = std::sqrt(1.0f - m.ct * m.ct);
        const float r2 = alt * alt + 2.0f * q1 + (m.a4 - m.c4 * srlat2) / (q * q);
        m.r = std::sqrt(r2);
        const float d = std::sqrt(m.a2 * crlat2 + m.b2 * srlat2);
        m.ca = (alt + d) / m.r;
        m.sa = m.c2 * crlat * srlat / (m.r * d);
    }
    if (glon != m.oldLon) {
        for (int k = 2; k <= m.maxOrder; ++k) {
            m.sp[k] = m.sp[1] * m.cp[k - 1] + m.cp[1] * m.sp[k - 1];
            m.cp[k] = m.cp[1] * m.cp[k - 1] - m.sp[1] * m.sp[k - 1];
        }
    }
    const float aor = m.re / m.r;
    float ar = aor * aor;
    float br = 0, bt = 0, bp = 0, bpp = 0;
    float* p = m.p;
    for (int n = 1; n <= m.maxOrder; ++n) {
        // Becomes (re / r) to the power n + 2, so the cube for degree 1.
        ar *= aor;
        for (int k = 0; k <= n; ++k) {
            if (placeChanged) {
                if (n == k) {
                    // Order equal to degree builds on the term one lower in both; the other cases
                    // use lower degrees of the same order, so both loops must run upwards.
                    p[n + k * kSize] = m.st * p[n - 1 + (k - 1) * kSize];
                    m.dp[k][n] = m.st * m.dp[k - 1][n - 1] + m.ct * p[n - 1 + (k - 1) * kSize];
                } else if (n == 1 && k == 0) {
                    p[n + k * kSize] = m.ct * p[n - 1 + k * kSize];
                    m.dp[k][n] = m.ct * m.dp[k][n - 1] - m.st * p[n - 1 + k * kSize];
                } else if (n > 1 && n != k) {
                    if (k > n - 2) {
                        // Order n - 1 does not exist at degree n - 2, so the recursion below must
                        // read 0 there.
                        p[n - 2 + k * kSize] = 0.0f;
                        m.dp[k][n - 2] = 0.0f;
                    }
                    p[n + k * kSize] = m.ct * p[n - 1 + k * kSize] - m.k[k][n] * p[n - 2 + k * kSize];
                    m.dp[k][n] = m.ct * m.dp[k][n - 1] - m.st * p[n - 1 + k * kSize] - m.k[k][n] * m.dp[k][n - 2];
                }
            }
            if (time != m.oldTime) {
                m.tc[k][n] = m.c[k][n] + dt * m.cd[k][n];
                if (k != 0) m.tc[n][k - 1] = m.c[n][k - 1] + dt * m.cd[n][k - 1];
            }
            const float par = ar * p[n + k * kSize];
            float temp1, temp2;
            if (k == 0) {
                temp1 = m.tc[k][n] * m.cp[k];
                temp2 = m.tc[k][n] * m.sp[k];
            } else {
                temp1 = m.tc[k][n] * m.cp[k] + m.tc[n][k - 1] * m.sp[k];
                temp2 = m.tc[k][n] * m.sp[k] - m.tc[n][k - 1] * m.cp[k];
            }
            bt -= ar * temp1 * m.dp[k][n];
            bp += m.fm[k] * temp2 * par;
            br += m.fn[n] * temp1 * par;
            // At a geographic pole the east component needs its own recursion.
            if (m.st == 0.0f && k == 1) {
                if (n == 1)
                    m.pp[n] = m.pp[n - 1];
                else
                    m.pp[n] = m.ct * m.pp[n - 1] - m.k[k][n] * m.pp[n - 2];
                bpp += m.fm[k] * temp2 * ar * m.pp[n];
            }
        }
    }
    // At a pole `st` is 0 and cannot divide; `bpp` was summed without that factor.
    bp = m.st == 0.0f ? bpp : bp / m.st;
    // Turns the components from the centre-based vertical to that of the ellipsoid: north, east
    // and down. Declination is therefore positive to the east and dip positive downwards.
    const float bx = -bt * m.ca - br * m.sa;
    const float by = bp;
    const float bz = bt * m.sa - br * m.ca;
    const float bh = std::sqrt(bx * bx + by * by);
    m.ti = std::sqrt(bh * bh + bz * bz);
    m.dec = std::atan2(by, bx) / dtr;
    m.dip = std::atan2(bz, bh) / dtr;
    // Stays -999 at latitudes less than 55 degrees from the equator.
    m.gv = -999.0f;
    if (std::fabs(glat) >= 55.0f) {
        if (glat > 0.0f && glon >= 0.0f) m.gv = m.dec - glon;
        if (glat > 0.0f && glon < 0.0f) m.gv = m.dec + std::fabs(glon);
        if (glat < 0.0f && glon >= 0.0f) m.gv = m.dec + glon;
        if (glat < 0.0f && glon < 0.0f) m.gv = m.dec - std::fabs(glon);
        // With `dec` 10 at 60 north, 175 west the sum is 185, which becomes -175.
        if (m.gv > 180.0f) m.gv -= 360.0f;
        if (m.gv < -180.0f) m.gv += 360.0f;
    }
    // Stored only after the loops, because the time check inside them must hold for each term.
    m.oldTime = time;
    m.oldAlt = alt;
    m.oldLat = glat;
    m.oldLon = glon;
}

}  // namespace

void computeGeomagneticField(int entry, int maxDegree, float altitudeKm, float latitude, float longitude,
                             float decimalYear, float& declination, float& inclination, float& intensity,
                             float& gridVariation) {
    // Entry 0 only reads the model and leaves the results untouched; the order limit set here
    // holds for later calls.
    if (entry == 0) {
        readModel(model, maxDegree);
        return;
    }
    synthesise(model, altitudeKm, latitude, longitude, decimalYear);
    declination = model.dec;
    inclination = model.dip;
    intensity = model.ti;
    gridVariation = model.gv;
}

void resetMagneticModelForTests() { model = MagneticModel{}; }

double getMagneticVariation(const SPosition& position) {
    const float latitude = static_cast<float>(position.latitude / 3600.0);
    // Moves 0 to 360 degrees to -360 to 0: 8 east becomes -352, with the same sine and cosine.
    const float longitude = static_cast<float>(position.longitude.value / 3600.0 - 360.0);
    const float altitude = static_cast<float>(position.altitude * 0.3048 * 0.001);
    float dec = 0, dip = 0, ti = 0, gv = 0;
    if (!model.read) computeGeomagneticField(0, 12, 0, 0, 0, 0, dec, dip, ti, gv);
    if (!model.loaded) return 0.0;
    // Using the epoch makes the elapsed time 0, so without a date the yearly changes drop out.
    float year = model.epoch;
    CQelTime date;
    if (navigationWorld().magneticDate(date)) {
        int month = 0, day = 0, y = 0;
        date.getDate(month, day, y);
        year = static_cast<float>(y) + static_cast<float>(date.dayOfYear()) * (1.0f / 365.0f);
    }
    computeGeomagneticField(1, 12, altitude, latitude, longitude, year, dec, dip, ti, gv);
    return dec;
}
