// Saving into a full disk or a folder that cannot be written: every file writer leaves the
// earlier file byte for byte as it was, leaves no temporary file behind, and says why. A full
// disk is a file-size limit on the process (the write fails with EFBIG as it would with ENOSPC,
// also for root, and needs no mount); an unwritable folder is one without write permission
// (skipped where the permission is not enforced, as for root).
#include "core/config/ConfigImage.h"
#include "core/config/MapFile.h"
#include "core/logs/LogFile.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

enum class Writer { Log, Config, Map };

const ByteText kEarlier = "the earlier file, which must survive\r\n";

struct Outcome {
    bool ok;
    QString message;
};

Outcome save(Writer writer, const QString& path, int size = 4000)
{
    switch (writer) {
    case Writer::Log: {
        const LogFileResult r = writeLogFile(path, ByteText(size, 'L'));
        return {r.ok, r.message};
    }
    case Writer::Config: {
        const ConfigImage::FileResult r = ConfigImage::writeFile(path, ByteText(size, 'C'));
        return {r.ok, r.error};
    }
    case Writer::Map: {
        std::array<std::uint8_t, MapFile::Size> image;
        image.fill(0x5A);
        const MapFile::Result r = MapFile::write(path, image);
        return {r.ok, r.error};
    }
    }
    return {};
}

bool writeBytes(const QString& path, const ByteText& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

ByteText readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : ByteText("<unreadable>");
}

// The process may write no file beyond `bytes` while this lives; the signal that would end it
// is ignored so that the write fails with EFBIG instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

// A folder this process cannot create files in; false when permissions are not enforced here.
bool makeUnwritable(const QString& dir)
{
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    QFile probe(dir + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        return false;
    }
    return true;
}

void restoreWritable(const QString& dir)
{
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString fixture(const char* name)
{
    return qEnvironmentVariable("DASH_FIXTURES") + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestSaveFailures : public QObject {
    Q_OBJECT
private slots:
    void writers_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("name");
        QTest::newRow("log file") << Writer::Log << QStringLiteral("run.KXL");
        QTest::newRow("configuration file") << Writer::Config << QStringLiteral("dash.KXC");
        QTest::newRow("map file") << Writer::Map << QStringLiteral("engine.KXM");
    }

    // Below the file buffer's size the bytes reach the disk only when the save is committed,
    // above it while they are written: both must fail without replacing the earlier file (a map
    // file of 4097 bytes and a configuration image of about 9 KB are of the first kind).
    void diskFullKeepsTheEarlierFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::newRow("log file, small") << Writer::Log << QStringLiteral("run.KXL") << 4000;
        QTest::newRow("log file, large") << Writer::Log << QStringLiteral("run.KXL") << 100000;
        QTest::newRow("configuration file, small") << Writer::Config << QStringLiteral("dash.KXC") << 9000;
        QTest::newRow("configuration file, large") << Writer::Config << QStringLiteral("dash.KXC") << 100000;
        QTest::newRow("map file") << Writer::Map << QStringLiteral("engine.KXM") << MapFile::Size;
    }
    void diskFullKeepsTheEarlierFile()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, name);
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeBytes(path, kEarlier));

        Outcome r;
        {
            FileSizeLimit full(1024);
            QVERIFY(full.ok());
            r = save(writer, path, size);
        }
        QVERIFY(!r.ok);
        QCOMPARE(readBytes(path), kEarlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name}); // no temporary file left
        QVERIFY2(r.message.contains(QLatin1String("disk full")), qPrintable(r.message));
        QVERIFY2(r.message.contains(path), qPrintable(r.message));

        // Room again: the same save now goes through.
        QVERIFY(save(writer, path).ok);
        QVERIFY(readBytes(path) != kEarlier);
    }

    void unwritableFolderKeepsTheEarlierFile_data() { writers_data(); }
    void unwritableFolderKeepsTheEarlierFile()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeBytes(path, kEarlier));
        if (!makeUnwritable(dir.path())) {
            restoreWritable(dir.path());
            QSKIP("folder permissions are not enforced for this user (root)");
        }
        const Outcome r = save(writer, path);
        restoreWritable(dir.path());
        QVERIFY(!r.ok);
        QCOMPARE(readBytes(path), kEarlier);
        QVERIFY2(r.message.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive), qPrintable(r.message));
        QVERIFY2(r.message.contains(path), qPrintable(r.message));
    }

    // A folder that is not there at all (a removed stick, a mistyped path): refused with the
    // path in the message, nothing created.
    void missingFolderIsRefused_data() { writers_data(); }
    void missingFolderIsRefused()
    {
        QFETCH(Writer, writer);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gone/") + name);
        const Outcome r = save(writer, path);
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        QVERIFY2(r.message.contains(path), qPrintable(r.message));
        QVERIFY(!QFile::exists(path));
    }

    // dashctl log csv -o: the same promise from the command line, in a child process that runs
    // into the size limit.
    void csvOutputOnAFullDisk()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("run.csv"));
        QVERIFY(writeBytes(out, kEarlier));
        QProcess p;
        p.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        p.start(QStringLiteral(DASHCTL_PATH),
                {QStringLiteral("log"), QStringLiteral("csv"), fixture("dragstrip.KXL"), QStringLiteral("-o"), out});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);
        QCOMPARE(readBytes(out), kEarlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("run.csv")});
        QVERIFY2(err.contains(out) && err.contains(QLatin1String("disk full")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestSaveFailures)
#include "TestSaveFailures.moc"
