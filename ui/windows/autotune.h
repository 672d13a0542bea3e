// The radio autotune window: one row per radio of the user's vehicle (a NAV/COM radio gives a
// COM row, then a NAV row), each a name and a frequency field; ending an entry tunes the radio.
// The rows are made when the window opens and stay as they are.
#pragma once
#include <cstdint>

#include "core/navdb/freq.h"
#include "core/object/senderreceiver.h"
#include "support/dslist.h"
#include "support/stringsb.h"
#include "ui/toolkit/uiobject.h"
#include "ui/windows/welcome.h"

class CRadio;
class CZylTextField;

// "autotune.win" (id 'tune'), a frame and a title; the rows' controls are made in code.
class CUIAutoTune : public CZylWindow, public CUITimer, public CReceiver {
public:
    // One row: a radio's COM side (1), NAV side (2) or the whole radio (0).
    struct SRadioData {
        CRadio* radio = nullptr;                 // not owned
        CZylTextField* textField = nullptr;      // owned by the window's tree
        int side = 0;
        CFreq frequency;                         // the radio's frequency when the row was made
    };
    class SRadioDataList : public DSTypedList<SRadioData> {
    public:
        SRadioDataList() : DSTypedList(false) {}
    };

    static constexpr int kComSide = 1;
    static constexpr int kNavSide = 2;

    CUIAutoTune();
    ~CUIAutoTune() override;
    CUIAutoTune(const CUIAutoTune&) = delete;
    CUIAutoTune& operator=(const CUIAutoTune&) = delete;

    // 'tent' from a row's field tunes that row's radio.
    int eventNotice(CComponent* source, std::uint32_t event, std::intptr_t data) override;
    // 'tune' with a radio: every row of that radio is tuned from its field.
    void notify(std::uint32_t event, std::uint32_t subject, void* datum) override;

    void buildRows();
    // Shows each row's side frequency where it differs from the one the row was made with.
    void refreshRows();
    // Tunes the row's radio to its field's text in MHz; an index beyond the rows does nothing.
    void applyRow(std::uint32_t index);

    SRadioDataList rows;
};

// The row's name from the radio's kind bits and unit: "COM1", "NAV2", "Transponder 1", "GPS".
StringSB formatRadioName(const CRadio& radio, int side);

// Brings the open autotune window to the front, else opens a new one.
CUIAutoTune* openAutoTuneWindow();
