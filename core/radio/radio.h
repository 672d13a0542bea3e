// The base of every radio of an aircraft: a powered subsystem that holds the tuned frequency
// and its range, turns it with the knob operations, keeps the station it receives, joins air
// traffic control on a communication frequency and plays and shows the messages it hears.
// The concrete radios (NAV, COM, ADF, transponder, audio panel, ...) derive from it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/navdb/freq.h"
#include "core/object/senderreceiver.h"
#include "core/radio/airwaves.h"
#include "core/subsystems/dependent.h"

class CATCSite;
class CATCSubscription;
class CBasicNavaid;
class CComm;
class CILS;
class CRadio;
class CRadioWindow;
class CVehicle;
class StringSB;

// Radio kind bits; a radio may carry several.
namespace radiokind {
inline constexpr std::uint32_t kCom = 1;
inline constexpr std::uint32_t kNav = 2;
inline constexpr std::uint32_t kDME = 4;
inline constexpr std::uint32_t kTransponder = 8;
inline constexpr std::uint32_t kAutopilot = 16;
inline constexpr std::uint32_t kGPS = 32;
inline constexpr std::uint32_t kADF = 64;
inline constexpr std::uint32_t kAudioPanel = 128;
inline constexpr std::uint32_t kHF = 256;
}  // namespace radiokind

// The ILS component codes the radios compare, as the navigation database stores them. The
// database keeps the localizer as 64 and the glide slope as 128; every radio asks here.
namespace ilscomponent {
inline constexpr std::uint32_t kLocalizer = 64;
inline constexpr std::uint32_t kGlideSlope = 128;
inline constexpr std::uint32_t kOuterMarker = 2048;
inline constexpr std::uint32_t kMiddleMarker = 1024;
inline constexpr std::uint32_t kInnerMarker = 512;
inline constexpr std::uint32_t kBackCourseMarker = 256;
// The order of the radio's four marker references.
inline constexpr std::uint32_t kMarkers[4] = {kOuterMarker, kMiddleMarker, kInnerMarker, kBackCourseMarker};
// The flag of a tuned ILS that has a glide slope.
inline constexpr std::uint32_t kHasGlideSlope = 16;
}  // namespace ilscomponent

// What the radios ask of the program above them: air traffic control's sites, subscriptions
// and window, and the radio text window's font. The default answers none: no site serves any
// frequency, so no radio subscribes, and a text takes no width.
class CRadioATCLink {
public:
    virtual ~CRadioATCLink() = default;
    virtual bool servesFacility(std::uint32_t /*facilityType*/) { return false; }
    virtual CATCSite* findOrAddSiteByFreq(const CFreq& /*frequency*/, CComm* /*station*/) { return nullptr; }
    // The radio's subscription at the site (its own one there, or a new one); none on failure.
    virtual CATCSubscription* subscribe(CATCSite* /*site*/, CRadio& /*radio*/, CComm* /*station*/,
                                        const CFreq& /*frequency*/) {
        return nullptr;
    }
    virtual CATCSite* siteOf(CATCSubscription* /*subscription*/) { return nullptr; }
    // Ends the subscription with its site, which tells the radio to forget it.
    virtual void endSubscription(CATCSubscription* /*subscription*/) {}
    virtual std::int32_t conversationState(CATCSubscription* /*subscription*/) { return 0; }
    virtual void setConversationState(CATCSubscription* /*subscription*/, std::int32_t /*state*/) {}
    virtual std::int32_t listenerId(CATCSubscription* /*subscription*/) { return -1; }
    virtual void setListenerId(CATCSubscription* /*subscription*/, std::int32_t /*id*/) {}
    // The conversation messages belong to; others are dropped by the receiving aircraft.
    virtual std::int32_t conversationId(CATCSubscription* /*subscription*/) { return 0; }
    // Queues the open ATC window (`atcw`) for closing.
    virtual void closeATCWindow() {}
    // The pixel width of a text line in the radio text window's font.
    virtual int textLineWidth(const char* /*line*/) { return 0; }
};
// Returns the previous link; null puts back the silent one.
CRadioATCLink* setRadioATCLink(CRadioATCLink* link);
CRadioATCLink& radioATCLink();

// The radio text window ("radiotext.win") as the radios drive it. The default opens none.
class CRadioTextWindows {
public:
    virtual ~CRadioTextWindows() = default;
    virtual CRadioWindow* open(const CFreq& /*frequency*/, CRadio& /*radio*/) { return nullptr; }
    virtual CFreq frequencyOf(CRadioWindow* /*window*/) { return CFreq(); }
    virtual void show(CRadioWindow* /*window*/, const CRadioTransmission& /*message*/) {}
    // One update of the scrolling text: lines scrolled out are dropped.
    virtual void scroll(CRadioWindow* /*window*/) {}
    virtual void destroy(CRadioWindow* /*window*/) {}
};
CRadioTextWindows* setRadioTextWindows(CRadioTextWindows* windows);
CRadioTextWindows& radioTextWindows();

