#pragma once
// The log file (*.KXL, whatever extension the user gives it): a double quote, the log text
// byte for byte, a double quote, CR LF. There is no escape: a log text holding a double quote
// cannot be read back whole (see logFileCanCarry).
#include "core/base/ByteText.h"
#include <QString>

// The outcome of reading or writing a log file: ok, or a message for the user.
struct LogFileResult {
    bool ok = true;
    QString message;
    QString reason; // the failure's cause alone, for messages that name the file their own way
    static LogFileResult success() { return {}; }
    static LogFileResult failure(const QString& message, const QString& reason = {})
    {
        return {false, message, reason};
    }
    explicit operator bool() const { return ok; }
};

struct LogFileRead {
    LogFileResult result;
    ByteText dataLog; // the last field of the file; empty for an empty file
};

// The file's bytes for a log text.
ByteText encodeLogFile(const ByteText& dataLog);

// The log text in a file's bytes. The file is read as fields and the last one becomes the log:
// a field opens with a double quote (blanks before it skipped) and runs to the next double quote,
// line ends included; the rest of the line after the closing quote is skipped up to a comma or
// the line end. A field that does not open with a quote runs to the next comma or line end, its
// trailing blanks dropped. A quote that is never closed takes the rest of the file. An empty
// file and a file of two quotes give an empty log.
ByteText decodeLogFile(const ByteText& fileBytes);

// Whether a log text survives a save and a read unchanged (it holds no double quote).
bool logFileCanCarry(const ByteText& dataLog);

// Whether a text holds a log at all: a channel line (GS) or a sample record (RS). A
// configuration file or any other text read as a log holds neither.
bool holdsLog(const ByteText& dataLog);

// Writes through QSaveFile: a save that fails leaves any earlier file whole. A log text the file
// cannot carry is refused, and nothing is written.
LogFileResult writeLogFile(const QString& path, const ByteText& dataLog);
LogFileRead readLogFile(const QString& path);
