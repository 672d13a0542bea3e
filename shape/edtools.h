// The editor toolkit: modal windows drawn straight into the frame buffer over a frozen copy of
// the screen, each running its own loop of drawing, presenting and polling input. The content
// tools, the scenery editor and the model tools show their messages, questions and progress
// through it.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <functional>

class CStrList;

// The roles of the colour table, ARGB words in `edColors`.
enum EEdColor {
    kEdWindowBackground,
    kEdWindowOutline,     // outline, first separator line, first title underline
    kEdWindowEdge,        // bottom and right edge, second separator line, second title underline
    kEdTitleBar,
    kEdTitleText,
    kEdMessageText,
    kEdWarningText,
    kEdErrorText,
    kEdStatusText,
    kEdButtonFace,        // also scroll thumb and arrow faces
    kEdBevelLight,
    kEdBevelDark,
    kEdButtonText,        // also hot-key underline and the button's focus mark
    kEdScrollOutline,
    kEdScrollTrack,
    kEdScrollArrow,
    kEdInputText,
    kEdInputSelection,
    kEdInputCaret,
    kEdFileNameText,
    kEdFileNameConfirmed,
    kEdPickEntry,
    kEdPickEntryGreyed,
    kEdPickSelection,
    kEdPickSelectionChosen,
    kEdPickColumnLines,
    kEdProgressText,
    kEdProgressFrame,
    kEdProgressTopLeft,
    kEdProgressBackground,
    kEdAxisLabels,
    kEdColorCount
};
extern std::uint32_t edColors[kEdColorCount];

constexpr int kEdMaxWindows = 5;
constexpr int kEdTitleSize = 400;
// Formatted message and question texts hold at most 1,023 characters; longer ones are cut.
constexpr int kEdTextSize = 1024;

// Progress-window flags.
constexpr int kEdProgressTextLine = 2;
constexpr int kEdProgressAmounts = 4;
// Window flag: no copy of the screen is taken.
constexpr int kEdNoSavedScreen = 1;

struct SEdWindow {
    int left = 0, top = 0, right = 0, bottom = 0;
    int savedClipLeft = 0, savedClipTop = 0, savedClipRight = 0, savedClipBottom = 0;
    float savedViewport[4] = {};
    std::int32_t savedProjection[4] = {};
    int savedClipWidth = 0, savedClipHeight = 0;
    char title[kEdTitleSize] = {};
    std::uint8_t* savedScreen = nullptr;
    int flags = 0;
    int savedColumn = 0, savedFirstRow = 0, savedWidth = 0, savedHeight = 0;
    std::uint32_t progressStart = 0;
    int lastPercentage = -1;
    std::uint32_t lastDraw = 0;
};

// A control that can hold the mouse while its button is down.
class CEdControl {
public:
    virtual ~CEdControl();
};

class CEdButton : public CEdControl {
public:
    CEdButton() = default;
    ~CEdButton() override;
    CEdButton(const CEdButton&) = delete;
    CEdButton& operator=(const CEdButton&) = delete;

    // One pass of mouse handling: true exactly once, when the left button comes up over the
    // button that holds the capture.
    bool update();
    void draw(bool focused);
    // Copies the text, cut to fit.
    void setText(const char* text);

    int disabled = 0;
    int hotKey = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom one past
    int pressed = 0;
    char text[200] = {};
};

class CEdScrollBar : public CEdControl {
public:
    CEdScrollBar() = default;
    ~CEdScrollBar() override;
    CEdScrollBar(const CEdScrollBar&) = delete;
    CEdScrollBar& operator=(const CEdScrollBar&) = delete;

    // Inclusive corners; wider than high makes the bar horizontal.
    void setPosition(int l, int t, int r, int b);
    void computeThumb();
    void draw();
    // Mouse handling for one pass; changes the position.
    void update();

    int position = 0, range = 1, page = 1, step = 1;
    int horizontal = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom one past
    int trackStart = 0, trackEnd = 0;
    int thumbStart = 0, thumbEnd = 0;
};