// The ATC setting showATCScrollingText: nonzero opens a scrolling text window for a message.
extern int showATCScrollingText;

class CRadio : public CDependent, public CSender, public CSpectrumRadio {
public:
    static const SClassInfo classRecord;
    // The sound folder the message fragments are read from.
    static constexpr const char* kSoundFolder = "sound";

    CRadio(CVehicle* owner, std::uint32_t classTag);
    ~CRadio() override;
    CRadio(const CRadio&) = delete;
    CRadio& operator=(const CRadio&) = delete;

    // ---- the bases' operations ----
    // A radio sends no rise or fall values after it was read.
    void readFinished() override {}
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void stopSound() override;
    void prepareMessages() override;
    CRadio* clone() const override = 0;
    void updateActivity() override { CDependent::updateActivity(); }
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    void addHelpLines(StringList& lines) const override;

    // ---- operations the radio adds ----
    virtual CBasicNavaid* tunedStation() const { return tunedStation_; }
    virtual CILS* tunedILS() const { return tunedILS_; }
    virtual CILS* ilsLocalizer() const { return ilsLocalizer_; }
    virtual CBasicNavaid* glideSlopeSource() const;
    virtual CILS* glideSlope() const { return glideSlope_; }
    virtual CComm* atcStation() const { return atcStation_; }
    virtual void ilsComponents(CILS* (&out)[4]) const;
    virtual void assign(const CRadio& other);
    virtual bool isPowered() const { return isActive() != 0; }
    virtual int setFrequencyChecked(const CFreq& /*frequency*/, int /*which*/) { return 0; }
    virtual int setActiveFrequency(const CFreq& /*frequency*/) { return 0; }
    virtual CVehicle* ownerVehicle() const;
    virtual void vehicleMadeCurrent(int /*current*/) {}
    virtual std::uint32_t kind() const { return kindBits_; }
    virtual bool isKind(std::uint32_t mask) const { return (kindBits_ & mask) != 0; }
    virtual CFreq frequencyOfKind(std::uint32_t mask) const;
    virtual CFreq activeCopy() const { return activeFrequency_; }
    // "%.2f"
    virtual void activeText(StringSB& out) const;
    virtual bool isTunedTo(const CFreq& frequency) const;
    virtual bool hasStation() const { return tunedStation_ != nullptr; }
    // The station whose DME the radio receives: the tuned station when its record carries DME
    // (flag 0x10), else none. The radios keep no separate DME record of an ILS.
    virtual CBasicNavaid* dmeStation() const;
    virtual CFreq seekUp(double step);
    virtual CFreq seekDown(double step);
    virtual void digit4Up() { stepDigit(4, true); }
    virtual void digit4Down() { stepDigit(4, false); }
    virtual void digit3Up() { stepDigit(3, true); }
    virtual void digit3Down() { stepDigit(3, false); }
    virtual void digit2Up() { stepDigit(2, true); }
    virtual void digit2Down() { stepDigit(2, false); }
    virtual void digit1Up() { stepDigit(1, true); }
    virtual void digit1Down() { stepDigit(1, false); }
    virtual void digit0Up() { stepDigit(0, true); }
    virtual void digit0Down() { stepDigit(0, false); }
    virtual void fractionUp();
    virtual void fractionDown();
    virtual CFreq lowRangeCopy() const { return lowRange_; }
    virtual CFreq highRangeCopy() const { return highRange_; }
    virtual bool isWithinRange(const CFreq& frequency) const;
    virtual int hookA() { return 1; }
    virtual int hookB() { return 1; }
    virtual void setNavFrequency(const CFreq& frequency, int which);
    virtual CFreq navFrequency(int which) const;
    virtual void navFrequencyText(int which, StringSB& out) const;
    virtual void navWholeUp() {}
    virtual void navWholeDown() {}
    virtual void navFractionUp() {}
    virtual void navFractionDown() {}
    virtual void navSwap() {}
    virtual void setComFrequencyAt(const CFreq& frequency, CComm* atcStation, int which);
    virtual void setComFrequency(const CFreq& frequency, int which);
    void playTransmission(CRadioTransmission& message) override;
    void showTransmissionText(CRadioTransmission& message) override;
    void stopTransmission() override;
    virtual CFreq comFrequency(int which) const;
    // "%03.2f"
    virtual void comFrequencyText(int which, StringSB& out) const;
    virtual void comWholeUp() {}
    virtual void comWholeDown() {}
    virtual void comFractionUp() {}
    virtual void comFractionDown() {}
    virtual void comSwap() {}
    virtual void comHook() {}
    virtual CATCSubscription* subscription() const { return atcSubscription_; }
    virtual std::int32_t number() const { return radioNumber_; }
    std::int32_t spectrumRadioNumber() const override { return radioNumber_; }
    virtual void forgetSubscription(CATCSubscription* subscription);
    virtual void setTestMode(int on) { testMode_ = on ? 1 : 0; }
    virtual int testModeOn() const { return testMode_; }
    virtual void audioSelectionChanged(int /*selected*/, float /*volume*/) {}
    virtual bool isTransmissionPlaying() const;
    virtual double digitUpInRange(double value, int weight, double low, double high) const;
    virtual double digitDownInRange(double value, int weight, double low, double high) const;
    virtual double fractionStepUp(double value, double step) const;
    virtual double fractionStepDown(double value, double step) const;
    virtual double seekIncrementUp() { return seekFractionUp(seekIncrement_); }
    virtual double seekFractionUp(double value) const { return fractionStepUp(value, seekIncrement_); }
    virtual double seekIncrementDown() { return seekFractionDown(seekIncrement_); }
    virtual double seekFractionDown(double value) const { return fractionStepDown(value, seekIncrement_); }
    virtual void openRange();
    virtual CBasicNavaid* findNavStation(const CFreq& frequency);
    virtual CComm* findCommStation(const CFreq& frequency);
    virtual CILS* findILSComponents(CILS& ils);
    virtual void releaseStations();
    virtual void releaseATCStation();
    virtual bool isListening(const CFreq& /*frequency*/, float& volume) const {
        volume = 0.0f;
        return false;
    }
    virtual void tuneATC(const CFreq& frequency, CComm* atcStation);
    virtual void untuneATC();
    // Also the sender's reset, whose name it shares: the radio is reset and sends again.
    void reset() override;

