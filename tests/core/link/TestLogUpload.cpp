// The log upload against a scripted port: the byte stream, the requests, the display texts,
// the timing report, and the ways an upload can end early.
#include "core/link/LogUpload.h"
#include "core/logs/LogFile.h"
#include "core/logs/LogHeader.h"
#include "core/port/ScriptedPort.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a ByteText from integer codes, so control bytes and values above 127 can be written as
// numbers.
ByteText bytes(std::initializer_list<int> codes)
{
    ByteText b;
    for (int c : codes)
        b += char(c);
    return b;
}

// Keeps the last display, every third line shown, a counter per notification, and every finished
// report and cut-off message, for the tests to inspect.
struct RecordingView : LogUploadView {
    int livePollStops = 0;
    Colour colour = Colour::Blue;
    std::array<ByteText, 4> lines;
    QList<ByteText> thirdLines; // every display's third line, in order
    int lampToggles = 0;
    bool ecuLogger = true, dashFunctions = true;
    int focus = 0;
    QList<UploadReport> finished;
    QStringList cuts; // the messages of uploads cut off

    void stopLivePoll() override { ++livePollStops; }
    void showUploadDisplay(Colour c, const std::array<ByteText, 4>& l) override
    {
        colour = c;
        lines = l;
        thirdLines.append(l[2]);
    }
    void togglePageLamps() override { ++lampToggles; }
    void setUploadMenus(bool logger, bool dash) override
    {
        ecuLogger = logger;
        dashFunctions = dash;
    }
    void focusKeyBox() override { ++focus; }
    void uploadFinished(const UploadReport& report) override { finished.append(report); }
    void uploadCutOff(const QString& message) override { cuts.append(message); }
};

const QDateTime kStart(QDate(2026, 12, 13), QTime(14, 5, 9));

struct Rig {
    AppState state;
    ScriptedPort port;
    RecordingView view;
    LogUpload upload{state, port, &view};
    QList<QDateTime> clock; // the clock's next readings; the last one repeats
    QTemporaryDir home;
    // Only a path: nothing here creates the folder.
    QString logs = home.filePath(QStringLiteral("Quarvelin Logs"));

    // keep: whether the rig keeps its uploads in a logs folder of its own.
    explicit Rig(bool keep = true)
    {
        // With keep false no LogKeeper is set, so a completed upload stays in memory only.
        if (keep)
            upload.keepLogs(LogKeeper::inFolder([this] { return logs; }));
        state.MSComm1 = &port;
        port.setPortOpen(true);
        port.setByteInput();
        state.Connected = true;
        // DataLog starts non-empty so a test can tell whether an upload replaced it.
        state.DataLog = "previous log";
        clock = {kStart};
        // Each clock read takes the front reading until one is left, which then repeats. {kStart}
        // always gives kStart, while {kStart, t} gives kStart once and then t.
        upload.setClock([this] { return clock.size() > 1 ? clock.takeFirst() : clock.first(); });
    }
    // Counts every AllLogs byte written. That includes the start byte of an all-logs upload unless
    // the written bytes are cleared after start.
    int requests() const { return int(port.written().count(char(LogUpload::AllLogs))); }
    // File names sorted by name, so a file with the _2 suffix lists after the first one.
    QStringList kept() const { return QDir(logs).entryList(QDir::Files, QDir::Name); }
    ByteText keptLog(const QString& name) const { return readLogFile(QDir(logs).filePath(name)).dataLog; }
};

} // namespace

