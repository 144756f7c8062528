#include "core/base/AppSettings.h"
#include "core/base/TextFormat.h"
#include "core/logs/DialogFolder.h"
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestDialogFolder : public QObject {
    Q_OBJECT
    QString documents(const char* name) const { return QDir::homePath() + QStringLiteral("/Documents/") + name; }

private slots:
    void init() { openAppSettings()->clear(); }

    // Logs dialogs start in the logs folder, configuration and map dialogs in the
    // configurations folder beside it; both are made when missing.
    void firstStart()
    {
        QDir(documents("Quarvelin Configs")).removeRecursively();
        QCOMPARE(dialogStartFolder(DialogKind::Logs), documents("Quarvelin Logs"));
        QCOMPARE(dialogStartFolder(DialogKind::Configs), documents("Quarvelin Configs"));
        QVERIFY(QFileInfo(documents("Quarvelin Configs")).isDir());
    }

    void theFoldersAreSettable()
    {
        QTemporaryDir logs, configs;
        openAppSettings()->setValue("Logs/Folder", logs.path());
        openAppSettings()->setValue("Configs/Folder", configs.path());
        QCOMPARE(dialogStartFolder(DialogKind::Logs), logs.path());
        QCOMPARE(dialogStartFolder(DialogKind::Configs), configs.path());
        QCOMPARE(configsFolder(), configs.path());
    }

    // Each kind remembers its own last folder, across runs (the settings file); a folder that
    // has since gone gives way to the kind's own folder.
    void eachKindRemembersItsLastFolder()
    {
        QTemporaryDir a, b;
        rememberDialogFolder(DialogKind::Logs, a.filePath(QStringLiteral("run3.KXL")));
        rememberDialogFolder(DialogKind::Configs, b.filePath(QStringLiteral("race.KXC")));
        QCOMPARE(dialogStartFolder(DialogKind::Logs), a.path());
        QCOMPARE(dialogStartFolder(DialogKind::Configs), b.path());
        QCOMPARE(suggestedPath(DialogKind::Logs, QStringLiteral("run3_range.csv")),
                 a.filePath(QStringLiteral("run3_range.csv")));
        a.remove();
        QCOMPARE(dialogStartFolder(DialogKind::Logs), documents("Quarvelin Logs"));
        rememberDialogFolder(DialogKind::Logs, QString()); // a cancelled dialog changes nothing
        QCOMPARE(dialogStartFolder(DialogKind::Configs), b.path());
    }

    // The name a log goes by: its file, else the upload's time from its header, else "log".
    void logBaseNames_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        const QDateTime at(QDate(2026, 3, 14), QTime(21, 5, 7));
        const QByteArray header = "Quarvelin Dash Log file Ver 1.0 \r\n\r\n" + dateCreatedLine(at) + "\r\n\r\n";
        QTest::newRow("opened from a file") << header << "/logs/run3.KXL"
                                            << "run3";
        QTest::newRow("dotted file name") << header << "/logs/run.3.final.KXL"
                                          << "run.3.final";
        QTest::newRow("upload, pm") << header << QString() << "2026-03-14_21-05-07_upload";
        QTest::newRow("upload, am") << "Quarvelin Dash Log file Ver 1.0 \r\n\r\n" +
                                           dateCreatedLine(QDateTime(QDate(2026, 1, 2), QTime(0, 9, 8))) + "\r\n\r\n"
                                    << QString() << "2026-01-02_00-09-08_upload";
        QTest::newRow("no header") << QByteArray("garbage") << QString() << "log";
        QTest::newRow("damaged date") << QByteArray("Date Created -\tSomeday\r\n") << QString() << "log";
    }
    void logBaseNames()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(logBaseName(log, path), name);
    }
};

QTEST_GUILESS_MAIN(TestDialogFolder)
#include "TestDialogFolder.moc"