    // ---- plain ----
    CRadioTransmissionQueue& incomingQueue() { return *incomingQueue_; }
    CRadioTransmissionQueue& outgoingQueue() { return *outgoingQueue_; }
    double seekIncrement() const { return seekIncrement_; }
    const char* soundName() const { return soundName_; }
    // The joined wave data of the message being played.
    const std::vector<unsigned char>& soundBuffer() const { return soundBuffer_; }
    std::int32_t voice() const { return voice_; }
    CRadioWindow* textWindow() const { return textWindow_; }
    // The window going away by itself (scrolled out, closed by the user).
    void forgetTextWindow(const CRadioWindow* window) {
        if (textWindow_ == window) textWindow_ = nullptr;
    }

protected:
    // Copies what `assign` copies; subclasses' operator= call it.
    void stepDigit(int position, bool up);
    // One whole digit of the frequency up or down without carry, the radio's range as its
    // limits: what every digit knob turns.
    void turnDigitInRange(CFreq& frequency, int position, bool up) const;
    // A seek's next frequency from a value: by the step (the increment when 0), snapped to the
    // 8.33-kHz grid; past the range's top it is the range's bottom, below its bottom its top.
    CFreq seekedFrom(const CFreq& from, double step, bool up) const;
    // Takes a new reference to a station (none stays none).
    static CBasicNavaid* retainStation(CBasicNavaid* station);
    void endSubscription();
    bool ownerIsUserCurrent() const;
    void closeATCWindowIfFirstCom();
    void untuneListener();
    void emptyQueues();

    std::unique_ptr<CRadioTransmissionQueue> incomingQueue_;
    std::unique_ptr<CRadioTransmissionQueue> outgoingQueue_;
    CRadioWindow* textWindow_ = nullptr;
    std::int32_t voice_ = 0;
    std::vector<unsigned char> soundBuffer_;
    char soundName_[32] = {};
    std::int32_t radioNumber_ = 0;
    CATCSubscription* atcSubscription_ = nullptr;
    std::uint32_t kindBits_ = 0;
    CFreq activeFrequency_;
    CFreq lowRange_;
    CFreq highRange_;
    double seekIncrement_ = 0.1;
    std::int32_t testMode_ = 0;
    CBasicNavaid* tunedStation_ = nullptr;
    CComm* atcStation_ = nullptr;
    CILS* tunedILS_ = nullptr;
    CILS* ilsLocalizer_ = nullptr;
    CILS* ilsComponents_[4] = {};
    CILS* glideSlope_ = nullptr;
};
