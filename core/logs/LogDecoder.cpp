#include "core/logs/LogDecoder.h"
#include "core/logs/NumberReading.h"
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr char FS = 28, GS = 29, RS = 30, CR = '\r';
constexpr int kLineTabs = kLogChannels + 1; // a tab after the leading field and after each field
constexpr int kThirdLineFields = 32; // the third line's fields 1..32 are read

// Position of the first c at or after from, or -1.
qsizetype find(const ByteText& text, char c, qsizetype from)
{
    if (from < 0 || from >= text.size())
        return -1;
    const char* base = text.constData();
    const void* hit = std::memchr(base + from, c, size_t(text.size() - from));
    return hit ? static_cast<const char*>(hit) - base : -1;
}

LogDecodeStatus fault(LogFault kind, qsizetype offset, const QString& message, qsizetype record = -1)
{
    LogDecodeStatus s;
    s.fault = kind;
    s.offset = offset;
    s.record = record;
    s.message = message;
    return s;
}

// A header line: the text after a GS up to the next CR, with the positions of its first tabs.
struct HeaderLine {
    const char* text = nullptr;
    std::array<qsizetype, kLineTabs> tabs{}; // offsets from text
    int tabCount = 0;

    ByteText field(int k) const // k = 1..tabCount-1
    {
        return ByteText(text + tabs[size_t(k - 1)] + 1, tabs[size_t(k)] - tabs[size_t(k - 1)] - 1);
    }
};

// Reads the line starting at the GS at gs, wanting `wanted` tabs; on a fault returns its status.
LogDecodeStatus readHeaderLine(const ByteText& log, qsizetype gs, int wanted, const char* what, HeaderLine& line)
{
    const qsizetype cr = find(log, CR, gs + 1);
    if (cr < 0)
        return fault(LogFault::LineWithoutEnd, gs,
                     QStringLiteral("The %1 has no CR at its end (byte %2)").arg(QLatin1String(what)).arg(gs));
    line.text = log.constData() + gs;
    line.tabCount = 0;
    const char* base = log.constData();
    for (qsizetype p = gs + 1; line.tabCount < wanted;) {
        const void* hit = std::memchr(base + p, TAB, size_t(cr - p));
        if (!hit)
            break;
        const qsizetype t = static_cast<const char*>(hit) - base;
        line.tabs[size_t(line.tabCount++)] = t - gs;
        p = t + 1;
    }
    if (line.tabCount < wanted)
        return fault(LogFault::TooFewTabs, gs,
                     QStringLiteral("The %1 has %2 tabs where %3 are needed (byte %4)")
                         .arg(QLatin1String(what))
                         .arg(line.tabCount)
                         .arg(wanted)
                         .arg(gs));
    return {};
}

// The tabs of the record lines, in order of position, each with the raw number of the field
// that follows it once that has been read for a record that shares the line. Normally each
// record's tabs are found and used at once; when an RS stands inside an earlier record's line,
// the tabs and numbers already found after it are reused, so that decoding stays linear on any
// text however many records share a line.
class TabQueue {
public:
    struct Tab {
        qsizetype pos = 0;
        double raw = 0; // the number of the field after this tab
        bool tooLarge = false; // that number does not fit a double
        bool known = false; // raw and tooLarge are set
    };

    int size() const { return m_count; }
    Tab& operator[](int i) { return m_tabs[size_t((m_head + i) & kMask)]; }
    Tab& back() { return (*this)[m_count - 1]; }
    void push(qsizetype pos)
    {
        Tab& t = m_tabs[size_t((m_head + m_count++) & kMask)];
        t.pos = pos;
        t.known = false;
    }
    void clear() { m_count = 0; }
    void dropUpTo(qsizetype pos)
    {
        while (m_count > 0 && m_tabs[size_t(m_head)].pos <= pos) {
            m_head = (m_head + 1) & kMask;
            --m_count;
        }
    }

private:
    static constexpr int kMask = 63; // holds more than kLineTabs
    std::array<Tab, kMask + 1> m_tabs{};
    int m_head = 0;
    int m_count = 0;
};