class TestLogUpload : public QObject {
    Q_OBJECT
private slots:
    void startSendsItsRequestAndShowsLoading_data()
    {
        QTest::addColumn<bool>("allLogs");
        QTest::addColumn<int>("firstByte");
        // The start byte differs by kind: 207 for all logs, 206 for the last log.
        QTest::newRow("LoadLOG") << true << 207;
        QTest::newRow("LoadlastLOG") << false << 206;
    }
    void startSendsItsRequestAndShowsLoading()
    {
        QFETCH(bool, allLogs);
        QFETCH(int, firstByte);
        Rig rig;
        QVERIFY(rig.upload.start(allLogs));
        QCOMPARE(rig.port.written(), bytes({firstByte}));
        QVERIFY(rig.state.UploadActive);
        QVERIFY(rig.state.PollPaused);
        QCOMPARE(rig.view.livePollStops, 1);
        QCOMPARE(rig.view.colour, LogUploadView::Colour::Red);
        QCOMPARE(rig.view.lines, (std::array<ByteText, 4>{"<--------------->", "* LOADING LOG *", "* Please WAIT *",
                                                          "<--------------->"}));
        // During the upload the port reads text one byte at a time. A finished or cut-off upload
        // puts it back into binary mode.
        QCOMPARE(rig.port.inputMode(), SerialPort::InputMode::Text);
        QCOMPARE(rig.port.readLength(), 1);
        QCOMPARE(rig.port.receiveThreshold(), 1);
        QVERIFY(!rig.view.ecuLogger && !rig.view.dashFunctions);
        QCOMPARE(rig.view.focus, 1);

        // Every later request is 207, whichever command started the upload.
        rig.port.arrive(bytes({2, 'A', 3}));
        // The 3 that ends the page sends one more 207 request.
        QCOMPARE(rig.port.written(), bytes({firstByte, 207}));

        // A second start while this one runs sends nothing.
        QVERIFY(!rig.upload.start(true));
        // The refused start also leaves UploadActive and the display as they were, with nothing
        // more written.
        QCOMPARE(rig.port.written(), bytes({firstByte, 207}));
    }

    void startWhileNotConnectedOnlyMovesTheFocus()
    {
        Rig rig;
        // Not connected: start returns false and moves the focus only, stopping no poll.
        rig.state.Connected = false;
        QVERIFY(!rig.upload.start(true));
        QVERIFY(rig.port.written().isEmpty());
        QVERIFY(!rig.state.UploadActive);
        QCOMPARE(rig.view.livePollStops, 0);
        QCOMPARE(rig.view.focus, 1);
    }

    void streams_data()
    {
        QTest::addColumn<ByteText>("stream");
        QTest::addColumn<ByteText>("content");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("requests"); // 207s after the first byte
        // pages counts every 3 and the final 4, and requests counts each 3. Here A B end with 3
        // and C ends with 4: 2 pages, 1 request.
        QTest::newRow("two pages") << bytes({2, 65, 66, 3, 2, 67, 4}) << ByteText("ABC") << 2 << 1;
        // A 2 inside a page throws away what came before it, so A and B are lost and C and D kept.
        QTest::newRow("second start discards the partial page")
            << bytes({2, 65, 66, 2, 67, 3, 2, 68, 4}) << ByteText("CD") << 2 << 1;
        // The second 3 counts a page and sends a request but adds no content: 3 pages, 2 requests.
        QTest::newRow("repeated end byte appends the page once")
            << bytes({2, 65, 66, 3, 3, 2, 67, 4}) << ByteText("ABC") << 3 << 2;
        // A 4 straight after a 3 still counts as a page, even with nothing between them.
        QTest::newRow("end of transfer right after an end of page")
            << bytes({2, 65, 66, 3, 4}) << ByteText("AB") << 2 << 1;
        // A lone 4 gives one page with no content and sends no request.
        QTest::newRow("transfer without a page") << bytes({4}) << ByteText() << 1 << 0;
        // Inside a page every byte except 2, 3 and 4 is content, including 0, CR, LF, 206, 207 and
        // 255.
        QTest::newRow("every other byte is content")
            << bytes({2, 0, 1, 5, 9, 13, 10, 28, 29, 30, 206, 207, 255, 4})
            << bytes({0, 1, 5, 9, 13, 10, 28, 29, 30, 206, 207, 255}) << 1 << 0;
    }
    void streams()
    {
        QFETCH(ByteText, stream);
        QFETCH(ByteText, content);
        QFETCH(int, pages);
        QFETCH(int, requests);
        Rig rig;
        rig.upload.start(true);
        rig.port.clearWritten();
        rig.port.arrive(stream);

        // The stored log is a header for the start time followed by the page contents, and the
        // report's length counts both.
        const ByteText log = logHeader(kStart) + content;
        QCOMPARE(rig.state.DataLog, log);
        QCOMPARE(rig.port.written(), ByteText(requests, char(207)));
        QCOMPARE(rig.view.finished.size(), 1);
        QCOMPARE(rig.view.finished[0].pages, pages);
        QCOMPARE(rig.view.finished[0].length, log.size());
        QCOMPARE(rig.view.colour, LogUploadView::Colour::Blue);
        QCOMPARE(rig.view.lines, (std::array<ByteText, 4>{"<-LOG LOADED Ok->", "Press SpaceBar", "to continue",
                                                          "<--" + QByteArray::number(pages) + " Pages-->"}));
        QVERIFY(!rig.state.UploadActive);
        QVERIFY(rig.state.ViewPending);
        // After a completed upload the header flag and page count reset, so the next upload starts
        // fresh.
        QVERIFY(!rig.upload.headerWritten());
        QCOMPARE(rig.upload.pageCount(), qint16(0));
        QCOMPARE(rig.port.inputMode(), SerialPort::InputMode::Binary);
        QVERIFY(rig.view.ecuLogger && rig.view.dashFunctions);
        QVERIFY(rig.state.PollPaused); // the poll stays stopped until the viewer hands back
    }

