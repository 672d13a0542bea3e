// What the pages share that find a waypoint by its identifier or its name (APT, VOR, NDB): the
// match number, identifier, name and to-from fields, the text searched, the match shown of
// those with the identifier, and the page's modes: picked for a direct-to, edited by the user,
// the nearest view. Each page searches its own database and shows its own waypoint.
#pragma once
#include <cstdint>

#include "support/stringsb.h"
#include "ui/gps/gpspage.h"

class CGPSSearchPage : public CGPSPage {
public:
    ~CGPSSearchPage() override;
    CGPSSearchPage(const CGPSSearchPage&) = delete;
    CGPSSearchPage& operator=(const CGPSSearchPage&) = delete;

    // The identifier field, then the name field on sub-page 1 and the to-from field on 2.
    void subPageChanged() override;

    // Searches the page's database and shows the chosen waypoint (none: the page's "-" fill).
    virtual void searchIdentifier(const char* identifier, const SPosition* reference) = 0;
    virtual void searchName(const char* text) = 0;
    void setPickForDirectTo(std::int32_t flag);

    CGPSStateField matchNumberField;
    CGPSAlphaNumSpaceField identifierField;
    CGPSAlphaNumSpaceField nameField;
    CGPSToFromField toFromField;
    StringSB searchText;
    // Of the matches with the searched identifier, from 0; -1 before one is chosen.
    std::int32_t selectedMatch = -1;
    std::int32_t matchCount = 0;
    std::int32_t edited = 0;
    std::int32_t pickForDirectTo = 0;
    std::int32_t nearestView = 0;

protected:
    CGPSSearchPage() = default;

    // No match chosen, nothing searched, no mode.
    void resetSearch();
    // The four fields placed for the receiver (the identifier field identifierLength long) and
    // made the page's children; the match number hidden.
    void placeSearchFields(CKLN89GPSRadio* receiver, int identifierLength);
    // The selected match's number in its field, from 1; set only while within the count.
    void showMatchNumber();
    bool onSearchField(const SMouseNotice& mouse) const {
        return mouse.isFor(&identifierField) || mouse.isFor(&nameField);
    }
    // Searches what is typed up to the cursor in the field clicked: the identifier, else the name.
    void searchClickedField(const SMouseNotice& mouse);
    // A click on the match number steps the selection, right up and left down, round the
    // count; the page is then edited. False when nothing stepped.
    bool stepMatchNumber(const SMouseNotice& mouse);
    // The match number shows with two matches or more, outside the page group 5 view.
    void showMatchNumberField();
    // While a pick waits for the user's first edit the identifier is inverted and blinks, with
    // the pick mark beside it; else plain.
    void drawPickMark(bool picking);
};
