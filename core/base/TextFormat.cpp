/*
 * Formats numbers, dates and lengths of time into byte text by hand, so the output does not depend
 * on the locale. NumberPattern splits a pattern once into a literal prefix, a digit body and a
 * suffix. appendTo gets the rounded value as a digit string from roundedDigits, then lays out the
 * sign, the padded whole part, the point and the trimmed fraction. formatDateTime and
 * formatDuration scan their pattern left to right, trying longer tokens before shorter ones and
 * copying any other character.
 */
#include "core/base/TextFormat.h"

#include <QVarLengthArray>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// True when p begins with word; p may be shorter than word, because strncmp stops at p's
// terminator.
bool startsWith(const char* p, const char* word) { return std::strncmp(p, word, std::strlen(word)) == 0; }

// Pads to at least two digits: 7 gives "07" and 123 stays "123".
ByteText twoDigits(int v) { return formatNumber(v, "00"); }

// Room for the digits of the largest double with the most decimals, and a carry.
constexpr int DigitRoom = 400;

// Indexed by the number of decimals, up to MaxDecimals (22); every entry is an exact double.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Writes n's decimal digits at the end of buf (which ends at end); returns where they start.
char* digitsOf(quint64 n, char* end)
{
    // A do-while loop, so that 0 still writes one digit.
    do {
        *--end = char('0' + n % 10);
        n /= 10;
    } while (n);
    return end;
}

// |value| x 10^decimals rounded half away from zero, as decimal digits (no leading zeros beyond
// one), judged on the value's first 15 significant digits: every double carries those exactly,
// so a value written 12345678901.449 rounds as that text and not as its binary neighbour.
// Returns the digits' start in buf; end marks their end.
char* roundedDigits(double magnitude, int decimals, char* buf, char*& end)
{
    end = buf + DigitRoom;
    // scaled is only approximate; it decides whether the fast path can settle the rounding.
    const double scaled = magnitude * kPow10[decimals];
    // The common case: far enough from a half that 15 digits cannot change the verdict.
    if (scaled < 1e9) {
        // For example, 2.3449 at 2 decimals scales to about 234.49, far enough from a half, so it
        // rounds down here to 234; 2.345 scales to about 234.5, too close to a half, so it falls
        // through to the 15-digit path.
        const double whole = std::floor(scaled);
        const double frac = scaled - whole;
        if (std::fabs(frac - 0.5) > 2e-6)
            return digitsOf(quint64(whole) + (frac > 0.5 ? 1 : 0), end);
    }
    char text[32];
    // "%.14e" gives one digit, a point, 14 digits and 'e', so the signed exponent starts at
    // text[17].
    std::snprintf(text, sizeof text, "%.14e", magnitude);
    // text: d.dddddddddddddde[+-]xx, 15 significant digits.
    char sig[15];
    sig[0] = text[0];
    std::memcpy(sig + 1, text + 2, 14);
    const int exponent = std::atoi(text + 17);
    // For example, 1234.5678 at 2 decimals has exponent 3 and keep 6, so it takes the digits
    // 123456; the seventh digit, 7, rounds them up to 123457.
    const int keep = exponent + 1 + decimals; // digits at or above the last decimal shown
    char* out = buf + 1; // room for a carry
    int n = 0;
    // All 15 significant digits are shown and zeros fill the places below them, so there is
    // nothing to round.
    if (keep >= 15) {
        std::memcpy(out, sig, 15);
        std::memset(out + 15, '0', size_t(keep - 15));
        n = keep;
    } else if (keep >= 0) {
        std::memcpy(out, sig, size_t(keep));
        n = keep;
        // keep is below 15 here, so sig[keep] is the first digit that is dropped.
        if (sig[keep] >= '5') {
            int i = n - 1;
            // The carry runs through the nines. For example, 999.95 at 1 decimal keeps 9999, which
            // turns into 0000, and the extra 1 goes into the spare byte before out, giving 10000.
            for (; i >= 0 && out[i] == '9'; --i)
                out[i] = '0';
            if (i >= 0)
                ++out[i];
            else
                *--out = '1', ++n;
        }
    }
    // When nothing is kept (keep below 0, or keep 0 without rounding up), a single 0 is written.
    if (n == 0)
        *out = '0', n = 1;
    end = out + n;
    // Leading zeros are stripped, but one digit is always left: 0 at 2 decimals gives 000, which
    // becomes 0.
    while (end - out > 1 && *out == '0')
        ++out;
    return out;
}

} // namespace

