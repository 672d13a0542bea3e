// The Pilatus glass panel's primary flight display: the Collins display's data, links,
// messages and panel operations, drawn as an attitude picture over the whole display with no
// speed tape. The horizon moves R/45 pixels a degree (R = min(w, h)/2 − 2), the ladder's
// rungs stand 0.2R apart, the bank scale lies at 0.9R, and the "DH" alert blinks at 1 Hz.
// The V-speed bugs, their legend and the three annunciators that would sit beside a tape sit
// on a tape of width 0 at the display's left edge. Shown by the panel gauge 'ppfd'.
#pragma once

#include "cockpit/gauges/collinsgauges.h"
#include "cockpit/glass/collinspfd.h"
#include "support/clone.h"

class CPilatusPFD : public CCollinsPFD, public virtual IPilatusPFD {
public:
    static const SClassInfo classRecord;

    CPilatusPFD();
    CPilatusPFD(const CPilatusPFD& other) : CCollinsPFD(other) {}
    CPilatusPFD& operator=(const CPilatusPFD& other) = default;

    const SClassInfo* classInfo() const override { return &classRecord; }
    CDependent* clone() const override { return cloneOf(*this); }

    // The EFIS panel's decision-height knob: the Collins display's steps.
    void decisionHeightUp() override { CCollinsPFD::decisionHeightUp(); }
    void decisionHeightDown() override { CCollinsPFD::decisionHeightDown(); }

    void draw() override;
    void drawAttitude() override;
    void drawBankScale() override;
    void drawBankTriangle(float angle, int size) override;

    // The horizon's and the ladder's pixels per 5 degrees of pitch.
    float horizonUnit() const { return sphereRadius_ * 0.11111111f; }
    float ladderUnit() const { return pitchUnit_; }
    float pitchOffset() const { return pitchOffset_; }

private:
    void fillAttitude(bool inverted);
    void drawLadder();
    void drawReadouts() const;
};

// The panel gauge of the Pilatus display ('ppfd'): blank without one.
class CPilatusPFDGauge : public CGlassDisplayGauge<IPilatusPFD> {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
};
