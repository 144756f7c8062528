// What the Library window hands the viewer: a run opened from its file, and a second run laid
// over it with the best complete lap of each meeting, without the lap lists being asked.
#include "core/library/LogSummary.h"
#include "core/logs/LogFile.h"
#include "support/SeasonLogs.h"
#include "support/ViewerRig.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

class TestLibraryInViewer : public QObject, ViewerRig {
    Q_OBJECT
private slots:
    void runAndBestLapOnBestLap()
    {
        QTemporaryDir dir;
        const QString run = dir.filePath(QStringLiteral("run.KXL"));
        const QString reference = dir.filePath(QStringLiteral("reference.KXL"));
        QVERIFY(writeLogFile(run, season::logOf(6))); // three flying laps
        QVERIFY(writeLogFile(reference, season::logOf(3))); // two
        open();
        viewer->setLapChooser([](const auto&, const auto&) {
            qFatal("the library's comparison asks for no laps");
            return std::optional<std::pair<int, int>>();
        });
        viewer->openRunFile(run);
        QCOMPARE(app.DataLogPath, QFileInfo(run).absoluteFilePath());
        QVERIFY(chart()->pointCount() > 0);

        viewer->compareWithFile(reference);
        QVERIFY(chart()->hasReference());
        const LogSummary a = summarizeLog(run), b = summarizeLog(reference);
        const QString expected = QStringLiteral("lap %1 (%2 s) over lap %3 (%4 s)")
                                     .arg(*b.bestLap)
                                     .arg(*b.bestLapS, 0, 'f', 1)
                                     .arg(*a.bestLap)
                                     .arg(*a.bestLapS, 0, 'f', 1);
        QVERIFY2(chart()->captionText(6).contains(expected), qPrintable(chart()->captionText(6)));
    }
};

QTEST_MAIN(TestLibraryInViewer)
#include "TestLibraryInViewer.moc"
