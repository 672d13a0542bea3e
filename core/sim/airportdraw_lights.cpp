// Runway light systems: edge, threshold and end lights, touchdown zone lights, end
// identifier lights and the approach light systems.
#include <algorithm>
#include <cmath>

#include "core/airport/lightbatch.h"
#include "core/airport/runway.h"
#include "core/base/framestep.h"
#include "core/sim/airport.h"
#include "core/sim/airportdraw.h"
#include "core/sim/airportdraw_detail.h"

using runwaydraw::eye;
using runwaydraw::kDegrees;
using runwaydraw::kGreen;
using runwaydraw::kRed;
using runwaydraw::kWhite;
using runwaydraw::kYellow;

namespace {

// The last end identifier phase; one for the whole program.
int lastIdentifierPhase = 0;

// Picks the length of the end light groups in drawEndLights: 80 ft for these three marking codes,
// 60 ft for others.
bool isPrecision(std::int32_t markings) { return markings == 7 || markings == 9 || markings == 10; }

// A row of lights across the runway at one z. x1 may be the larger end: drawEndLights gives its
// right-hand group from the outer end inward.
void bar(CRunway* runway, float x1, float x2, float z, float spacing, int colour) {
    CLightLine line(runway, x1, z, x2, z, spacing);
    line.colour = colour;
    line.draw();
}

// Brightness is read from the runway's lightIntensity at the moment of the call, so a caller must
// set that field before adding points, and restore it if later lights need the old value.
void point(const CRunway& runway, float x, float z, int colour = kWhite) {
    runwayLightBatch.addPoint(x, 0, z, colour, runway.lightIntensity);
}

void largePoint(const CRunway& runway, float x, float z, int colour = kWhite) {
    runwayLightBatch.addLargePoint(x, 0, z, colour, runway.lightIntensity);
}

// The pair of flashers 40 ft before the end, each within its azimuth band.
void thresholdPair(const CRunway& runway, bool angleLimits) {
    const runwaydraw::SEye e = eye();
    // Distance along the runway between the eye and the flasher row at z = -40, without sign, so
    // the angles come out the same on either side of the row.
    const double d = std::fabs(e.z + 40.0);
    // Too steep a view hides both flashers: at d = 1000 an eye 400 ft up sees them at 21.8 degrees
    // and gets nothing, at 300 ft up (16.7 degrees) they stay.
    if (angleLimits && std::atan(e.y / d) * kDegrees > 20) return;
    // The azimuth is measured from x = 0, the left runway edge, not from the centreline. With d =
    // 1000 and e.x = 300 it is 16.7 degrees, so the left flasher is dropped and the right one
    // drawn; between -15 and 15 degrees both show.
    const double a = std::atan(e.x / d) * kDegrees;
    if (!angleLimits || (a >= -45 && a <= 15)) largePoint(runway, -40, -40);
    if (!angleLimits || (a >= -15 && a <= 45)) largePoint(runway, runway.width + 40, -40);
}

// The green threshold bar of the approach systems.
void greenBar(CRunway* runway, float spacing) { bar(runway, -15, runway->width + 15, 0, spacing, kGreen); }

// Crossbar row k of a family: half-width q, segment s.
void crossbar(CRunway* runway, float z, float q, float s) {
    // Each side's segment starts at the outer end q and runs s inward, leaving a gap of 2 * (q -
    // s) in the middle. For q = 50 and s = 36 the bars cover 50 to 14 ft either side of the
    // centreline, a 28 ft gap.
    const float c = runway->width / 2;
    bar(runway, c - q, c - q + s, z, 9, kWhite);
    bar(runway, c + q - s, c + q, z, 9, kWhite);
}

// Runs one flash toward the threshold, 200 ft a step. The index counts n, n - 1, ... 0 and starts
// again at n, giving n + 1 positions: n = 3 with base -1100 flashes at -1700, -1500, -1300 and
// -1100.
void ownFlashers(CRunway& runway, CRunwayEndData& end, int n, float base) {
    const runwaydraw::SEye e = eye();
    const float c = runway.width / 2;
    const int period = 32768 / n;
    const int index = end.flasherIndex;  // as it stood before this step
    end.flasherTimer += frameStep;
    // At most one step is taken per call however long the frame was; the modulo keeps only the
    // part of a period left over.
    if (end.flasherTimer >= period) {
        end.flasherIndex -= 1;
        end.flasherTimer %= period;
        if (end.flasherIndex < 0) end.flasherIndex = n;
    }
    const float z = index > 0 ? base - 200.0f * static_cast<float>(index) : base;
    // Shown only while the eye is at or before the light, that is, still flying toward it.
    if (e.z <= z) largePoint(runway, c, z);
}

}  // namespace

