/*
 * Builds the review shown before a burn. compare walks the eight 256-byte blocks and lists each
 * differing byte, and text assembles the source, the backup, the ID and checksum warnings, the
 * summary and a table of changes. The two local helpers pad numbers into the table's columns.
 */
#include "core/work/BurnReview.h"

namespace {
ByteText number(qint64 v) { return ByteText::number(v); }
ByteText rightAligned(qint64 v, int width) { return number(v).rightJustified(width, ' '); }
} // namespace

// Upper-case hex digits padded to two: offset 10 gives 0x0A, 255 gives 0xFF.
ByteText hexAddress(int offset) { return "0x" + ByteText::number(offset, 16).toUpper().rightJustified(2, '0'); }

QList<ByteChange> BurnReview::compare(const ConfigImage::Blocks& before, const ConfigImage::Blocks& after)
{
    QList<ByteChange> changes;
    for (int n = 0; n < 8; ++n)
        for (int i = 0; i < 256; ++i) {
            // Blocks are the outer loop and bytes the inner one, so changes come out in section
            // and offset order; the section is stored as n + 1.
            const int was = before[size_t(n)][size_t(i)], will = after[size_t(n)][size_t(i)];
            if (was != will)
                changes.append({n + 1, i, was, will});
        }
    return changes;
}

bool BurnReview::idMismatch() const
{
    // Both IDs are trimmed, so padding alone never counts as a mismatch, and an image naming no ID
    // never warns.
    return !fileDashId.trimmed().isEmpty() && fileDashId.trimmed() != dashId.trimmed();
}

ByteText BurnReview::summary() const
{
    if (changes.isEmpty())
        return "Nothing differs: the " + what + " already holds every byte of this image.";
    // The singular is used only for exactly one change: 1 gives "1 byte changes.", 12 gives "12
    // bytes change."
    return number(changes.size()) + (changes.size() == 1 ? " byte changes." : " bytes change.");
}

ByteText BurnReview::idWarning() const
{
    if (!idMismatch())
        return {};
    return "WARNING: the image is from Dash ID " + fileDashId.trimmed() + ", the connected " + what + " is " +
           dashId.trimmed() + ".";
}

ByteText BurnReview::text() const
{
    ByteText t = "Review of the burn of " + fromDisplay(source) + CRLF;
    if (!backup.isEmpty())
        t += "Backup of the " + what + " before the burn: " + fromDisplay(backup) + CRLF;
    if (idMismatch())
        t += idWarning() + CRLF;
    for (const ByteText& w : warnings)
        t += "WARNING: " + w + CRLF;
    t += summary() + CRLF;
    if (!changes.isEmpty()) {
        // Values counted from 1, as a person counts them, with the byte's address in hex.
        t += ByteText("section   value  (hex)    old ->  new") + CRLF;
        for (const ByteChange& c : changes)
            t += rightAligned(c.section, 7) + rightAligned(c.offset + 1, 8) + "  (" + hexAddress(c.offset) + ")" +
                 rightAligned(c.before, 7) + " -> " + rightAligned(c.after, 4) + CRLF;
    }
    return t;
}
