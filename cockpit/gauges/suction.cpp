/*
 * Gives the suction gauge its record under the needle gauge's, and a clone that keeps its own
 * class.
 */
#include "cockpit/gauges/suction.h"

#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"

const SClassInfo CSuctionGauge::classRecord("CSuctionGauge", makeTag("suct"), &newObject<CSuctionGauge>,
                                            &CNeedleGauge::classRecord, 0);

CGauge* CSuctionGauge::clone() const { return cloneOf(*this); }