// z = 0 is the runway end, with positive z along the runway and negative z on the approach side.
// The bars stand at z = -8, and with a displaced threshold a second set stands at z = j.
void CRunway::drawEndLights(CRunwayEndData& end) {
    if (!(end.lights & CRunwayEndData::kEndLights)) return;
    lightIntensity = runwaydraw::pilotScaled(*this, lightIntensityStandard);
    if (lightIntensity <= 0) return;
    const float d = isPrecision(end.markings) ? 80.0f : 60.0f;
    const float i = edgeLightInset, w = width;
    const float ez = eye().z;
    const float j = static_cast<float>(end.displacedThreshold);
    if (end.displacedThreshold <= 0) {
        // One set of lights serves both directions: green to an eye on the approach side, red to
        // one over the runway.
        const int colour = ez <= -8 ? kGreen : kRed;
        bar(this, -i, d - i, -8, 10, colour);
        bar(this, w + i, w + i - d, -8, 10, colour);
        return;
    }
    bar(this, -i, d - i, -8, 10, kRed);
    bar(this, w + i, w + i - d, -8, 10, kRed);
    if (ez > j) {
        // The spacing equals the whole span from -i to w + i, so nothing is asked for between the
        // two edge positions.
        bar(this, -i, w + i, j, w + 2 * i, kWhite);
    } else {
        // Before the displaced threshold the green groups run outward from the edge light lines,
        // leaving the pavement between them clear.
        bar(this, -i, -i - d, j, 10, kGreen);
        bar(this, w + i, w + i + d, j, 10, kGreen);
    }
}

void CRunway::drawEdgeLights() {
    // The edge lights belong to the whole runway, so the flag on either end is enough to light
    // both sides.
    if (!((base.lights | recip.lights) & CRunwayEndData::kEdgeLights)) return;
    lightIntensity = runwaydraw::pilotScaled(*this, lightIntensityStandard);
    if (lightIntensity <= 0) return;
    const float i = edgeLightInset;
    // The caution zone is the last 2000 ft, but never more than half the runway: 1500 ft on a 3000
    // ft runway, 2000 ft on an 8000 ft one.
    const float caution = std::min(length / 2, 2000.0f);
    CEdgeLight left(this, -i, 200, -i, length, 200);
    left.cautionZoneLength = caution;
    left.draw();
    CEdgeLight right(this, width + i, 200, width + i, length, 200);
    right.cautionZoneLength = caution;
    right.draw();
}

void CRunway::drawTouchdownZoneLights(CRunwayEndData& end) {
    if (!(end.lights & CRunwayEndData::kTouchdownLights)) return;
    lightIntensity = runwaydraw::pilotScaled(*this, lightIntensityTouchdown);
    if (lightIntensity <= 0) return;
    const float c = width / 2, ez = eye().z;
    // Rows start 100 ft past the threshold zone and stop short of 3000 ft or the midpoint,
    // whichever comes first; on a 5000 ft runway none stands at 2500 or beyond.
    for (float z = thresholdZoneLength + 100; z < 3000 && z < length / 2; z += 200) {
        // Skips rows the eye has passed. The loop must go on rather than stop, because z grows and
        // later rows may still be ahead.
        if (!(ez < z)) continue;
        addLightRow(c - 36, z, c - 46, z, 5, kWhite, lightIntensity, runwayLightBatch);
        addLightRow(c + 36, z, c + 46, z, 5, kWhite, lightIntensity, runwayLightBatch);
    }
}

