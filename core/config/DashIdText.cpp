#include "core/config/DashIdText.h"

namespace DashIdText {

ByteText escaped(const ByteText& raw)
{
    static const char kHex[] = "0123456789ABCDEF";
    ByteText out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const auto c = std::uint8_t(raw[i]);
        if (c < 0x20 || c == 0x7F || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

ByteText shown(const ByteText& raw)
{
    // Only the padding blanks: a CR or LF at either end is part of what the dash sent.
    qsizetype from = 0, to = raw.size();
    while (from < to && raw[from] == ' ')
        ++from;
    while (to > from && raw[to - 1] == ' ')
        --to;
    return escaped(raw.mid(from, to - from));
}

} // namespace DashIdText
