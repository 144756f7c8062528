// Writes the log fixtures of the codec tests: two generated logs behind an upload header of a
// fixed date, and small hand-made faulty ones. Run it after changing the generator:
//   make_log_fixtures tests/fixtures
#include "core/logs/LogFile.h"
#include "core/logs/LogHeader.h"
#include "sim/LogGenerator.h"
#include "support/LogFixtures.h"
#include "support/LogText.h"
#include <QDir>
#include <cstdio>

using namespace logtext;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fixtures folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    auto write = [&](const char* name, const ByteText& dataLog) {
        const LogFileResult r = writeLogFile(dir.filePath(QLatin1String(name)), dataLog);
        if (!r)
            std::fprintf(stderr, "%s\n", qPrintable(r.message));
        return bool(r);
    };
    auto writeRaw = [&](const char* name, const ByteText& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };

    const LogGenerator generator;
    const ByteText header = logHeader(fixtures::kUploadMoment);
    bool ok = write("dragstrip.KXL", header + generator.dragStripLog());
    ok &= write("laps.KXL", header + generator.lapSessionLog(fixtures::kLaps));
    ok &= write("short_record.KXL", fixtures::shortRecordLog());
    ok &= write("bad_type.KXL", fixtures::badTypeLog());
    ok &= writeRaw("empty.KXL", {});
    ok &= writeRaw("quotes_only.KXL", "\"\"");
    return ok ? 0 : 1;
}
