#pragma once
// Comma-separated values as RFC 4180 has them: CR LF line ends, a field holding a comma, a
// double quote or a line break in double quotes with its quotes doubled.
#include "core/base/ByteText.h"
#include <QList>

namespace Csv {
ByteText field(const ByteText& text);
ByteText row(const QList<ByteText>& fields);
} // namespace Csv
