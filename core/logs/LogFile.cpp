/*
 * Saves and loads a log text as a file. encodeLogFile wraps the text in double quotes and adds CR
 * LF, and decodeLogFile scans the file's fields and keeps the last one. writeLogFile refuses a
 * text holding a quote before anything reaches saveWhole. readLogFile reads the whole file,
 * reports open or read errors with the path, and passes the bytes to decodeLogFile.
 */
#include "core/logs/LogFile.h"
#include "core/base/SaveWhole.h"
#include <QFile>

namespace {
constexpr char kQuote = '"';
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
} // namespace

ByteText encodeLogFile(const ByteText& dataLog)
{
    ByteText bytes;
    // Four extra bytes: the two quotes and CR LF.
    bytes.reserve(dataLog.size() + 4);
    bytes += kQuote;
    bytes += dataLog;
    bytes += kQuote;
    bytes += CRLF;
    return bytes;
}

ByteText decodeLogFile(const ByteText& fileBytes)
{
    const qsizetype n = fileBytes.size();
    const char* s = fileBytes.constData();
    // Both stay 0 when no field is found, so an empty or all-blank file gives an empty log.
    qsizetype begin = 0, length = 0; // the last field read
    qsizetype p = 0;
    while (p < n) {
        while (p < n && (isBlank(s[p]) || isLineEnd(s[p])))
            ++p;
        if (p >= n)
            break;
        if (s[p] == kQuote) {
            // There is no escape, so the first quote after the opening one closes the field: for
            // "a"b" the field is a, and b" is skipped up to the comma or line end.
            const qsizetype close = fileBytes.indexOf(kQuote, p + 1);
            begin = p + 1;
            if (close < 0) { // never closed: the rest of the file
                length = n - begin;
                break;
            }
            length = close - begin;
            p = close + 1;
            // Whatever stands after the closing quote belongs to no field.
            while (p < n && s[p] != ',' && !isLineEnd(s[p]))
                ++p;
        } else {
            begin = p;
            while (p < n && s[p] != ',' && !isLineEnd(s[p]))
                ++p;
            qsizetype end = p;
            // Trailing blanks are trimmed and leading ones were skipped above, so a field written
            // as "  x y  ," gives "x y".
            while (end > begin && isBlank(s[end - 1]))
                --end;
            length = end - begin;
        }
        if (p < n && s[p] == ',')
            ++p;
    }
    return fileBytes.mid(begin, length);
}

bool logFileCanCarry(const ByteText& dataLog) { return !dataLog.contains(kQuote); }

bool holdsLog(const ByteText& dataLog) { return dataLog.contains('\x1d') || dataLog.contains('\x1e'); }

LogFileResult writeLogFile(const QString& path, const ByteText& dataLog)
{
    QString reason;
    if (!logFileCanCarry(dataLog))
        reason = QStringLiteral("the log holds a double quote (\"), which a log file cannot carry: the file would "
                                "read back cut short. Nothing was written");
    else
        reason = saveWhole(path, encodeLogFile(dataLog));
    if (!reason.isEmpty())
        return LogFileResult::failure(QStringLiteral("Cannot save the log file %1: %2").arg(path, reason), reason);
    return LogFileResult::success();
}

LogFileRead readLogFile(const QString& path)
{
    LogFileRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.result =
            LogFileResult::failure(QStringLiteral("Cannot open the log file %1: %2").arg(path, file.errorString()));
        return read;
    }
    const ByteText bytes = file.readAll();
    // readAll reports no error itself, so a failed read is caught here instead of decoding partial
    // bytes.
    if (file.error() != QFileDevice::NoError) {
        read.result =
            LogFileResult::failure(QStringLiteral("Cannot read the log file %1: %2").arg(path, file.errorString()));
        return read;
    }
    read.dataLog = decodeLogFile(bytes);
    return read;
}