    void pagesAreCountedOnTheDisplayAndTheLamps()
    {
        Rig rig;
        rig.upload.start(true);
        // Two pages and no 4: the third line shows the page number after each 3, and the lamps
        // toggle once per page.
        rig.port.arrive(bytes({2, 65, 3, 2, 66, 3}));
        QCOMPARE(rig.view.lines,
                 (std::array<ByteText, 4>{"<--------------->", "LOADING DaTa", "Page # 2", "<--------------->"}));
        QCOMPARE(rig.view.colour, LogUploadView::Colour::Red);
        QCOMPARE(rig.view.lampToggles, 2);
        QCOMPARE(rig.upload.pageCount(), qint16(2));
        QCOMPARE(rig.upload.uploadText(), logHeader(kStart) + "AB");
        // lastCode holds the last byte received, here the 3 that ended a page.
        QCOMPARE(rig.upload.lastCode(), 3);
        // Nothing reaches DataLog before the end byte.
        QCOMPARE(rig.state.DataLog, ByteText("previous log"));
    }

    void nextUploadCountsFromOneWithAFreshHeader()
    {
        Rig rig;
        rig.upload.start(true);
        // The first upload ends after two pages. The second takes a new clock reading, and its
        // page count starts again from 1.
        rig.port.arrive(bytes({2, 65, 3, 2, 66, 4}));
        const QDateTime second = kStart.addSecs(600);
        rig.clock = {second};
        rig.upload.start(false);
        rig.port.arrive(bytes({2, 67, 3}));
        QCOMPARE(rig.view.lines[2], ByteText("Page # 1"));
        rig.port.arrive(bytes({4}));
        QCOMPARE(rig.view.lines[3], ByteText("<--2 Pages-->"));
        QCOMPARE(rig.state.DataLog, logHeader(second) + "C");
    }

    void timingReport()
    {
        Rig rig;
        // Start 14:05:09, finish 15:07:03: 3714 seconds. The report shows 01:01:54 with padding
        // and 12-hour clock times, and the caption shows 1:1:54 without padding.
        rig.clock = {kStart, QDateTime(kStart.date(), QTime(15, 7, 3))};
        rig.upload.start(true);
        rig.port.arrive(bytes({2, 65, 4}));
        QCOMPARE(rig.view.finished.size(), 1);
        QCOMPARE(rig.view.finished[0].timing, ByteText("\r\n  Time Started  - \t2:05:09 PM\r\n"
                                                       "  Time Finished - \t3:07:03 PM\r\n\r\n"
                                                       "  Time Taken - \t01:01:54\r\n"));
        QCOMPARE(rig.view.finished[0].loadTime, ByteText("Load Time - \t1:1:54 Secs"));
        QCOMPARE(rig.upload.uploadStartTime(), kStart);
        // Across midnight the time taken stays the real one.
        const QDateTime lateStart(QDate(2026, 12, 13), QTime(23, 59, 50));
        // A 25 s span from 23:59:50 crosses midnight, and the caption still reads 0:0:25.
        QCOMPARE(LogUpload::loadTimeCaption(lateStart, lateStart.addSecs(25)), ByteText("Load Time - \t0:0:25 Secs"));
    }

    void requestsStopAfterTheLastAllowedPage()
    {
        Rig rig;
        rig.upload.start(true);
        rig.port.clearWritten();
        // One page start, then MaxRequestedPages + 1 end bytes. Every one counts as a page, but
        // the last sends no request, and with no 4 the upload keeps running.
        rig.port.arrive(ByteText(1, char(2)) + ByteText(LogUpload::MaxRequestedPages + 1, char(3)));
        QCOMPARE(rig.requests(), LogUpload::MaxRequestedPages);
        QCOMPARE(rig.upload.pageCount(), qint16(LogUpload::MaxRequestedPages + 1));
        QVERIFY(rig.state.UploadActive);
    }

