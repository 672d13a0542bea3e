// The flight management system's control display unit: a powered subsystem with a character
// screen of 11 rows by 24 columns (a colour word a character), rendered with two anti-aliased
// fonts into its own pixel buffer and blitted onto the frame with a brightness, and the screen
// machine its keys drive (self test, initialisation, flight plan, navigation, direct-to and
// the display menu). The panel gauge hands it the buffer's size, its keys and the frame's place.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CFlightPlan;
class CVehicle;

class CFMSys : public CDependent {
public:
    static const SClassInfo classRecord;
    static constexpr int kRows = 11;
    static constexpr int kColumns = 24;
    // A colour word's large-font bit; its low 24 bits are the colour 0xRRGGBB.
    static constexpr std::uint32_t kLarge = 0x2000000;
    static constexpr std::uint32_t kBackground = 0x303040;
    static constexpr std::uint32_t kLineColour = 0x5ECE5E;
    static constexpr int kScratchpadLength = 8;
    enum EScreen : std::int32_t {
        kOff = 0,
        kSelfTest = 1,
        kInit = 2,
        kFlightPlan = 3,
        kFlightPlanSummary = 4,
        kNav = 5,
        kDirectTo = 7,
        kDisplayMenu = 8,
        kConfirmOff = 9
    };

    CFMSys();
    ~CFMSys() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void poll(float& elapsed) override;
    CFMSys* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    virtual void drawCharacterTest();
    virtual void drawGridTest();
    virtual void drawOff();
    virtual void drawSelfTest();
    virtual void drawInit();
    virtual void drawFlightPlan();
    virtual void drawFlightPlanSummary();
    virtual void drawNav();
    // Kept for its place between the navigation and direct-to pages; no screen shows it.
    virtual void drawNavLeg() {}
    virtual void drawDirectTo();
    virtual void drawDisplayMenu();
    virtual void drawConfirmOff();
    // The buffer onto the frame with its top-left corner at (x, y), within the clip window.
    virtual void blitTo(std::int32_t x, std::int32_t y);
    virtual void letterKey(std::int32_t n);
    virtual void digitKey(std::int32_t n);
    virtual void functionKey(std::int32_t n);
    virtual void lineKey(std::int32_t n);
    virtual void setScreen(std::int32_t n);

    // The gauge's screen area: a new zeroed buffer of w x h pixels and the grid laid out in it.
    void setLayout(std::int32_t w, std::int32_t h);
    // Formats into the row from the column on; a blank leaves the cell underneath.
    void putText(std::int32_t column, std::int32_t row, std::uint32_t colour, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 5, 6)))
#endif
        ;
    // ORs each mask letter's colour into the colour words from the column on.
    void putColours(std::int32_t column, std::int32_t row, const char* mask);
    // The buffer in the background colour, every character a blank of colour 0.
    void clearScreen();
    void render();

    std::uint8_t textAt(int column, int row) const { return text[row][column]; }
    std::uint32_t colourAt(int column, int row) const { return colours[row][column]; }
    std::uint32_t pixelAt(int x, int y) const { return pixels[y * width + x]; }
    const std::uint32_t* pixelBuffer() const { return pixels; }
    // The text of a row as it stands.
    void rowText(int row, char (&out)[kColumns + 1]) const;

    // ---- data ----
    std::uint8_t text[kRows][kColumns];
    std::uint32_t colours[kRows][kColumns] = {};
    std::int32_t screen = kOff;
    std::int32_t lastScreen = kOff;
    std::int32_t page = 0;
    std::int32_t state = 0;
    char scratchpad[20] = {};
    double stateTime = 0.0;
    std::int32_t width = 0, height = 0;
    std::int32_t cellWidth = 0, cellHeight = 0;
    std::int32_t originX = 0, originY = 0;
    std::int32_t baseline = 0;
    std::uint8_t brightness = 0;

private:
    CVehicle* vehicle() const;
    CFlightPlan* flightPlan() const;
    void putRows(const char* const (&rows)[kRows], std::uint32_t colour);
    void maskRows(const char* const (&masks)[kRows]);
    void fillRow(int first, int last, const char* mask);
    // A one-pixel line between two points of the buffer, along a row or a column.
    void straightLine(int x1, int y1, int x2, int y2, std::uint32_t colour);
    int columnCentre(int column) const { return originX + column * cellWidth + cellWidth / 2; }
    int rowCentre(int row) const { return originY + row * cellHeight + cellHeight / 2; }
    void putAngle(int column, int row, char hemisphere, double degrees);
    void putLatitude(int column, int row, double arcSeconds);
    void putLongitude(int column, int row, double arcSeconds);
    void drawSummaryValues(const CFlightPlan& plan);
    void drawNavValues(const CFlightPlan& plan);
    // The ground speed, heading and wind, with or without a flight plan.
    void drawNavAlways();
    // Adds a grey to the direct-to entry field, each channel stopping at 255.
    void brightenEntryField();

    std::uint32_t* pixels = nullptr;  // owned
};
