#include "core/base/TextFormat.h"

#include <cmath>
#include <cstring>

namespace {

const char* const kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                 "Friday", "Saturday", "Sunday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

bool startsWith(const char* p, const char* word) { return std::strncmp(p, word, std::strlen(word)) == 0; }

ByteText twoDigits(int v) { return formatNumber(v, "00"); }

} // namespace

ByteText formatNumber(double value, const char* pattern)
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
    if (first < 0)
        return pat;
    const QByteArray prefix = pat.left(first), suffix = pat.mid(last + 1);
    const QByteArray body = pat.mid(first, last - first + 1);
    const int dot = body.indexOf('.');
    const QByteArray intPart = dot < 0 ? body : body.left(dot);
    const QByteArray fracPart = dot < 0 ? QByteArray() : body.mid(dot + 1);
    const int minInt = int(intPart.count('0'));
    const int decimals = int(fracPart.size());
    const int requiredDecimals = int(fracPart.lastIndexOf('0')) + 1;

    if (!std::isfinite(value))
        value = 0;
    const double scale = std::pow(10.0, decimals);
    // Round half away from zero on the decimal digits, with a nudge against binary error.
    double scaled = std::fabs(value) * scale;
    scaled = std::floor(scaled + 0.5 + scaled * 1e-13);
    const bool negative = value < 0 && scaled > 0;

    QByteArray digits = QByteArray::number(scaled, 'f', 0);
    while (digits.size() < decimals + 1)
        digits.prepend('0');
    QByteArray whole = digits.left(digits.size() - decimals);
    QByteArray frac = digits.right(decimals);
    while (whole.size() > 1 && whole.startsWith('0'))
        whole.remove(0, 1);
    if (whole == "0" && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend('0');
    while (frac.size() > requiredDecimals && frac.endsWith('0'))
        frac.chop(1);

    ByteText out = prefix;
    if (negative)
        out += '-';
    out += whole;
    if (dot >= 0 && (!frac.isEmpty() || requiredDecimals > 0))
        out += '.' + frac;
    else if (whole.isEmpty())
        out += '0';
    return out + suffix;
}

ByteText formatDateTime(const QDateTime& moment, const char* pattern)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    const bool twelveHour = std::strstr(pattern, "am/pm") || std::strstr(pattern, "AM/PM");
    int hour = time.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    ByteText out;
    bool afterHour = false;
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
    if (seconds < 0)
        seconds = 0;
    const qint64 h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    ByteText out;
    for (const char* p = pattern; *p;) {
        if (startsWith(p, "hh")) {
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
    return ByteText("Date Created -") + TAB + formatDateTime(moment, "dddd, mmmm d, yyyy   hh:mm:ss am/pm ");
}