void CRunway::drawEndIdentifierLights(CRunwayEndData& end) {
    // The timer advances before the eye test, so the rhythm goes on while the lights are out of
    // view. The same timer field also drives the approach flashers of this end.
    end.flasherTimer += frameStep;
    // Bit 15 of the timer, so the phase flips every 32768 units; the pair is added only in the
    // frame where the phase differs from the last one recorded.
    const int phase = (end.flasherTimer >> 15) & 1;
    const runwaydraw::SEye e = eye();
    if (e.z >= 0 || phase == lastIdentifierPhase) return;
    lastIdentifierPhase = phase;
    lightIntensity = lightIntensityREIL;
    thresholdPair(*this, true);
}

// Runs a flash from z = -3050 (index 20) to -1150 (index 1), then shows the threshold pair for
// index 0. The moving flash uses whatever lightIntensity the caller has set, so set it first.
void CRunway::drawFlasherCycle(CRunwayEndData& end) {
    end.flasherTimer += frameStep;
    if (end.flasherTimer >= 1560) {
        // A long frame may move several positions, at most four: a timer of 5000 gives three steps
        // and leaves 320. Going below 0 restarts at 20, whatever the overshoot, so such a jump
        // passes over the pair.
        end.flasherIndex -= std::min(end.flasherTimer / 1560, 4);
        if (end.flasherIndex < 0) end.flasherIndex = 20;
        end.flasherTimer %= 1560;
    }
    if (end.flasherIndex > 0) {
        const float z = -1050.0f - 100.0f * static_cast<float>(end.flasherIndex);
        if (eye().z <= z) largePoint(*this, width / 2, z);
        return;
    }
    // The pair has its own brightness setting; the caller's value is put back because lights added
    // afterwards read the same field.
    const float saved = lightIntensity;
    lightIntensity = lightIntensityRAIL;
    thresholdPair(*this, true);
    lightIntensity = saved;
}

