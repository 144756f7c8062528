#pragma once
// The configuration image: the text that holds the dash's eight 256-byte blocks as marked
// sections of decimal numbers, and the *.KXC file that stores it. The engine map's text has the
// same sections.
#include "core/base/ByteText.h"
#include "core/base/ProgrammingState.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace ConfigImage {

inline constexpr char kHeader[] = "Quarvelin VE-Zodi Config Ver 1.0 ";

using Block = std::array<std::uint8_t, 256>;
using Blocks = std::array<Block, 8>;

// The header lines of the image and of the verify text, ending with an empty line.
ByteText header(const QDateTime& moment);
// The four identity lines, each ending with CR LF.
ByteText identityLines(const ProgrammingState& prog);
// The Dash ID named by the text's identity line ("   Dash ID= ..."), blanks trimmed; empty
// when the text has none.
ByteText dashIdOf(const ByteText& text);

// The part of the text in front of the first "START~1"; nothing when the marker is missing.
std::optional<ByteText> summary(const ByteText& text);

struct SectionParse {
    bool ok = false;
    Block bytes{};
    int count = 0; // values read before a failure (all 256 when ok)
    ByteText error; // why the section cannot be read, naming the line and the text
    int line = 0; // the line (from 1) the error points at; 0 when it points at none
    std::optional<int> statedChecksum; // "CheckSum File=" on the line after the end marker
    std::optional<int> dashChecksum; // "CheckSum ECU=" on that line
    bool taggedBad = false; // that line says "<CheckSum BAD !!!!!>": the dash's sum differed at the read
};

// Reads the section between the line that holds only start and the next line that holds only
// end (each followed by CR LF or the end of the text): a marker inside other text, such as a
// note, is no marker. The section holds exactly 256 values of one to three decimal digits,
// 0..255, separated by TABs or blanks over any number of lines; anything else is refused.
SectionParse parseSection(const ByteText& text, const ByteText& start, const ByteText& end);

struct ImageParse {
    bool ok = false;
    Blocks blocks{};
    int section = 0; // the section that cannot be read
    ByteText error; // "section 3, line 52: ..."
    QList<ByteText> checksumNotes; // warnings for the review: "section 3 was changed by hand after it was read..."
};

// All eight sections, or the first one that cannot be read. Checksum lines are compared with
// their section's data and with each other, a section read with a bad checksum and sections
// beyond the eighth (never burned) are noted; notes never refuse (hand edits are legitimate).
ImageParse parseImage(const ByteText& text);

struct ValueEdit {
    bool ok = false;
    ByteText text; // the whole text with the value rewritten
    ByteText error; // why it was not
};

// Rewrites value `offset` (0..255) of section n (1..8) to `value` (0..255) as a read writes
// it (three digits), every other byte of the text kept. The section's "CheckSum File=" is
// recomputed the way a read computes it, so that it goes on guarding the file against damage;
// "CheckSum ECU=" keeps what the dash held at the read, which is what tells the review that
// the section was changed by hand. Refused when the section cannot be read.
ValueEdit setValue(const ByteText& text, int section, int offset, int value);

struct FileResult {
    bool ok = false;
    ByteText text; // what was read
    QString error; // the reason, for the message box
};

// Every line of the file followed by CR LF (lines may end with CR LF, LF or CR).
FileResult readFile(const QString& path);
// The same over the file's bytes already in memory.
ByteText textFromFileBytes(const ByteText& raw);
// The text followed by one CR LF, written whole or not at all.
FileResult writeFile(const QString& path, const ByteText& text);

} // namespace ConfigImage