// A record field's number and where reading stopped; false when it is too large for a double.
// Fields as the dash writes them ("-12.5" and a TAB: at most 18 digits, nothing else) are read
// right here; anything else goes to readFieldNumber, which gives the same value for these, so
// this is only a shortcut. lineEnd points at the line's CR, which stops every loop below without
// a bounds check. (A plain double out, not an optional: the hot loop keeps it in a register.)
inline bool fieldValue(const char* begin, const char* lineEnd, const char** stop, double& value)
{
    static constexpr double kTenths[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    const char* p = begin;
    const bool negative = *p == '-';
    p += negative;
    std::uint64_t mantissa = 0; // may wrap past 19 digits; such a field takes the long way
    const char* digitsFrom = p;
    for (; unsigned(*p - '0') < 10u; ++p)
        mantissa = mantissa * 10 + unsigned(*p - '0');
    const char* point = p;
    if (*p == '.')
        for (++p; unsigned(*p - '0') < 10u; ++p)
            mantissa = mantissa * 10 + unsigned(*p - '0');
    const std::ptrdiff_t decimals = *point == '.' ? p - point - 1 : 0;
    const std::ptrdiff_t digits = (p - digitsFrom) - (*point == '.');
    // Below 2^53 the mantissa is exact, and one division by an exact power of ten rounds once.
    if (*p == TAB && digits > 0 && digits <= 18 && mantissa <= (std::uint64_t(1) << 53)) {
        *stop = p;
        const double m = double(mantissa);
        const double v = decimals == 0 ? m : m / kTenths[decimals];
        value = negative && mantissa != 0 ? -v : v; // "-0" reads 0
        return true;
    }
    const std::optional<double> slow = readFieldNumber(begin, lineEnd, stop);
    value = slow.value_or(0.0);
    return slow.has_value();
}

} // namespace

ByteText channelCaption(int channel, const ByteText& name)
{
    if (channel == 0)
        return "0. " + name;
    if (channel <= 30)
        return ByteText::number(channel) + '.' + name;
    return name;
}

LogHeaderInfo DecodeHeader(const ByteText& dataLog, LogHeaderState& state, LogSink& sink)
{
    LogHeaderInfo info;
    sink.clear();

    const qsizetype firstRS = find(dataLog, RS, 0);
    if (firstRS >= 0)
        info.information = dataLog.left(firstRS + 1);

    const qsizetype fs = find(dataLog, FS, 0);
    if (fs >= 0) {
        const qsizetype tab = find(dataLog, TAB, fs + 1);
        if (tab < 0) {
            info.status = fault(LogFault::IdentificationWithoutTab, fs,
                                QStringLiteral("The identification field has no TAB after it (byte %1)").arg(fs));
            return info;
        }
        // Counted from 1 at the FS: characters 5, 6 and 7.
        auto character = [&](int n) { return fs + n - 1 < tab ? dataLog.mid(fs + n - 1, 1) : ByteText(); };
        state.TempUnit = character(5);
        state.PressUnit = character(6);
        state.LogMode = character(7);
    }

    const qsizetype gs1 = find(dataLog, GS, 0);
    if (gs1 < 0)
        return info;
    HeaderLine line;
    if (LogDecodeStatus s = readHeaderLine(dataLog, gs1, kLineTabs, "type line", line); !s) {
        info.status = s;
        return info;
    }
    std::array<qint16, kLogChannels> types{};
    for (int k = 1; k <= kLogChannels; ++k) {
        const char* begin = line.text + line.tabs[size_t(k - 1)] + 1;
        const char* end = line.text + line.tabs[size_t(k)];
        const std::optional<qint16> code = readTypeCode(begin, end);
        if (!code) {
            info.status = fault(LogFault::TypeCodeOutOfRange, gs1,
                                QStringLiteral("The type code of channel %1 is outside -32768..32767 (byte %2)")
                                    .arg(k - 1)
                                    .arg(gs1 + line.tabs[size_t(k - 1)] + 1));
            return info;
        }
        types[size_t(k - 1)] = *code;
    }
    state.ChannelType = types;

    const qsizetype gs2 = find(dataLog, GS, gs1 + 1);
    if (gs2 < 0)
        return info;
    if (LogDecodeStatus s = readHeaderLine(dataLog, gs2, kLineTabs, "name line", line); !s) {
        info.status = s;
        return info;
    }
    std::array<ByteText, kLogChannels> names, captions;
    for (int k = 1; k <= kLogChannels; ++k) {
        names[size_t(k - 1)] = line.field(k);
        captions[size_t(k - 1)] = channelCaption(k - 1, names[size_t(k - 1)]);
    }
    info.names = std::move(names);
    info.captions = std::move(captions);

    const qsizetype gs3 = find(dataLog, GS, gs2 + 1);
    if (gs3 < 0)
        return info;
    // Its fields are read and not used; only its shape can stop the decoding.
    if (LogDecodeStatus s = readHeaderLine(dataLog, gs3, kThirdLineFields + 1, "third header line", line); !s)
        info.status = s;
    return info;
}

