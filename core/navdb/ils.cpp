/*
 * Turns a binary navaid record into an ILS and judges whether an aircraft's position can receive
 * it. The record names an airport and a runway end but holds no course, so decoding also searches
 * the runway database and derives the course from the two runway ends. Reception then uses that
 * course, which makes a completed decode a precondition for receive.
 */
#include "core/navdb/ils.h"

#include <cmath>
#include <cstring>

#include "core/math/angles.h"
#include "core/navdb/database.h"
#include "support/tag.h"

std::int32_t CILS::liveCount = 0;

CILS::CILS(const unsigned char* record) {
    ++liveCount;
    decodeRecord(record);
}

CILS::~CILS() { --liveCount; }

void CILS::decodeRecord(const unsigned char* record) {
    // The longest field read is 46 characters, leaving one byte for the terminator.
    char text[47];
    std::memcpy(kindTag, "nils", 5);
    recordText(record, 4, 10, text);
    key = text;
    type = static_cast<std::uint32_t>(recordInt(record, 74));
    position = makePosition(recordDouble(record, 78), recordDouble(record, 86), recordInt(record, 94));
    recordText(record, 14, 10, text);
    airportKey = text;
    recordText(record, 24, 4, text);
    runwayEnd = text;
    recordText(record, 28, 46, text);
    identifier = text;
    magneticVariation = static_cast<float>(recordDouble(record, 114));
    glideSlopeAngle = 3.0;
    // This course stays in force when no runway of the airport matches the end name.
    localizerCourse = 0.0;
    ilsFlags &= ~1u;
    frequency.setMHz(recordDouble(record, 98));
    range = static_cast<float>(recordDouble(record, 122));

    CDatabase db("runway", 0, makeTag("rnwy"), nullptr, 0);
    const SDBSearchResult found = db.search(airportKey.text(), airportKey.length(), 0);
    SRecordArray runways(271);
    runways.load(db, found);
    for (int i = 0; i < runways.count(); ++i) {
        const unsigned char* r = runways.at(i);
        char base[5], recip[5];
        recordText(r, 59, 4, base);
        recordText(r, 155, 4, recip);
        const double elevation = recordInt(r, 79);
        const SPosition b = makePosition(recordDouble(r, 63), recordDouble(r, 71), elevation);
        const SPosition e = makePosition(recordDouble(r, 159), recordDouble(r, 167), elevation);
        // The course runs from the named end towards the opposite one, so a match on the second
        // name swaps the two points.
        if (runwayEnd == base) {
            localizerCourse = b.polarTo(e).heading * 180.0 / M_PI;
            break;
        }
        if (runwayEnd == recip) {
            localizerCourse = e.polarTo(b).heading * 180.0 / M_PI;
            break;
        }
    }
}

bool CILS::isValid() const { return CBasicNavaid::isValid() && airportKey.length() && runwayEnd.length(); }

bool CILS::receive(const CFreq&, const SPosition& at) {
    const float h = heightAbove(at);
    if (h > 4500.0f) {
        status = kTooHigh;
    } else if (h < -50.0f) {
        status = kTooLow;
    } else {
        const SPolar offset = at.polarTo(position);
        const double r = offset.radius / 6076.0;
        const double bearing = offset.heading * 180.0 / M_PI;
        if (r > 18.0) {
            status = kOutOfRange;
        } else {
            // Up to and including 10 nm the sector is 35 degrees to each side, beyond that 10.
            // Wrapping keeps north harmless: course 350 and bearing 5 differ by 15, not 345.
            const double limit = r <= 10.0 ? 35.0 : 10.0;
            const bool front = std::fabs(wrap180(localizerCourse - bearing)) <= limit;
            const bool back = std::fabs(wrap180(wrap360(localizerCourse + 180.0) - bearing)) <= limit;
            status = front || back ? kSuccess : kTooWide;
        }
    }
    return greatCircleDistance(position, at) < 30.0 * 6076.0;
}
