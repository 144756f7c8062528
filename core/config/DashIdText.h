#pragma once
// The Dash ID (and the other identity fields) come from the wire: any byte may be in them. Written
// into an image, a backup, burns.log or a terminal, a CR LF would break the line and a
// "START~1" would become a section; so control bytes and the backslash are written as \xHH.
#include "core/base/ByteText.h"

namespace DashIdText {

// Control bytes (0..31, 127) and "\" as \xHH; everything else, blanks too, as it came.
ByteText escaped(const ByteText& raw);
// The Dash ID as it names a dash anywhere: escaped, the padding blanks around it trimmed. Two
// dashes with the same shown text are the same dash.
ByteText shown(const ByteText& raw);

} // namespace DashIdText
