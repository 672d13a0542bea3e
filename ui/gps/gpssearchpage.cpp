/*
 * Holds the field handling and match selection shared by pages that search for a waypoint. A
 * derived page places the fields, passes clicks to searchClickedField or stepMatchNumber, and does
 * the search itself through the two virtual functions. The selected match counts from 0 inside and
 * from 1 on the screen, and the edited flag decides whether a pick still blinks.
 */
#include "ui/gps/gpssearchpage.h"

#include <cstdio>
#include <cstring>

#include "ui/gps/kln89gps.h"

// The fields are members and are destroyed before the base page, so they leave its children while
// they still exist.
CGPSSearchPage::~CGPSSearchPage() {
    for (CComponent* field : {static_cast<CComponent*>(&matchNumberField), static_cast<CComponent*>(&identifierField),
                              static_cast<CComponent*>(&nameField), static_cast<CComponent*>(&toFromField)})
        removeChild(field);
}

void CGPSSearchPage::resetSearch() {
    edited = pickForDirectTo = nearestView = 0;
    selectedMatch = -1;
    matchCount = 0;
    searchText = "";
}

void CGPSSearchPage::placeSearchFields(CKLN89GPSRadio* receiver, int identifierLength) {
    struct SLayout {
        CGPSPageField* field;
        int row, column, length;
    };
    // A length of 0, as for the to-from field, leaves the field's own length alone. The parent
    // test lets this run again for another receiver without adding a child twice.
    for (const SLayout& l : {SLayout{&matchNumberField, 0, 13, 2}, SLayout{&identifierField, 0, 8, identifierLength},
                             SLayout{&nameField, 1, 7, 14}, SLayout{&toFromField, 3, 8, 0}}) {
        l.field->setOwner(receiver);
        l.field->setCell(l.row, l.column);
        if (l.length) l.field->setLength(l.length);
        if (l.field->getParent() != this) addChild(l.field);
    }
    matchNumberField.setVisible(false);
}

void CGPSSearchPage::setPickForDirectTo(std::int32_t flag) {
    // Clearing the flag lets drawPickMark blink again for a new pick.
    pickForDirectTo = flag;
    edited = 0;
}

void CGPSSearchPage::subPageChanged() {
    // This hides the match number too; it stays hidden until showMatchNumberField runs.
    setChildrenVisible(false);
    identifierField.setVisible(true);
    if (currentSubPage == 1) nameField.setVisible(true);
    if (currentSubPage == 2) toFromField.setVisible(true);
}

void CGPSSearchPage::showMatchNumber() {
    if (selectedMatch < 0) return;
    char text[CGPSPageField::kTextSize];
    std::snprintf(text, sizeof text, "%d", selectedMatch + 1);
    // The field grows with the digits: index 9 is shown as "10" and needs two cells.
    matchNumberField.setLength(static_cast<int>(std::strlen(text)));
    if (selectedMatch < matchCount) matchNumberField.setFieldText(text);
}

// A notice for another field would be taken as a name search, so onSearchField has to be checked
// first.
void CGPSSearchPage::searchClickedField(const SMouseNotice& mouse) {
    char typed[CGPSPageField::kTextSize];
    if (mouse.isFor(&identifierField)) {
        identifierField.textUpToCursor(typed);
        searchIdentifier(typed, nullptr);
    } else {
        nameField.textUpToCursor(typed);
        searchName(typed);
    }
}

// With three matches, a right click on index 2 goes to 0 and a left click on 0 goes to 2. Only the
// number changes here; showing the newly selected waypoint is left to the caller.
bool CGPSSearchPage::stepMatchNumber(const SMouseNotice& mouse) {
    if (!mouse.isFor(&matchNumberField) || matchCount < 1) return false;
    if (mouse.isRightClick())
        selectedMatch = selectedMatch + 1 >= matchCount ? 0 : selectedMatch + 1;
    else if (mouse.isLeftClick())
        selectedMatch = selectedMatch - 1 < 0 ? matchCount - 1 : selectedMatch - 1;
    else
        return false;
    char text[CGPSPageField::kTextSize];
    std::snprintf(text, sizeof text, "%d", selectedMatch + 1);
    matchNumberField.setFieldText(text);
    edited = 1;
    return true;
}

void CGPSSearchPage::showMatchNumberField() { matchNumberField.setVisible(matchCount >= 2 && pageGroup != 5); }

void CGPSSearchPage::drawPickMark(bool picking) {
    if (picking && !edited) {
        identifierField.inverse = 1;
        identifierField.blinkAll = 1;
        if (gpsBlinkOn()) drawText(2, 0, "{|");
    } else {
        identifierField.inverse = 0;
        identifierField.blinkAll = 0;
    }
}
