#pragma once
// The one number formatter and the one date formatter. Both write the same on every machine:
// English names, "." as the decimal point, whatever the user's locale.
#include "core/base/ByteText.h"
#include <QDateTime>

// Number patterns: "#" an optional digit, "0" a required digit, "." the decimal point; any other
// character is copied where it stands ("##0:" gives "7:"). Values round to the nearest of the
// decimals shown, halves away from zero, judged on the value's first 15 significant digits (all
// a double carries exactly, so 12345678901.449 rounds as written, at any magnitude); a negative
// value gets a leading "-" unless it rounds to 0.
ByteText formatNumber(double value, const char* pattern);

// A number pattern read once, for writing many values with it (a column of a CSV file).
class NumberPattern {
public:
    explicit NumberPattern(const char* pattern);
    ByteText format(double value) const;
    void appendTo(ByteText& out, double value) const;

    static constexpr int MaxDecimals = 22;

private:
    QByteArray m_prefix, m_suffix;
    bool m_literal = false; // no digit places: the pattern is copied as it stands
    bool m_hasDot = false;
    int m_minInt = 0;
    int m_decimals = 0;
    int m_requiredDecimals = 0;
};

// Date and time patterns: dddd (full weekday), mmmm (full month), d / dd (day), yyyy, h / hh,
// m / mm (minutes when they follow an hour), ss, am/pm or AM/PM (also selects the 12-hour clock).
// Any other character is copied.
ByteText formatDateTime(const QDateTime& moment, const char* pattern);

// A length of time in seconds with a time pattern ("hh:mm:ss"), hours not wrapped at 24.
ByteText formatDuration(qint64 seconds, const char* pattern);

// "Date Created -" TAB and the moment, as the log header and the image texts write it.
ByteText dateCreatedLine(const QDateTime& moment);
