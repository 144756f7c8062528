/*
 * Converts port settings between the text "speed,parity,data bits,stop bits" and the PortSettings
 * struct. parsePortSettings trims and checks the four fields in order and stops at the first bad
 * one, which the fail helper reports. text() writes the fields back in the same order.
 */
#include "core/port/PortSettings.h"

#include <QList>

ByteText PortSettings::text() const
{
    return QByteArray::number(baud) + ',' + parity + ',' + QByteArray::number(dataBits) + ',' + stopBits;
}

namespace {
bool allDigits(const QByteArray& s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

std::optional<PortSettings> parsePortSettings(const ByteText& text, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<PortSettings> {
        if (error)
            *error = QStringLiteral("Invalid port settings \"%1\": %2").arg(toDisplay(text), why);
        return std::nullopt;
    };
    const QList<QByteArray> f = text.split(',');
    if (f.size() != 4)
        return fail(QStringLiteral("expected speed,parity,data bits,stop bits (for example 500000,n,8,1)"));
    PortSettings s;
    const QByteArray speed = f[0].trimmed();
    // The eight-digit limit bounds the number before toLong is trusted for the range test. For
    // example, "4000001" has seven digits but fails the upper bound.
    if (!allDigits(speed) || speed.size() > 8 || speed.toLong() < 50 || speed.toLong() > 4000000)
        return fail(QStringLiteral("the speed must be a whole number of baud from 50 to 4000000"));
    s.baud = qint32(speed.toLong());
    const QByteArray parity = f[1].trimmed().toLower();
    // The parity is lower-cased first, so "N" is accepted and stored as 'n', and text() gives it
    // back in lower case.
    if (parity.size() != 1 || !QByteArray("emnos").contains(parity[0]))
        return fail(QStringLiteral("the parity must be one of e, m, n, o or s"));
    s.parity = parity[0];
    const QByteArray bits = f[2].trimmed();
    if (bits.size() != 1 || bits[0] < '4' || bits[0] > '8')
        return fail(QStringLiteral("the data bits must be 4, 5, 6, 7 or 8"));
    s.dataBits = bits[0] - '0';
    const QByteArray stop = f[3].trimmed();
    // Stop bits are compared as exact text after trimming, so "1.0" or "01" are refused.
    if (stop != "1" && stop != "1.5" && stop != "2")
        return fail(QStringLiteral("the stop bits must be 1, 1.5 or 2"));
    s.stopBits = stop;
    return s;
}
