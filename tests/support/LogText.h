#pragma once
// Small log texts for the codec tests, built the way the dash lays them out.
#include "core/base/ByteText.h"
#include <QList>

namespace logtext {

inline constexpr char FS = 28, GS = 29, RS = 30;

// A line: its lead byte (GS or RS), the leading field, then each field followed by a TAB, CR LF.
inline ByteText line(char lead, const ByteText& first, const QList<ByteText>& fields)
{
    ByteText out;
    out += lead;
    out += first;
    out += TAB;
    for (const ByteText& f : fields) {
        out += f;
        out += TAB;
    }
    out += CRLF;
    return out;
}

// n copies of one field.
inline QList<ByteText> same(const ByteText& field, int n = 33) { return QList<ByteText>(n, field); }

// 33 fields: "0".."32" with a prefix ("N0".."N32").
inline QList<ByteText> numbered(const ByteText& prefix = {})
{
    QList<ByteText> out;
    for (int k = 0; k < 33; ++k)
        out << prefix + ByteText::number(k);
    return out;
}

inline ByteText identification(const ByteText& chars) // chars 2.. after the FS
{
    return FS + chars + TAB + CRLF;
}

inline ByteText types(const QList<ByteText>& codes) { return line(GS, "Type", codes); }
inline ByteText names(const QList<ByteText>& names) { return line(GS, "Name", names); }
inline ByteText record(int n, const QList<ByteText>& values) { return line(RS, ByteText::number(n), values); }

} // namespace logtext