class CEditorTools {
public:
    // ---- window stack ----
    void openWindow(int left, int top, int right, int bottom, const char* title, int flags);
    void paintWindow();
    void paintWindowSeparator(int rows);
    void paintWindowBackground();
    void closeWindow();
    void popWindow();
    void saveRendererFrame();
    void restoreRendererFrame();
    int windowCount() const;
    // The topmost window; null when none is open.
    SEdWindow* topWindow();

    // ---- pointer, colours, drawing aids ----
    void setMousePointerType();
    std::uint32_t getBlinkColor();
    void drawBox(const float a[3], const float b[3]);
    void drawDottedRect(int left, int top, int right, int bottom, int dash);

    // ---- message boxes ----
    void showMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void showWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void showError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void showMessageBox(const char* title, const char* text, std::uint32_t colour);

    // ---- questions ----
    // The index of the chosen button, -1 for Esc, quitting, or a null or empty list (then no
    // window opens). The carets marking hot keys are taken out of the entries.
    int askChoice(const char* question, CStrList* choices);
    // 1 Yes; 0 No, Esc or quitting.
    int askYesNo(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // 1 Yes, 2 Yes to All, 0 No, -1 Cancel, Esc or quitting.
    int askYesAllCancel(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // ---- progress ----
    void openPercentageWindow(const char* title, int flags);
    void updatePercentageWindow(double done, double total, const char* text);
    void showStatus(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // ---- what the dialogs share ----
    // Checks gEdFont (fatal without it) and refreshes the metrics below.
    void refreshMetrics();
    int charWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    // One modal pass: into the frame (the renderer's locked frame while one is active) the
    // window, the separator for that many button rows (none for 0), the contents and the
    // pointer; then the font batches out, the whole frame dirty, and the frame presented.
    void runPass(int separatorRows, const std::function<void()>& contents);
    // What every modal dialog does on the way out; puts keyScanMask back to savedMask.
    void endDialog(int savedMask);
    // A navigation key: the grey key (256 + code), or the keypad key while Num Lock is off.
    // Both press flags are taken.
    bool isEditKeyPressed(int code);
    // Reads and clears a key's press flag.
    static bool wasPressed(int code);
    // Typed keys from the ring; 0 when none waits.
    static int getTypedKey();
    static int getTypedKeyUpper();
    static bool appQuitting();
    // The control holding the mouse, null when none.
    static CEdControl* capture();
    static void setCapture(CEdControl* control);
    static void releaseCapture(const CEdControl* control);

private:
    int charWidth_ = 0;
    int lineHeight_ = 0;
};

extern CEditorTools* gEdTools;

// printf into a toolkit text buffer, cut at kEdTextSize - 1 characters.
void formatEdText(char (&out)[kEdTextSize], const char* format, va_list args);
// The amount texts of the progress window: "0", "512b", "2.0KB", "1.4MB", "3.0GB".
void formatEdSize(double value, char* out, int size);

// The progress window's figures: the percentage of done in total (done held within 0..total;
// 0 without a total), the amounts line after t seconds, and the time line, empty while the
// estimate is left out.
int progressPercentage(double done, double total);
void formatProgressAmounts(double done, double total, double seconds, char* out, int size);
void formatProgressTimes(double done, double total, double seconds, char* out, int size);

// ARGB drawing into the frame, clipped to the 2D clip window; corners inclusive.
void edFillRect(int x1, int y1, int x2, int y2, std::uint32_t argb);
void edHLine(int x1, int y, int x2, std::uint32_t argb);
void edVLine(int x, int y1, int y2, std::uint32_t argb);
void edRect(int x1, int y1, int x2, int y2, std::uint32_t argb);
// Draws into the frame (the renderer's locked frame while one is active), the fonts' queued
// text with it, and presents it.
void presentOverFrame(const std::function<void()>& draw);
// gEdFont's text at (x, y), top left.
void edText(int x, int y, const char* text, std::uint32_t argb);
// The same centred between left and right.
void edTextCentered(int left, int right, int y, const char* text, std::uint32_t argb);
