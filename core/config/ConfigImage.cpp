/*
 * Reads, checks and edits the text form of a dash configuration image: eight sections, each of 256
 * byte values between a START~n line and an END~n line, optionally followed by a CheckSum line.
 * Lines splits the text at CR LF once. parseSection walks that split for one section; parseImage
 * runs it for sections 1 to 8 and compares each sum with its checksum line. setValue reparses one
 * section, then rewrites one value and the section's checksum in place. readFile turns every line
 * end into CR LF through textFromFileBytes, so the parsers only ever meet CR LF; writeFile saves
 * through saveWhole with one more CR LF at the end.
 */
#include "core/config/ConfigImage.h"

#include "core/base/SaveWhole.h"
#include "core/base/TextFormat.h"
#include "core/config/DashIdText.h"
#include <QFile>
#include <algorithm>

namespace ConfigImage {

ByteText header(const QDateTime& moment)
{
    // Each double CR LF leaves a blank line after the header and after the date line.
    return ByteText(kHeader) + CRLF + CRLF + dateCreatedLine(moment) + CRLF + CRLF;
}

ByteText identityLines(const ProgrammingState& prog)
{
    // From the wire: escaped, so that no identity line can break a line or start a section.
    using DashIdText::escaped;
    // The leading spaces belong to the line format; dashIdOf looks for "   Dash ID= " with exactly
    // three spaces.
    return "Dash Description= " + escaped(prog.DashDescription) + CRLF + " Setup Type= " + escaped(prog.SetupType) +
           CRLF + "  Program Type= " + escaped(prog.ProgramType) + CRLF + "   Dash ID= " + escaped(prog.DashID) + CRLF;
}

std::optional<ByteText> summary(const ByteText& text)
{
    // The summary is everything before the first "START~1", found anywhere in the text. Without it
    // there is no summary.
    const qsizetype at = text.indexOf("START~1");
    if (at < 0)
        return std::nullopt;
    return text.left(at);
}

namespace {

ByteText number(qint64 v) { return ByteText::number(v); }

// The lines of a text: each ends at CR LF or at the end of the text.
struct Lines {
    struct Span {
        qsizetype begin, end; // end: where the CR LF (or the text) ends the line
    };
    const ByteText& text;
    QList<Span> spans;

