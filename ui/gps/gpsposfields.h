// Latitudes, longitudes and dates as the receiver shows and edits them: one container field of
// eleven cells made of number and state sub-fields, plus the time and date records and their
// fixed text forms.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/gps/gpsfield.h"
#include "ui/gps/gpsnumberfields.h"

class CQelTime;

// A latitude or longitude split for display; every part is a magnitude.
struct SGPSAngle {
    enum EKind { kLatitude, kLongitude };

    SGPSAngle() = default;
    SGPSAngle(EKind kind, double arcSeconds);

    void clear();
    void fromLatitude(double arcSeconds);
    // Above 180 degrees east the longitude is west; negative values count west too.
    void fromLongitude(double arcSeconds);
    // "N 37^30.49'" and "W122^22.50'"; out holds at least 16 characters.
    void formatLatitude(char* out, std::size_t size) const;
    void formatLongitude(char* out, std::size_t size) const;

    std::int32_t hemisphere = 0;  // 0 north or east, 1 south or west
    std::int32_t degrees = 0;
    std::int32_t minutes = 0;
    std::int32_t hundredths = 0;

private:
    void split(double magnitudeDegrees);
};

class CGPSLatLonField : public CGPSContainerField {
public:
    ~CGPSLatLonField() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    // Arc-seconds; the texts show it, the sub-fields' stored numbers stay.
    virtual void setValue(double arcSeconds);
    void setValue(int arcSeconds) override { setValue(static_cast<double>(arcSeconds)); }
    void draw() override;

    CGPSStateField hemisphere;
    CGPSIntField degrees;
    CGPSIntField minutes;
    CGPSIntField hundredths;
    SGPSAngle angle;

protected:
    virtual int degreesMaximum() const = 0;
    virtual int degreesColumn() const = 0;
    virtual const char* degreesFormat() const = 0;
    // "NS" or "EW".
    virtual const char* hemisphereLetters() const = 0;
    virtual void convert(double arcSeconds) = 0;
};

class CGPSLatitudeField : public CGPSLatLonField {
protected:
    int degreesMaximum() const override { return 89; }
    int degreesColumn() const override { return 2; }
    const char* degreesFormat() const override { return "%2d"; }
    const char* hemisphereLetters() const override { return "NS"; }
    void convert(double arcSeconds) override { angle.fromLatitude(arcSeconds); }
};

class CGPSLongitudeField : public CGPSLatLonField {
protected:
    int degreesMaximum() const override { return 179; }
    int degreesColumn() const override { return 1; }
    const char* degreesFormat() const override { return "%3d"; }
    const char* hemisphereLetters() const override { return "EW"; }
    void convert(double arcSeconds) override { angle.fromLongitude(arcSeconds); }
};

// Days in a month 1 to 12 without leap years; 0 outside.
int gpsDaysInMonth(int month);

class CGPSDateField : public CGPSContainerField {
public:
    CGPSDateField();
    ~CGPSDateField() override;
    void setOwner(CKLN89GPSRadio* receiver) override;
    void draw() override;
    // The day's maximum follows the month shown.
    void monthChanged();

    // Tells the date field every change of its state.
    class CMonth : public CGPSMonthField {
    public:
        explicit CMonth(CGPSDateField& date) : date_(date) {}
        void setState(int n) override;

    private:
        CGPSDateField& date_;
    };

    CGPSIntField day;
    CMonth month;
    CGPSIntField year;
};

struct SGPSTime {
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;

    // "%02d%02d" with the hours moved by the offset and wrapped into 0 to 23.
    void formatHourMinute(char* out, std::size_t size, int offsetHours) const;
    // "%02d%02d:%02d", the same with the seconds.
    void formatHourMinuteSecond(char* out, std::size_t size, int offsetHours) const;
};

struct SGPSDate {
    std::int32_t day = 1;
    std::int32_t month = 1;  // 1 to 12
    std::int32_t year = 0;

    // "15 DEC 2002"; a month outside 1 to 12 reads "---".
    void formatDate(char* out, std::size_t size) const;
};

SGPSTime timeOfDay(const CQelTime& time);
SGPSDate dateOf(const CQelTime& time);
// "JAN" ... "DEC" for 1 to 12, "---" otherwise.
const char* gpsMonthName(int month);
int wrapHours(int n);
int wrapMinutes(int n);
