/*
 * Quotes a field only when it must, and joins the fields into a row ending in CR LF.
 */
#include "core/base/CsvWriter.h"

namespace Csv {

ByteText field(const ByteText& text)
{
    if (!text.contains(',') && !text.contains('"') && !text.contains('\r') && !text.contains('\n'))
        return text;
    ByteText quoted = text;
    // The quotes are doubled before the field is wrapped, so a"b is written as "a""b".
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

ByteText row(const QList<ByteText>& fields)
{
    ByteText out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        out += field(fields[i]);
    }
    // An empty list still gives a row: a lone CR LF.
    return out + CRLF;
}

} // namespace Csv
