/*
 * Joins C strings into one byte text with CR LF only between them, so an empty list yields empty
 * text.
 */
#include "core/base/ByteText.h"

ByteText joinLines(std::initializer_list<const char*> lines)
{
    ByteText out;
    bool first = true;
    for (const char* line : lines) {
        if (!first)
            out += CRLF;
        out += line;
        first = false;
    }
    return out;
}