// The digit body runs from the first to the last '#', '0' or '.', with literal text on either
// side. For example, "##0.0#:" gives minInt 1, decimals 2, requiredDecimals 1 and suffix ":".
NumberPattern::NumberPattern(const char* pattern)
{
    const QByteArray pat(pattern);
    int first = -1, last = -1;
    for (int i = 0; i < pat.size(); ++i) {
        const char c = pat[i];
        if (c == '#' || c == '0' || c == '.') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        m_literal = true;
        m_prefix = pat;
        return;
    }
    m_prefix = pat.left(first);
    m_suffix = pat.mid(last + 1);
    const QByteArray body = pat.mid(first, last - first + 1);
    const qsizetype dot = body.indexOf('.');
    m_hasDot = dot >= 0;
    const QByteArray intPart = m_hasDot ? body.left(dot) : body;
    const QByteArray fracPart = m_hasDot ? body.mid(dot + 1) : QByteArray();
    // Only the '0's before the point set the minimum width; '#' and any other character inside the
    // body add nothing to it.
    m_minInt = int(intPart.count('0'));
    m_decimals = std::min(int(fracPart.size()), MaxDecimals);
    // The fraction is always shown up to its last '0': with "0.0#" one decimal is always written,
    // and a second only when it is not zero.
    m_requiredDecimals = std::min(int(fracPart.lastIndexOf('0')) + 1, m_decimals);
}

void NumberPattern::appendTo(ByteText& out, double value) const
{
    out += m_prefix;
    if (m_literal)
        return;
    // NaN and infinities are written as 0.
    if (!std::isfinite(value))
        value = 0;
    char buf[DigitRoom];
    char* end = nullptr;
    const char* digits = roundedDigits(std::fabs(value), m_decimals, buf, end);
    const qsizetype length = end - digits;
    // The number is put together here and appended once (a CSV writes millions of them).
    QVarLengthArray<char, DigitRoom + 64> text(length + m_minInt + m_decimals + 3);
    char* t = text.data();
    // A value that rounds to zero gets no minus sign: -0.004 with "0.00" gives 0.00.
    const bool zero = length == 1 && *digits == '0';
    if (value < 0 && !zero)
        *t++ = '-';

    // Whole part: the digits before the last `decimals` (none when the number is shorter).
    const qsizetype wholeLength = length - m_decimals;
    // A digit string of just "0" counts as no whole part, so "#.##" writes 0.5 as .5.
    const bool wholeIsZero = wholeLength <= 0 || (wholeLength == 1 && *digits == '0');
    qsizetype written = 0;
    if (!wholeIsZero) {
        for (qsizetype pad = wholeLength; pad < m_minInt; ++pad)
            *t++ = '0';
        std::memcpy(t, digits, size_t(wholeLength));
        t += wholeLength;
        written = wholeLength;
    } else {
        for (int pad = 0; pad < m_minInt; ++pad)
            *t++ = '0';
        written = m_minInt;
    }

    // Fraction: the last `decimals` digits, zero-padded in front, trailing zeros dropped down to
    // the required ones.
    char frac[MaxDecimals];
    for (int i = 0; i < m_decimals; ++i) {
        const qsizetype from = length - m_decimals + i;
        frac[i] = from >= 0 ? digits[from] : '0';
    }
    int fracLength = m_decimals;
    while (fracLength > m_requiredDecimals && frac[fracLength - 1] == '0')
        --fracLength;
    // With no whole digits and no fraction shown, a lone 0 is written so that the number is never
    // empty: 0.001 with "#.##" gives 0.
    if (m_hasDot && fracLength > 0) {
        *t++ = '.';
        std::memcpy(t, frac, size_t(fracLength));
        t += fracLength;
    } else if (written == 0) {
        *t++ = '0';
    }
    out.append(text.data(), t - text.data());
    out += m_suffix;
}