    // A last line without a CR LF still counts, while a text ending in CR LF gets no empty last
    // line; e.g. "a\r\n" gives one span, 0..1. An empty text gives no lines.
    explicit Lines(const ByteText& t) : text(t)
    {
        qsizetype at = 0;
        while (at < t.size()) {
            const qsizetype e = t.indexOf("\r\n", at);
            if (e < 0) {
                spans.append({at, t.size()});
                break;
            }
            spans.append({at, e});
            at = e + 2;
        }
    }
    int size() const { return int(spans.size()); }
    QByteArrayView line(int i) const
    {
        // This is a view into the text, so a Lines object must not outlive the text it was built
        // from.
        return QByteArrayView(text.constData() + spans[i].begin, spans[i].end - spans[i].begin);
    }
    // The first line from `from` on that holds only marker; -1 when none does.
    int find(const ByteText& marker, int from) const
    {
        for (int i = from; i < size(); ++i)
            if (line(i) == marker)
                return i;
        return -1;
    }
    // The first line from `from` on that starts with marker and holds more.
    int findCrowded(const ByteText& marker, int from) const
    {
        for (int i = from; i < size(); ++i)
            if (line(i).startsWith(marker) && line(i).size() > marker.size())
                return i;
        return -1;
    }
};

// CR and LF count as gaps too, so stray line-end characters inside a line split fields.
bool isGap(char c) { return c == ' ' || c == TAB || c == '\r' || c == '\n'; }

// The next value of a line from i on, values standing between gaps: where it starts and how long
// it is (0 when the line holds no more). i moves past it.
struct Field {
    qsizetype at = 0, size = 0;
};
Field nextField(QByteArrayView s, qsizetype& i)
{
    // At the end of the line at equals i, so the field's size is 0.
    while (i < s.size() && isGap(s[i]))
        ++i;
    const qsizetype at = i;
    while (i < s.size() && !isGap(s[i]))
        ++i;
    return {at, i - at};
}

// Shown as the offending text: at most 20 characters of it.
ByteText quoted(QByteArrayView text)
{
    ByteText t = text.first(std::min<qsizetype>(20, text.size())).toByteArray();
    // E.g. a 25-character text shows as its first 20 characters followed by ...".
    return '"' + t + (text.size() > 20 ? "...\"" : "\"");
}

SectionParse refuse(SectionParse r, int line, const ByteText& why)
{
    r.line = line + 1;
    r.error = (line >= 0 ? "line " + number(line + 1) + ": " : ByteText()) + why;
    return r;
}

SectionParse parseSection(const Lines& lines, const ByteText& start, const ByteText& end)
{
    SectionParse r;
    const int a = lines.find(start, 0);
    if (a < 0) {
        const int near = lines.findCrowded(start, 0);
        if (near >= 0)
            return refuse(r, near, quoted(lines.line(near)) + ": " + start + " must stand alone on its line");
        return refuse(r, -1, "no " + start + " line");
    }
    // A second exact START line is refused rather than parsing the first section and ignoring the
    // second.
    if (const int again = lines.find(start, a + 1); again >= 0)
        return refuse(r, again, start + " again (first on line " + number(a + 1) + ")");
    const int b = lines.find(end, a + 1);
    if (b < 0) {
        const int near = lines.findCrowded(end, a + 1);
        if (near >= 0)
            return refuse(r, near, quoted(lines.line(near)) + ": " + end + " must stand alone on its line");
        return refuse(r, a, "no " + end + " line after " + start);
    }

    for (int l = a + 1; l < b; ++l) {
        const QByteArrayView s = lines.line(l);
        for (qsizetype i = 0;;) {
            const Field f = nextField(s, i);
            if (f.size == 0)
                break;
            const QByteArrayView field = s.sliced(f.at, f.size);
            // A value has at most three characters, all digits. Once a non-digit is met, digits
            // stays false: "07" gives 7, while "0255", "1a" and "256" are refused.
            bool digits = field.size() <= 3;
            int value = 0;
            for (char c : field)
                if (digits && (digits = c >= '0' && c <= '9'))
                    value = value * 10 + (c - '0');
            if (!digits || value > 255)
                return refuse(r, l, quoted(field) + " is not a value from 0 to 255");
            // The 257th value is refused on its own line, before it would write past the 256-entry
            // block.
            if (r.count == 256)
                return refuse(r, l, "value " + quoted(field) + " is one too many: a section holds 256 values");
            r.bytes[size_t(r.count++)] = std::uint8_t(value);
        }
    }
    // A short section is blamed on its END line.
    if (r.count < 256)
        return refuse(r, b,
                      "only " + number(r.count) + " values between " + start + " and " + end + ": a section holds 256");
    // Only the line directly after END~n is read for checksums.
    if (b + 1 < lines.size()) {
        const QByteArrayView next = lines.line(b + 1);
        static const QByteArrayView kStated("CheckSum File=");
        static const QByteArrayView kDash("CheckSum ECU=");
        // Only the first three characters are read and must all be digits: "042x" gives 42, while
        // "42" gives nothing.
        auto threeDigits = [](QByteArrayView digits) -> std::optional<int> {
            digits = digits.first(std::min<qsizetype>(3, digits.size()));
            bool ok = digits.size() == 3;
            for (char c : digits)
                ok = ok && c >= '0' && c <= '9';
            return ok ? std::optional<int>(digits.toByteArray().toInt()) : std::nullopt;
        };
        if (next.startsWith(kStated)) {
            r.statedChecksum = threeDigits(next.sliced(kStated.size()));
            // The dash's checksum may stand anywhere on the same line.
            if (const qsizetype at = next.indexOf(kDash); at >= 0)
                r.dashChecksum = threeDigits(next.sliced(at + kDash.size()));
            // The BAD tag counts only on a line that starts with the file checksum.
            r.taggedBad = next.contains(QByteArrayView("<CheckSum BAD !!!!!>"));
        }
    }
    r.ok = true;
    return r;
}

ByteText sectionStart(int n) { return "START~" + number(n); }
ByteText sectionEnd(int n) { return "END~" + number(n); }

} // namespace

ValueEdit setValue(const ByteText& text, int section, int offset, int value)
{
    ValueEdit r;
    // The offset is 0-based, while the message shows it 1-based.
    if (section < 1 || section > 8 || offset < 0 || offset > 255 || value < 0 || value > 255) {
        r.error = "no value " + number(offset + 1) + " of section " + number(section) + " to set to " + number(value);
        return r;
    }
    const Lines lines(text);
    const SectionParse p = parseSection(lines, sectionStart(section), sectionEnd(section));
    if (!p.ok) {
        r.error = "section " + number(section) + ", " + p.error;
        return r;
    }
    // The parse succeeded, so the fields between the markers are exactly the 256 values.
    const int a = lines.find(sectionStart(section), 0);
    const int b = lines.find(sectionEnd(section), a + 1);
    qsizetype begin = -1, end = -1;
    int count = 0;
    // Fields are counted across the lines until the offset-th one is found; finding it stops both
    // loops.
    for (int l = a + 1; l < b && begin < 0; ++l) {
        const QByteArrayView s = lines.line(l);
        // The span's begin turns a position within the line into a position in the whole text.
        const qsizetype base = lines.spans[l].begin;
        for (qsizetype i = 0; begin < 0;) {
            const Field f = nextField(s, i);
            if (f.size == 0)
                break;
            if (count++ == offset) {
                begin = base + f.at;
                end = begin + f.size;
            }
        }
    }
    Block bytes = p.bytes;
    bytes[size_t(offset)] = std::uint8_t(value);
    // The checksum is the sum of the 256 values mod 256; e.g. 256 values of 1 sum to 256, written
    // as 000.
    int sum = 0;
    for (std::uint8_t v : bytes)
        sum += v;
    ByteText out = text;
    // The checksum line lies behind the value: rewritten first, the value's position holds.
    static const QByteArrayView kStated("CheckSum File=");
    // The three characters right after "CheckSum File=" are rewritten only when a stated checksum
    // was parsed from that line.
    if (p.statedChecksum && b + 1 < lines.size() && lines.line(b + 1).startsWith(kStated))
        out.replace(lines.spans[b + 1].begin + kStated.size(), 3, formatNumber(sum % 256, "000"));
    // The field is replaced by three digits whatever its old width: "7" becomes "007".
    out.replace(begin, end - begin, formatNumber(value, "000"));
    r.ok = true;
    r.text = out;
    return r;
}

SectionParse parseSection(const ByteText& text, const ByteText& start, const ByteText& end)
{
    return parseSection(Lines(text), start, end);
}

ImageParse parseImage(const ByteText& text)
{
    ImageParse r;
    const Lines lines(text);
    // The first section that fails to parse stops the whole image, and its number is recorded.
    for (int n = 1; n <= 8; ++n) {
        const SectionParse s = parseSection(lines, sectionStart(n), sectionEnd(n));
        if (!s.ok) {
            r.section = n;
            r.error = "section " + number(n) + ", " + s.error;
            return r;
        }
        r.blocks[size_t(n - 1)] = s.bytes;
        int sum = 0;
        for (std::uint8_t b : s.bytes)
            sum += b;
        // A stated checksum that differs from the values' sum means the values were edited or
        // damaged.
        if (s.statedChecksum && *s.statedChecksum != sum % 256)
            r.checksumNotes.append("section " + number(n) +
                                   " was changed by hand after it was read, or the file is damaged: its values "
                                   "add up to " +
                                   formatNumber(sum % 256, "000") + ", its checksum line says " +
                                   formatNumber(*s.statedChecksum, "000"));
        // The dash's checksum is compared only when the file's checksum agrees with the values, so
        // these two notes never both fire for one section.
        if (s.taggedBad)
            r.checksumNotes.append("section " + number(n) +
                                   " is marked <CheckSum BAD !!!!!>: the dash's checksum differed when it was read");
        else if (s.statedChecksum && s.dashChecksum && *s.statedChecksum == sum % 256 &&
                 *s.dashChecksum != *s.statedChecksum) // an edited file checksum is noted above
            r.checksumNotes.append("section " + number(n) +
                                   " was changed by hand after it was read: its values add up to " +
                                   formatNumber(*s.statedChecksum, "000") + ", the dash's added up to " +
                                   formatNumber(*s.dashChecksum, "000"));
    }
    // A dash has eight blocks: a ninth section would silently not be burned.
    for (int n = 9; n <= 99; ++n)
        if (lines.find(sectionStart(n), 0) >= 0)
            r.checksumNotes.append("the image holds a section " + sectionStart(n) +
                                   " beyond the eight a dash has: it is not burned");
    // Checksum notes are warnings: the image still parses as ok.
    r.ok = true;
    return r;
}

ByteText dashIdOf(const ByteText& text)
{
    // The first matching line wins; its remainder is trimmed, and a text without such a line gives
    // an empty ID.
    static const QByteArrayView kLine("   Dash ID= ");
    const Lines lines(text);
    for (int i = 0; i < lines.size(); ++i)
        if (lines.line(i).startsWith(kLine))
            return lines.line(i).sliced(kLine.size()).toByteArray().trimmed();
    return {};
}

FileResult readFile(const QString& path)
{
    FileResult r;
    QFile f(path);
    // Failures to open and to read are both reported through the file's error string.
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
    // The extra room is for the CR LFs this may add.
    text.reserve(raw.size() + 64);
    qsizetype i = 0;
    while (i < raw.size()) {
        qsizetype j = i;
        // A CR, an LF or a CR LF each end one line: "a\rb\n" becomes a CR LF b CR LF, and "a\r\r"
        // becomes a CR LF CR LF. A last line without an end also gets a CR LF, and an empty input
        // stays empty.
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
    // The returned text leaves out the CR LF added for saving.
    r.text = text;
    return r;
}

} // namespace ConfigImage