    void pageCountOverflowTakesTheErrorPath()
    {
        Rig rig;
        rig.upload.start(true);
        // 32767 end bytes bring the qint16 page count to its maximum without a cut. The next one
        // goes past it and cuts the upload off with the receive-error message.
        rig.port.arrive(ByteText(1, char(2)) + ByteText(32767, char(3)));
        QVERIFY(rig.view.cuts.isEmpty());
        rig.port.arrive(bytes({3}));
        QCOMPARE(rig.view.cuts.size(), 1);
        QVERIFY2(
            rig.view.cuts[0].startsWith(QStringLiteral("Upload cut off after 32767 pages: a receive error (ON Comm "
                                                       "Error # 2). The 32767 pages were saved to ")),
            qPrintable(rig.view.cuts[0]));
        QVERIFY(!rig.state.UploadActive);
        QVERIFY(!rig.upload.headerWritten());
        QCOMPARE(rig.upload.pageCount(), qint16(0));
        // The pages went to a file, so DataLog still holds the previous log.
        QCOMPARE(rig.state.DataLog, ByteText("previous log"));
        QVERIFY(rig.view.ecuLogger);
    }

    void sessionResetEndsARunningUploadCleanly()
    {
        Rig rig;
        rig.upload.start(true);
        // Page A B is complete, while page C has started but not ended.
        rig.port.arrive(bytes({2, 65, 66, 3, 2, 67}));
        // Disconnect: ShowNotConnected clears Connected, then resets the session.
        rig.state.Connected = false;
        rig.upload.ResetSessionState();
        // The whole page is kept; the page still coming is not.
        QCOMPARE(rig.kept(), QStringList{QStringLiteral("2026-12-13_14-05-09_partial.KXL")});
        // The partial file holds the header and A B only, named by the start time with _partial.
        QCOMPARE(rig.keptLog(rig.kept()[0]), logHeader(kStart) + "AB");
        QCOMPARE(rig.view.cuts,
                 QStringList{
                     QStringLiteral("Upload cut off after 1 page: the dash was disconnected. The page was saved to ") +
                     QDir(rig.logs).filePath(rig.kept()[0]) + QStringLiteral(".")});
        QVERIFY(!rig.state.UploadActive);
        QVERIFY(!rig.upload.headerWritten());
        QCOMPARE(rig.upload.pageCount(), qint16(0));
        QVERIFY(rig.upload.pageBuffer().isEmpty());
        QCOMPARE(rig.upload.lastCode(), 0);
        QCOMPARE(rig.port.inputMode(), SerialPort::InputMode::Binary);
        QCOMPARE(rig.port.readLength(), 1);
        QCOMPARE(rig.port.receiveThreshold(), 1);
        QVERIFY(rig.view.ecuLogger);
        // The logger menu comes back but dashFunctions stays false, unlike after a completed
        // upload, where both return.
        QVERIFY(!rig.view.dashFunctions);
        QCOMPARE(rig.state.DataLog, ByteText("previous log"));
        QVERIFY(!rig.state.ViewPending);
        // Late bytes are not taken for an upload.
        rig.port.arrive(bytes({68, 4}));
        // The two late bytes stay in the input buffer, unread.
        QCOMPARE(rig.port.inBufferCount(), 2);

        // Connected again, a new upload starts and counts from 1.
        rig.port.clearInput();
        // The reset left byte input off, so it is turned on again before the next start.
        rig.port.setByteInput();
        rig.state.Connected = true;
        rig.port.clearWritten();
        QVERIFY(rig.upload.start(true));
        // Only the start byte: nothing is left over from the cut-off upload.
        QCOMPARE(rig.port.written(), bytes({207}));
        rig.port.arrive(bytes({2, 69, 3, 2, 70, 4}));
        // The clock still reads kStart, so the header matches, and the pages count from 1 again,
        // to 2.
        QCOMPARE(rig.state.DataLog, logHeader(kStart) + "EF");
        QCOMPARE(rig.view.finished.last().pages, 2);
    }

    void resetBetweenUploadsOnlyClearsTheReceiveState()
    {
        Rig rig;
        // With no upload running, a reset reports no cut-off and leaves the read length at one
        // byte.
        rig.upload.ResetSessionState();
        QVERIFY(rig.view.cuts.isEmpty());
        QCOMPARE(rig.port.readLength(), 1);
    }