ByteText NumberPattern::format(double value) const
{
    ByteText out;
    appendTo(out, value);
    return out;
}

ByteText formatNumber(double value, const char* pattern) { return NumberPattern(pattern).format(value); }

ByteText formatDateTime(const QDateTime& moment, const char* pattern)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // An am/pm marker anywhere in the pattern switches every hour to 1..12, with both 0 and 12
    // shown as 12.
    const bool twelveHour = std::strstr(pattern, "am/pm") || std::strstr(pattern, "AM/PM");
    int hour = time.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    ByteText out;
    bool afterHour = false;
    // dddd is tried before dd, and mmmm before mm. mm or m means the month until an hour has been
    // written and minutes after it, so "d/mm/yyyy hh:mm" shows the month first and then the
    // minutes.
    for (const char* p = pattern; *p;) {
        if (startsWith(p, "dddd")) {
            out += kWeekdays[date.dayOfWeek() - 1];
            p += 4;
        } else if (startsWith(p, "dd")) {
            out += twoDigits(date.day());
            p += 2;
        } else if (*p == 'd') {
            out += QByteArray::number(date.day());
            p += 1;
        } else if (startsWith(p, "mmmm")) {
            out += kMonths[date.month() - 1];
            p += 4;
        } else if (startsWith(p, "yyyy")) {
            out += QByteArray::number(date.year());
            p += 4;
        } else if (startsWith(p, "hh")) {
            out += twoDigits(hour);
            p += 2;
            afterHour = true;
        } else if (*p == 'h') {
            out += QByteArray::number(hour);
            p += 1;
            afterHour = true;
        } else if (startsWith(p, "mm")) {
            out += afterHour ? twoDigits(time.minute()) : twoDigits(date.month());
            p += 2;
        } else if (*p == 'm') {
            out += afterHour ? QByteArray::number(time.minute()) : QByteArray::number(date.month());
            p += 1;
        } else if (startsWith(p, "ss")) {
            out += twoDigits(time.second());
            p += 2;
        } else if (startsWith(p, "am/pm")) {
            // The marker is chosen from the 24-hour time, because hour may already have been
            // folded to 1..12.
            out += time.hour() < 12 ? "am" : "pm";
            p += 5;
        } else if (startsWith(p, "AM/PM")) {
            out += time.hour() < 12 ? "AM" : "PM";
            p += 5;
        } else {
            out += *p++;
        }
    }
    return out;
}

ByteText formatDuration(qint64 seconds, const char* pattern)
{
    // A negative length counts as zero.
    if (seconds < 0)
        seconds = 0;
    const qint64 h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    ByteText out;
    for (const char* p = pattern; *p;) {
        if (startsWith(p, "hh")) {
            // hh pads only values below 10, so 125 hours show as 125 and are never wrapped at 24.
            out += h < 10 ? twoDigits(int(h)) : QByteArray::number(h);
            p += 2;
        } else if (*p == 'h') {
            out += QByteArray::number(h);
            p += 1;
        } else if (startsWith(p, "mm")) {
            out += twoDigits(int(m));
            p += 2;
        } else if (*p == 'm') {
            out += QByteArray::number(m);
            p += 1;
        } else if (startsWith(p, "ss")) {
            out += twoDigits(int(s));
            p += 2;
        } else {
            out += *p++;
        }
    }
    return out;
}

ByteText dateCreatedLine(const QDateTime& moment)
{
    // The trailing space after am/pm is written as part of the line.
    return ByteText("Date Created -") + TAB + formatDateTime(moment, "dddd, mmmm d, yyyy   hh:mm:ss am/pm ");
}
