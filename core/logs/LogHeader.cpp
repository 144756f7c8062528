/*
 * Builds the upload header: the title line, a blank line, the creation-date line, then one more
 * blank line.
 */
#include "core/logs/LogHeader.h"
#include "core/base/TextFormat.h"

ByteText logHeader(const QDateTime& moment)
{
    ByteText header = kLogTitle;
    header += CRLF;
    header += CRLF;
    header += dateCreatedLine(moment);
    header += CRLF;
    header += CRLF;
    return header;
}
