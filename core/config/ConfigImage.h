#pragma once
// The configuration image: the text that holds the dash's eight 256-byte blocks as marked
// sections of decimal numbers, and the *.KXC file that stores it.
#include "core/base/ByteText.h"
#include "core/base/ProgrammingState.h"
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace ConfigImage {

inline constexpr char kHeader[] = "Quarvelin VE-Zodi Config Ver 1.0 ";

// The header lines of the image and of the verify text, ending with an empty line.
ByteText header(const QDateTime& moment);
// The four identity lines, each ending with CR LF.
ByteText identityLines(const ProgrammingState& prog);

// The part of the text in front of the first "START~1"; nothing when the marker is missing.
std::optional<ByteText> summary(const ByteText& text);

struct SectionParse {
    bool ok = false;
    std::array<std::uint8_t, 256> bytes{};
    int count = 0;  // values read before a failure (all 256 when ok)
    ByteText error; // why the section cannot be read
};

// Reads the 256 values of the section between the first occurrence of start anywhere in the
// text and the first end marker after it. Each value sits between two TABs; blanks, TABs, CR
// and LF in front of it are skipped. Refused: a missing marker, fewer than 256 values, a value
// outside 0..255.
SectionParse parseSection(const ByteText& text, const ByteText& start, const ByteText& end);

struct FileResult {
    bool ok = false;
    ByteText text;  // what was read
    QString error;  // the reason, for the message box
};

// Every line of the file followed by CR LF (lines may end with CR LF, LF or CR).
FileResult readFile(const QString& path);
// The same over the file's bytes already in memory.
ByteText textFromFileBytes(const ByteText& raw);
// The text followed by one CR LF, written whole or not at all.
FileResult writeFile(const QString& path, const ByteText& text);

} // namespace ConfigImage