LogRecordsResult LoadRecords(const ByteText& dataLog, const LogHeaderState& state, LogSink& sink)
{
    LogRecordsResult result;

    std::array<ChartScale, kLogChannels> scale{}; // channels 31 and 32 keep theirs at Keep
    const bool bar = state.pressureInBar();
    const bool lap = state.lapMode();
    for (int k = 0; k < kScaledChannels; ++k)
        scale[size_t(k)] = chartScaleFor(state.ChannelType[size_t(k)], bar, lap);

    qsizetype atMost = 0;
    for (qsizetype p = find(dataLog, RS, 0); p >= 0; p = find(dataLog, RS, p + 1))
        ++atMost;
    if (atMost == 0)
        return result;
    sink.expectRecords(atMost);

    const char* base = dataLog.constData();
    std::array<double, kLogChannels> values{};
    TabQueue tabs;
    qsizetype scanned = 0; // tabs before this position are in `tabs` or no longer needed
    qsizetype cr = -1; // the CR ending the current record's line

    for (qsizetype rs = find(dataLog, RS, 0); rs >= 0; rs = find(dataLog, RS, rs + 1)) {
        const qsizetype record = result.records;
        if (cr <= rs) {
            cr = find(dataLog, CR, rs + 1);
            if (cr < 0) {
                result.status =
                    fault(LogFault::LineWithoutEnd, rs,
                          QStringLiteral("Record %1 has no CR at its end (byte %2)").arg(record).arg(rs), record);
                return result;
            }
        }
        int tooLarge = -1; // the first channel whose value is too large for a double
        if (scanned <= rs) {
            // The usual case, a line of its own: read each field's number and find the TAB after
            // it in one pass.
            tabs.clear();
            const char* lineEnd = base + cr;
            const char* tab = static_cast<const char*>(std::memchr(base + rs + 1, TAB, size_t(cr - rs - 1)));
            for (int k = 0; tab; ++k) {
                tabs.push(tab - base);
                if (k == kLogChannels)
                    break;
                const char* stop = nullptr;
                double raw = 0;
                if (!fieldValue(tab + 1, lineEnd, &stop, raw) && tooLarge < 0)
                    tooLarge = k;
                values[size_t(k)] = scale[size_t(k)].apply(raw);
                tab = stop != lineEnd && *stop == TAB
                          ? stop
                          : static_cast<const char*>(std::memchr(stop, TAB, size_t(lineEnd - stop)));
            }
            scanned = tabs.size() == kLineTabs ? tabs[kLineTabs - 1].pos + 1 : cr;
        } else {
            // An RS inside an earlier record's line: reuse the tabs and numbers already read
            // after it.
            tabs.dropUpTo(rs);
            while (tabs.size() < kLineTabs && scanned < cr) {
                const void* hit = std::memchr(base + scanned, TAB, size_t(cr - scanned));
                if (!hit) {
                    scanned = cr;
                    break;
                }
                const qsizetype pos = static_cast<const char*>(hit) - base;
                tabs.push(pos);
                scanned = pos + 1;
            }
            for (int k = 0; k < kLogChannels && k + 1 < tabs.size(); ++k) {
                TabQueue::Tab& t = tabs[k];
                if (!t.known) { // read once, however many records share it
                    const std::optional<double> raw = readNumber(base + t.pos + 1, base + tabs[k + 1].pos);
                    t.raw = raw.value_or(0.0);
                    t.tooLarge = !raw;
                    t.known = true;
                }
                if (t.tooLarge && tooLarge < 0)
                    tooLarge = k;
                values[size_t(k)] = scale[size_t(k)].apply(t.raw);
            }
        }
        if (tabs.size() < kLineTabs) {
            result.status = fault(LogFault::TooFewTabs, rs,
                                  QStringLiteral("Record %1 has %2 tabs where %3 are needed (byte %4)")
                                      .arg(record)
                                      .arg(tabs.size())
                                      .arg(kLineTabs)
                                      .arg(rs),
                                  record);
            return result;
        }
        if (tooLarge >= 0) {
            result.status = fault(LogFault::NumberTooLarge, rs,
                                  QStringLiteral("Record %1 has a value too large for a number on channel %2 (byte %3)")
                                      .arg(record)
                                      .arg(tooLarge)
                                      .arg(tabs[tooLarge].pos + 1),
                                  record);
            return result;
        }
        sink.addRecord(values);
        ++result.records;
    }
    return result;
}

LogDecodeResult decodeLog(const ByteText& dataLog, LogHeaderState& state, LogSink& sink)
{
    LogDecodeResult result;
    result.header = DecodeHeader(dataLog, state, sink);
    if (!result.header.status) {
        result.status = result.header.status;
        return result;
    }
    const LogRecordsResult records = LoadRecords(dataLog, state, sink);
    result.records = records.records;
    result.status = records.status;
    return result;
}
