#include "cockpit/gauges/collinsgauges.h"

#include <cstdint>

#include "cockpit/gauges/screenpoint.h"
#include "core/object/registry.h"
#include "engine/drawsurface.h"
#include "support/tag.h"

const SClassInfo CCollinsPFDGauge::classRecord("CCollinsPFDGauge", makeTag("cpfd"), &newObject<CCollinsPFDGauge>,
                                               &CBitmapGauge::classRecord, 0);
const SClassInfo CCollinsNDGauge::classRecord("CCollinsNDGauge", makeTag("cnvd"), &newObject<CCollinsNDGauge>,
                                              &CBitmapGauge::classRecord, 0);

void drawGlassDisplayOverGauge(CGauge& gauge, IGlassDisplay* display) {
    if (!display) return;
    if (gauge.hasLight()) display->setBrightness(gauge.getBrightness());
    std::int32_t sx = 0, sy = 0;
    if (!gaugeScreenPoint(std::int64_t{gauge.x} + gauge.drawOffsetX, std::int64_t{gauge.y} + gauge.drawOffsetY, sx, sy))
        return;
    display->drawingSurface().setViewport(sx, sy, gauge.width, gauge.height, nullptr);
    display->draw();
}