// Draws the approach system selected by code; z values are feet before the runway end, hence
// negative. Codes without a case draw nothing. lightIntensity is left at whatever the chosen case
// last set.
void CRunway::drawApproachLights(CRunwayEndData& end, int code) {
    const runwaydraw::SEye e = eye();
    const float ez = e.z, w = width, c = w / 2;
    // Handled ahead of the eye test below, so this system runs and shows from either direction.
    // Index 5 to 1 puts the flash at -1400 to -200 in 300 ft steps; index 0 shows the threshold
    // pair without angle limits.
    if (code == 42) {
        lightIntensity = lightIntensityRAIL;
        end.flasherTimer += frameStep;
        if (end.flasherTimer >= 5461) {
            end.flasherTimer %= 5461;
            if (--end.flasherIndex < 0) end.flasherIndex = 5;
        }
        if (end.flasherIndex > 0)
            largePoint(*this, c, 100.0f - 300.0f * static_cast<float>(end.flasherIndex));
        else
            thresholdPair(*this, false);
        return;
    }
    // The remaining systems are seen only from before the runway end. Their rows are tested from
    // the threshold outward, so the first one behind the eye ends a loop: at ez = -650 the rows
    // from -100 to -600 are drawn.
    if (ez >= 0) return;
    const float standard = lightIntensityStandard, alsf = lightIntensityALSF;
    lightIntensity = standard;
    switch (code) {
        case 10:
            lightIntensity = alsf;
            for (float z = -100; z >= -900 && ez <= z; z -= 100) {
                bar(this, c - 36, c - 40, z, 2, kRed);
                bar(this, c + 36, c + 40, z, 2, kRed);
            }
            for (float z = -100; z >= -3000 && ez <= z; z -= 100) bar(this, c - 4, c + 4, z, 2, kWhite);
            if (ez <= -500) {
                bar(this, c - 36, c - 28, -500, 2, kWhite);
                bar(this, c + 36, c + 28, -500, 2, kWhite);
            }
            if (ez <= -1000) {
                bar(this, c - 36, c - 20, -1000, 2, kWhite);
                bar(this, c + 36, c + 20, -1000, 2, kWhite);
            }
            // Comes last and inherits the intensity set at the top of the case.
            drawFlasherCycle(end);
            break;
        case 11:
            lightIntensity = alsf;
            if (ez < -100) {
                bar(this, -8, 0, -100, 2, kRed);
                bar(this, w, w + 8, -100, 2, kRed);
            }
            if (ez < -200) {
                bar(this, c - 48, c - 40, -200, 2, kRed);
                bar(this, c + 40, c + 48, -200, 2, kRed);
            }
            for (float z = -200; z >= -3000 && ez < z; z -= 100) bar(this, c - 4, c + 4, z, 2, kWhite);
            if (ez < -1000) {
                bar(this, c - 34, c - 50, -1000, 2, kWhite);
                bar(this, c + 34, c + 50, -1000, 2, kWhite);
            }
            drawFlasherCycle(end);
            break;
        case 12:
        case 13:
        case 14:
        case 15: {
            for (float z = -200; z >= -1400 && ez <= z; z -= 200) bar(this, c - 4, c + 4, z, 2, kWhite);
            if (ez <= -1000) {
                bar(this, c - 36, c - 44, -1000, 2, kWhite);
                bar(this, c + 36, c + 44, -1000, 2, kWhite);
            }
            // Codes 12 and 14 flash from -1700 in to -1100, codes 13 and 15 from -2500 in to
            // -1500; the steady bars are the same for all four.
            const bool three = code == 12 || code == 14;
            ownFlashers(*this, end, three ? 3 : 5, three ? -1100.0f : -1500.0f);
            break;
        }
        case 17:
            greenBar(this, 3);
            // The same pattern repeats every 500 ft: a light at r, a red bar 100 ft farther out
            // and a light 100 ft beyond that, so the bars fall at -500, -1000, -1500 and -2000.
            for (float r : {-400.0f, -900.0f, -1400.0f, -1900.0f}) {
                if (ez < r) point(*this, c, r);
                if (ez < r - 100) bar(this, c - 20, c + 20, r - 100, 3, kRed);
                if (ez < r - 200) point(*this, c, r - 200);
            }
            if (ez < -2400) point(*this, c, -2400);
            if (ez < -2500) {
                point(*this, c - 50, -2500);
                point(*this, c + 50, -2500);
            }
            break;
        case 18: {
            greenBar(this, 3);
            for (float z = -100; z >= -900 && ez < z; z -= 100) {
                bar(this, -4, 0, z, 2, kRed);
                point(*this, w, z, kRed);
            }
            for (float z = -1000; z >= -2400 && ez < z; z -= 200) bar(this, c - 4, c + 4, z, 2, kWhite);
            if (ez < -1000) {
                bar(this, c - 50, c - 34, -1000, 2, kWhite);
                bar(this, c + 34, c + 50, -1000, 2, kWhite);
            }
            // A longer run than drawFlasherCycle's, on the same timer and index: 16 positions 200
            // ft apart, from -4050 in to -1050, then the threshold pair at index 0, with one step
            // at most per frame.
            end.flasherTimer += frameStep;
            if (end.flasherTimer > 2047) {
                end.flasherTimer %= 2048;
                if (--end.flasherIndex < 0) end.flasherIndex = 16;
            }
            if (end.flasherIndex > 0) {
                const float z = -850.0f - 200.0f * static_cast<float>(end.flasherIndex);
                if (ez <= z) largePoint(*this, c, z);
            } else {
                const float saved = lightIntensity;
                lightIntensity = lightIntensityRAIL;
                thresholdPair(*this, true);
                lightIntensity = saved;
            }
            break;
        }
        case 20:
            greenBar(this, 3);
            // These lights follow x = 0, the left runway edge, not the centreline.
            for (float z = -300; z >= -5400 && ez <= z; z -= 300) point(*this, 0, z, kYellow);
            break;
        case 21:
            greenBar(this, 3);
            for (float z = -200; z >= -3000 && ez <= z; z -= 200) {
                // The exact comparison is reliable because z takes only whole hundreds, which a
                // float holds exactly.
                if (z == -1000)
                    bar(this, c - 20, c + 20, z, 2, kYellow);
                else
                    point(*this, c, z, kYellow);
            }
            break;
        case 22:
            bar(this, 0, 12, 0, 3, kGreen);
            bar(this, w - 12, w, 0, 3, kGreen);
            for (float z = -100; z >= -900 && ez < z; z -= 100) {
                bar(this, -4, 0, z, 2, kRed);
                point(*this, w, z, kRed);
            }
            bar(this, -64, -4, 0, 3, kWhite);
            bar(this, w + 4, w + 16, 0, 3, kWhite);
            for (float z = -1000; z >= -3000 && ez < z; z -= 100) {
                if (z >= -2000) {
                    point(*this, c, z);
                } else {
                    point(*this, c - 1.5f, z);
                    point(*this, c + 1.5f, z);
                }
            }
            for (int k = 0; k < 4; ++k) {
                const float z = -1000.0f - 500.0f * static_cast<float>(k);
                if (!(ez < z)) break;
                // Each crossbar is wider than the one nearer the runway: half-widths 50, 62.5, 75
                // and 87.5 ft at -1000, -1500, -2000 and -2500.
                crossbar(this, z, 50 + 12.5f * static_cast<float>(k), 36 + 9.0f * static_cast<float>(k));
            }
            break;
        case 23: {
            greenBar(this, 3);
            lightIntensity = alsf;
            int row = 1;
            for (float z = -100; z >= -2900 && ez <= z; z -= 100, ++row) {
                // row counts the hundreds of feet, so every fifth row, at -500, -1000 and so on to
                // -2500, becomes a bar in place of a single light.
                if (row % 5 == 0)
                    bar(this, c - 20, c + 20, z, 2, kWhite);
                else
                    point(*this, c, z);
            }
            if (ez <= -3000) {
                point(*this, c - 5, -3000);
                point(*this, c + 5, -3000);
            }
            drawFlasherCycle(end);
            break;
        }
        case 24:
        case 33:
        case 39: {
            // Three systems share the crossbars below and differ in brightness, green bar spacing
            // and centreline; only 33 has red side rows and only 24 has flashers.
            if (code == 33) lightIntensity = alsf;
            greenBar(this, code == 24 ? 5 : 3);
            if (code == 33)
                for (float z = -100; z >= -900 && ez <= z; z -= 100) {
                    bar(this, c - 50, c - 40, z, 3, kRed);
                    bar(this, c + 40, c + 50, z, 3, kRed);
                }
            for (float z = -100; z >= -3000 && ez < z; z -= 100) {
                if (code == 24) {
                    if (z >= -2000) {
                        point(*this, c, z);
                    } else {
                        point(*this, c - 1.5f, z);
                        point(*this, c + 1.5f, z);
                    }
                } else if (code == 33) {
                    if (z >= -1000) {
                        bar(this, c - 8, c + 8, z, 3, kWhite);
                    } else if (z >= -2000) {
                        point(*this, c - 2.5f, z);
                        point(*this, c + 2.5f, z);
                    } else {
                        point(*this, c, z);
                        point(*this, c - 5, z);
                        point(*this, c + 5, z);
                    }
                } else {
                    // The limits are strict here, unlike code 33 above: the row at -1000 is
                    // already a pair and the one at -2000 already a triple, where code 33 still
                    // shows a bar and a pair.
                    if (z > -1000) {
                        point(*this, c, z);
                    } else if (z > -2000) {
                        point(*this, c - 1.5f, z);
                        point(*this, c + 1.5f, z);
                    } else {
                        point(*this, c, z);
                        point(*this, c - 3, z);
                        point(*this, c + 3, z);
                    }
                }
            }
            for (int k = 0; k < 5; ++k) {
                const float z = -500.0f - 500.0f * static_cast<float>(k);
                if (!(ez < z)) break;
                // From k = 0 to 4 the half-width grows from 37.5 to 87.5 ft and each segment from
                // 27 to 63 ft, so the centre gap widens too, from 21 to 49 ft.
                crossbar(this, z, 37.5f + 12.5f * static_cast<float>(k), 27 + 9.0f * static_cast<float>(k));
            }
            if (code == 24) {
                lightIntensity = standard;
                drawFlasherCycle(end);
            }
            break;
        }
        case 27:
            greenBar(this, 3);
            lightIntensity = alsf;
            for (float z = -100; z >= -900 && ez <= z; z -= 100) {
                bar(this, c - 36, c - 40, z, 2, kRed);
                bar(this, c + 36, c + 40, z, 2, kRed);
            }
            for (float z = -100; z >= -3000 && ez < z; z -= 100) bar(this, c - 4, c + 4, z, 2, kWhite);
            bar(this, c - 50, c - 14, -1000, 9, kWhite);
            bar(this, c + 14, c + 50, -1000, 9, kWhite);
            break;
        case 30:
            greenBar(this, 3);
            for (float z = -100; z >= -2400 && ez <= z; z -= 100) {
                point(*this, 0, z, kRed);
                point(*this, w, z, kRed);
            }
            break;
        case 31:
            for (float z = -200; z >= -2400 && ez < z; z -= 200) bar(this, -8, 8, z, 4, kWhite);
            break;
        case 34:
            greenBar(this, 3);
            for (float z = -200; z >= -1400 && ez < z; z -= 200) point(*this, c, z, kGreen);
            break;
        case 35:
            for (float z = -200; z >= -1400 && ez < z; z -= 200) point(*this, c, z);
            // The last of these side pairs, at -1500, stands beyond the outermost centreline light
            // at -1400.
            for (float z : {-500.0f, -1000.0f, -1500.0f}) {
                if (!(ez < z)) break;
                point(*this, c - 9, z);
                point(*this, c + 9, z);
            }
            break;
        case 36:
            greenBar(this, 3);
            for (float z = -200; z >= -3000 && ez < z; z -= 200) bar(this, c - 4, c + 4, z, 2, kWhite);
            break;
        case 37:
            greenBar(this, 3);
            // Single lights at the odd hundreds and short bars at the even ones alternate along
            // the centreline; two lists let each loop stop at its own first row behind the eye.
            for (float z : {-100.0f, -300.0f, -500.0f, -700.0f, -900.0f}) {
                if (!(ez < z)) break;
                point(*this, c, z);
            }
            for (float z : {-200.0f, -400.0f, -600.0f, -800.0f}) {
                if (!(ez < z)) break;
                bar(this, c - 4, c + 4, z, 2, kWhite);
            }
            break;
        case 38:
            for (float z = -200; z >= -1400 && ez < z; z -= 200) point(*this, c, z);
            if (ez < -1000) {
                bar(this, c - 50, c - 14, -1000, 9, kWhite);
                bar(this, c + 14, c + 50, -1000, 9, kWhite);
            }
            break;
        case 40:
            for (float z = -200; z >= -2400 && ez < z; z -= 200) point(*this, c, z);
            for (int k = 0; k < 3; ++k) {
                // Crossbars at -800, -1600 and -2400, with half-widths 37.5, 50 and 62.5 ft.
                const float z = -800.0f * static_cast<float>(k + 1);
                if (!(ez < z)) break;
                crossbar(this, z, 37.5f + 12.5f * static_cast<float>(k), 27 + 9.0f * static_cast<float>(k));
            }
            break;
        case 41:
            greenBar(this, 3);
            for (float z = -200; z >= -2400 && ez < z; z -= 200) point(*this, c, z);
            for (float z : {-1000.0f, -2000.0f}) {
                if (!(ez < z)) break;
                bar(this, c - 50, c - 14, z, 9, kWhite);
                bar(this, c + 14, c + 50, z, 9, kWhite);
            }
            break;
        default:
            break;
    }
}