    void silentDashEndsTheUpload()
    {
        Rig rig;
        // A 60 ms silence limit, which the message shows as 0.06 seconds.
        rig.upload.setSilenceLimit(std::chrono::milliseconds(60));
        rig.upload.start(true);
        rig.port.arrive(bytes({2, 65, 66, 3, 2, 67}));
        // QTRY spins the event loop until the silence timer fires, for up to 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(rig.view.cuts.size(), 1, 5000);
        QVERIFY2(
            rig.view.cuts[0].startsWith(QStringLiteral("Upload cut off after 1 page: the dash sent nothing for 0.06 "
                                                       "seconds. The page was saved to ")),
            qPrintable(rig.view.cuts[0]));
        QCOMPARE(rig.keptLog(QStringLiteral("2026-12-13_14-05-09_partial.KXL")), logHeader(kStart) + "AB");
        QVERIFY(!rig.state.UploadActive);
        QCOMPARE(rig.upload.pageCount(), qint16(0));
        QCOMPARE(rig.state.DataLog, ByteText("previous log"));
        QCOMPARE(rig.port.inputMode(), SerialPort::InputMode::Binary);
        // A cut-off is not a finished upload, so uploadFinished gets no report.
        QVERIFY(rig.view.finished.isEmpty());
    }

    void bytesKeepTheUploadAlive()
    {
        Rig rig;
        // Bytes arrive every 50 ms, within the 150 ms limit. The six waits add up to 300 ms, well
        // past the limit, yet no cut comes, so each byte restarts the silence count.
        rig.upload.setSilenceLimit(std::chrono::milliseconds(150));
        rig.upload.start(true);
        rig.port.arrive(bytes({2}));
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(50);
            rig.port.arrive(bytes({65}));
        }
        rig.port.arrive(bytes({4}));
        QVERIFY(rig.view.cuts.isEmpty());
        QCOMPARE(rig.state.DataLog, logHeader(kStart) + "AAAAAA");
        // Waiting past the limit after the 4 still brings no cut, so the silence timer ends with
        // the upload.
        QTest::qWait(200);
        QVERIFY(rig.view.cuts.isEmpty());
    }

    // Every completed upload is written at once, named by its start time and kind, and reads
    // back to the log in memory.
    void completedUploadIsKeptAtOnce_data()
    {
        QTest::addColumn<bool>("allLogs");
        QTest::addColumn<QString>("name");
        QTest::newRow("all") << true << "2026-12-13_14-05-09_all.KXL";
        QTest::newRow("last") << false << "2026-12-13_14-05-09_last.KXL";
    }
    void completedUploadIsKeptAtOnce()
    {
        QFETCH(bool, allLogs);
        QFETCH(QString, name);
        Rig rig;
        rig.upload.start(allLogs);
        rig.port.arrive(bytes({2, 65, 3, 2, 66, 4}));
        // One file, named by start time and _all or _last, that reads back equal to DataLog.
        QCOMPARE(rig.kept(), QStringList{name});
        QCOMPARE(rig.keptLog(name), rig.state.DataLog);
        const UploadReport& report = rig.view.finished.last();
        QVERIFY(report.kept.saved());
        QCOMPARE(report.kept.path, QDir(rig.logs).filePath(name));
        QCOMPARE(report.kept.message, QStringLiteral("Log saved to ") + report.kept.path);
        QCOMPARE(rig.state.DataLogPath, report.kept.path);
        QVERIFY(!rig.state.DataLogUnsaved);

        // The same start time again does not overwrite the first file.
        rig.upload.start(allLogs);
        // The same clock reading again: the new file gains _2 and the first file is left as it
        // was.
        rig.port.arrive(bytes({2, 67, 4}));
        QCOMPARE(rig.kept().size(), 2);
        // chopped(4) drops the four-character extension, so the suffix goes before it.
        QCOMPARE(rig.state.DataLogPath, QDir(rig.logs).filePath(name.chopped(4) + QStringLiteral("_2.KXL")));
        QCOMPARE(rig.keptLog(name), logHeader(kStart) + "AB");
    }

    // A folder that cannot take the file: the message names the path and the reason, the log
    // stays in memory, marked as saved nowhere.
    void unwritableFolderKeepsTheLogInMemory()
    {
        Rig rig;
        // A plain file at the logs path keeps the folder from being created.
        QFile blocker(rig.logs);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        rig.upload.start(true);
        rig.port.arrive(bytes({2, 65, 4}));
        const KeptLog kept = rig.view.finished.last().kept;
        QCOMPARE(kept.outcome, KeptLog::Outcome::Failed);
        QVERIFY(kept.message.contains(rig.logs));
        QVERIFY(kept.message.contains(QStringLiteral("cannot be created")));
        QCOMPARE(rig.state.DataLog, logHeader(kStart) + "A");
        // A failed save leaves DataLogPath empty and DataLogUnsaved set.
        QVERIFY(rig.state.DataLogPath.isEmpty());
        QVERIFY(rig.state.DataLogUnsaved);

        // Pages of an upload cut off that cannot be written take the log's place in memory.
        rig.upload.start(true);
        // Page B is complete before the pull, so there is one page to keep and it cannot be
        // written.
        rig.port.arrive(bytes({2, 66, 3}));
        rig.port.pullCable();
        QCOMPARE(rig.view.cuts.size(), 1);
        QVERIFY2(rig.view.cuts[0].startsWith(QStringLiteral("Upload cut off after 1 page: the cable was pulled. The "
                                                            "page was not saved to ")),
                 qPrintable(rig.view.cuts[0]));
        QVERIFY(rig.view.cuts[0].contains(QStringLiteral("They are in memory now")));
        QCOMPARE(rig.state.DataLog, logHeader(kStart) + "B");
        QVERIFY(rig.state.DataLogUnsaved);
    }

    void cableCutKeepsTheWholePages()
    {
        Rig rig;
        rig.upload.start(true);
        // Two full pages and the start of a third: only A B is saved, and DataLog is left as it
        // was.
        rig.port.arrive(bytes({2, 65, 3, 2, 66, 3, 2, 67}));
        rig.port.pullCable();
        QVERIFY(!rig.state.UploadActive);
        QCOMPARE(rig.view.cuts.size(), 1);
        const QString path = QDir(rig.logs).filePath(QStringLiteral("2026-12-13_14-05-09_partial.KXL"));
        QCOMPARE(rig.view.cuts[0], QStringLiteral("Upload cut off after 2 pages: the cable was pulled. The 2 pages "
                                                  "were saved to %1.")
                                       .arg(path));
        QCOMPARE(readLogFile(path).dataLog, logHeader(kStart) + "AB");
        QCOMPARE(rig.state.DataLog, ByteText("previous log"));
    }

    // Cut off before the first page: nothing to keep; the user's own disconnect needs no word.
    void cutBeforeAnyPage()
    {
        Rig rig;
        rig.upload.start(true);
        // Pulled before any page: no file is written, and the message says nothing was received.
        rig.port.pullCable();
        QCOMPARE(rig.view.cuts,
                 QStringList{QStringLiteral("Upload cut off before the first page: the cable was pulled. "
                                            "Nothing was received; the log in memory is unchanged.")});
        rig.upload.start(true);
        // The reset still reports a cut-off, but with an empty message, which the view records as
        // a second entry.
        rig.upload.ResetSessionState();
        QCOMPARE(rig.view.cuts.size(), 2);
        QVERIFY(rig.view.cuts[1].isEmpty());
        QVERIFY(rig.kept().isEmpty());
        QCOMPARE(rig.state.DataLog, ByteText("previous log"));
    }

    // Without a keeper nothing is written: a completed log is in memory only, and an upload cut
    // off leaves the log in memory as it was.
    void withoutKeeperTheLogStaysInMemory()
    {
        Rig rig(false);
        rig.upload.start(true);
        rig.port.arrive(bytes({2, 65, 4}));
        // Without a keeper the outcome is InMemory and the log counts as unsaved.
        QCOMPARE(rig.view.finished.last().kept.outcome, KeptLog::Outcome::InMemory);
        QVERIFY(rig.state.DataLogUnsaved);
        rig.upload.start(true);
        rig.port.arrive(bytes({2, 66, 3}));
        // Cut off without a keeper: DataLog keeps the first upload's A rather than the partial B.
        rig.upload.ResetSessionState();
        QCOMPARE(rig.state.DataLog, logHeader(kStart) + "A");
        QVERIFY(rig.view.cuts[0].contains(QStringLiteral("the log in memory is unchanged")));
    }
};

QTEST_GUILESS_MAIN(TestLogUpload)
#include "TestLogUpload.moc"
