#include "core/config/ConfigImage.h"

#include "core/base/TextFormat.h"
#include <QFile>
#include "core/base/SaveWhole.h"

namespace ConfigImage {

ByteText header(const QDateTime& moment)
{
    return ByteText(kHeader) + CRLF + CRLF + dateCreatedLine(moment) + CRLF + CRLF;
}

ByteText identityLines(const ProgrammingState& prog)
{
    return "Dash Description= " + prog.DashDescription + CRLF + " Setup Type= " + prog.SetupType + CRLF +
           "  Program Type= " + prog.ProgramType + CRLF + "   Dash ID= " + prog.DashID + CRLF;
}

std::optional<ByteText> summary(const ByteText& text)
{
    const qsizetype at = text.indexOf("START~1");
    if (at < 0)
        return std::nullopt;
    return text.left(at);
}

namespace {

bool isSpace(char c) { return c == ' ' || c == TAB || c == '\r' || c == '\n'; }

// The number at the front of a field, as the old reader took it: leading blanks skipped, an
// optional sign, then digits; a field without digits reads as 0. Nothing when out of 0..255.
std::optional<int> fieldValue(const char* p, const char* end, ByteText* shown)
{
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    const char* digits = p;
    int value = 0;
    bool big = false;
    while (p < end && *p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > 255)
            big = true, value = 256;
        ++p;
    }
    *shown = ByteText(digits, qsizetype(p - digits)).left(12);
    if (negative && value != 0) {
        shown->prepend('-');
        return std::nullopt;
    }
    if (big)
        return std::nullopt;
    return value;
}

} // namespace

SectionParse parseSection(const ByteText& text, const ByteText& start, const ByteText& end)
{
    SectionParse r;
    const qsizetype a = text.indexOf(start);
    if (a < 0) {
        r.error = start + " not found";
        return r;
    }
    // The values begin after the marker and its CR LF; the end marker is looked for from there.
    const qsizetype from = a + start.size() + 2;
    const qsizetype b = text.indexOf(end, a + start.size() + 3);
    if (b < 0 || b < from) {
        r.error = end + " not found after " + start;
        return r;
    }
    const ByteText s = TAB + text.mid(from, b - from);
    qsizetype e = s.indexOf(TAB);
    for (int i = 0; i < 256; ++i) {
        const qsizetype g = s.indexOf(TAB, e + 1);
        if (g < 0) {
            r.error = "only " + ByteText::number(r.count) + " values between " + start + " and " + end;
            return r;
        }
        ByteText shown;
        const auto v = fieldValue(s.constData() + e + 1, s.constData() + g, &shown);
        if (!v) {
            r.error = "value " + shown + " at byte " + ByteText::number(i) + " of " + start + " is not 0 to 255";
            return r;
        }
        r.bytes[size_t(i)] = std::uint8_t(*v);
        r.count = i + 1;
        e = g;
    }
    r.ok = true;
    return r;
}

FileResult readFile(const QString& path)
{
    FileResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const ByteText raw = f.readAll();
    if (f.error() != QFile::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.text = textFromFileBytes(raw);
    r.ok = true;
    return r;
}

ByteText textFromFileBytes(const ByteText& raw)
{
    ByteText text;
    text.reserve(raw.size() + 64);
    qsizetype i = 0;
    while (i < raw.size()) {
        qsizetype j = i;
        while (j < raw.size() && raw[j] != '\r' && raw[j] != '\n')
            ++j;
        text += raw.mid(i, j - i);
        text += CRLF;
        if (j < raw.size() && raw[j] == '\r' && j + 1 < raw.size() && raw[j + 1] == '\n')
            ++j;
        i = j + 1;
    }
    return text;
}

FileResult writeFile(const QString& path, const ByteText& text)
{
    FileResult r;
    // The path with the reason: the command line shows nothing else.
    if (const QString reason = saveWhole(path, text + CRLF); !reason.isEmpty()) {
        r.error = QStringLiteral("Cannot save %1: %2").arg(path, reason);
        return r;
    }
    r.ok = true;
    r.text = text;
    return r;
}

} // namespace ConfigImage
