// The updater window offscreen: its elements, its opening state, and how it closes and hands the
// port back to the real main window.
#include "core/port/DeviceMap.h"
#include "support/HandBackRecorder.h"
#include "support/UnsavedWorkRows.h"
#include "support/UpdaterRig.h"
#include "ui/shell/MainWindow.h"
#include "ui/updater/FirmwareUpdater.h"
#include "ui/widgets/BarIndicator.h"
#include "ui/widgets/ClickLabel.h"
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Drives FirmwareUpdater offscreen through UpdaterRig or a real MainWindow, with HandBackRecorder
// counting how often the main window is shown again and how often the updater exits.
class TestFirmwareUpdaterWindow : public QObject {
    Q_OBJECT
private slots:
    void openingState()
    {
        UpdaterRig rig;
        HandBackRecorder main;
        rig.app.prog.LinkFail = true; // program-wide state keeps its value across openings
        auto* w = new FirmwareUpdater(rig.app, rig.prompts, main);
        QPointer<FirmwareUpdater> guard(w);
        QCOMPARE(w->objectName(), QStringLiteral("Form7"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Quarvelin Firmware Updater"));
        // A table of object name and caption; the loop finds each button by name and reports the
        // name if it is missing.
        const struct {
            const char* name;
            const char* caption;
        } buttons[] = {{"READflash_ECU", "READflash_ECU"},
                       {"READecu_EEPROM", "READ E.C.U. MAP"},
                       {"SENDecu_FILE", "BURN File to E.C.U."},
                       {"save", "&Save MAP to File"},
                       {"open", "&Open File MAP"},
                       {"Note", "Insert &Notes to MAP"},
                       {"EXIT", "E&xit"},
                       {"Command1", "16 bytes"},
                       {"Command2", "4 bytes"},
                       {"Command3", "Setup BLK address"},
                       {"Command4", "dec Epage"},
                       {"Command5", "inc Epage"},
                       {"Command6", "Read ECU Ram"},
                       {"Command7", "Block Read CMD"},
                       {"Command8", "MASS Erase"},
                       {"Command10", "incN =254"},
                       {"Command11", "incN"},
                       {"RESET", "RESET"},
                       {"READ_Buffer", "Read_Buffer no#"},
                       {"READ_ECUscreens", "Read Screens"},
                       {"DeCode_ARRAY", "DeCode_ARRAY"},
                       {"Write_ARRAY", "Write_ARRAY"}};
        for (const auto& b : buttons) {
            auto* button = w->findChild<QPushButton*>(QLatin1String(b.name));
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), QLatin1String(b.caption));
        }
        // The Command array is indexed by the number in the name; slot 9 stays null because the
        // table has no Command9 button.
        QCOMPARE(w->Command[11]->objectName(), QStringLiteral("Command11"));
        QVERIFY(!w->Command[9]);
        // Save and burn start disabled, and stay so until a map has been read; the read and decode
        // buttons start enabled.
        QVERIFY(!w->save->isEnabled());
        QVERIFY(!w->SENDecu_FILE->isEnabled());
        QVERIFY(w->READflash_ECU->isEnabled() && w->DeCode_ARRAY->isEnabled());
        QCOMPARE(w->Text_ID->toPlainText(), QStringLiteral("MAP Description\n"));
        QCOMPARE(w->Label_Message->text(), QStringLiteral("Quarvelin E.C.U. Status"));
        QCOMPARE(w->findChild<BarIndicator*>(QStringLiteral("Bar32"))->value(), 0);
        // All four text panes are read-only, so only the model writes into them.
        for (const char* pane : {"LogText", "LogText_Verify", "Text1", "Text_ID"})
            QVERIFY(w->findChild<QPlainTextEdit*>(QLatin1String(pane))->isReadOnly());
        QVERIFY(rig.app.prog.LinkFail);

        w->show();
        // The window must be shown first, since isVisible is false on hidden widgets; each
        // double-click on the status label toggles the notes pane.
        QTest::mouseDClick(w->Label_Message, Qt::LeftButton);
        QVERIFY(!w->Text_ID->isVisible());
        QTest::mouseDClick(w->Label_Message, Qt::LeftButton);
        QVERIFY(w->Text_ID->isVisible());

        // A flash read through the buttons: the panes show the model's text.
        QTest::mouseClick(w->READflash_ECU, Qt::LeftButton);
        // The pane shows the model's text converted by toDisplay, with CRLF turned into the
        // newlines that toPlainText returns.
        QCOMPARE(w->LogText->toPlainText(), toDisplay(w->panes().LogText.text()).replace("\r\n", "\n"));
        QCOMPARE(w->LogText_Verify->blockCount(), 2049);
        // After a flash read Save is enabled, but burning to the unit is still disabled.
        QVERIFY(w->save->isEnabled());
        QVERIFY(!w->SENDecu_FILE->isEnabled());
        QCOMPARE(w->Text1->styleSheet().contains("#0000d0"), true);

        w->close(); // the close box: only shows the main window
        QCOMPARE(main.shown, 1);
        QCOMPARE(main.updaterExits, 0);
        // Runs the pending deleteLater so the guard can show that closing deleted the window.
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

    void closingWaitsForTheExchange()
    {
        UpdaterRig rig;
        HandBackRecorder main;
        auto* w = new FirmwareUpdater(rig.app, rig.prompts, main);
        QPointer<FirmwareUpdater> guard(w);
        w->show();
        bool tried = false;
        // Acts in the middle of the read: the first change seen while the panes are busy tries to
        // close the window, and the flag keeps this to one try.
        QObject::connect(&w->panes().Text1, &ByteTextModel::changed, w, [&] {
            if (tried || !w->panes().busy())
                return;
            tried = true;
            QVERIFY(!w->EXIT->isEnabled());
            QVERIFY(!w->close()); // the close box is refused while the read waits
            w->EXIT->click(); // and Exit is disabled
        });
        w->READflash_ECU->click();
        // The flag proves that the read passed through a busy state, so the refused close was
        // really tested.
        QVERIFY(tried);
        QVERIFY(w->isVisible());
        QCOMPARE(main.shown + main.updaterExits, 0);
        // At least one beep is recorded by the prompts during the exchange.
        QVERIFY(rig.prompts.beeps >= 1);
        // Once the read has ended, Exit works and hands back exactly once.
        w->EXIT->click();
        QCOMPARE(main.updaterExits, 1);
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

    // A map read but not saved is asked about on closing or Exit: Save saves (map and notes),
    // Discard closes, Cancel (or a cancelled save) keeps the window and its texts.
    void unsavedMapIsAskedAbout_data() { unsavedWorkRows(); }
    // Each row from unsavedWorkRows gives the box answer, whether a file is picked, whether Exit
    // or the close box is used, and whether the window should close.
    void unsavedMapIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(bool, chooseFile);
        QFETCH(bool, byExit);
        QFETCH(bool, closes);
        UpdaterRig rig;
        HandBackRecorder main;
        auto* w = new FirmwareUpdater(rig.app, rig.prompts, main);
        QPointer<FirmwareUpdater> guard(w);
        w->show();
        // An EEPROM read leaves an unsaved map; the queued input becomes the map's notes.
        w->READecu_EEPROM->click();
        rig.prompts.inputs = {QStringLiteral("fuel map 2")};
        w->Note->click();
        const QString text = w->LogText->toPlainText();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fuel.KXM"));
        // A save file name is queued only for rows that pick a file.
        if (chooseFile)
            rig.prompts.saveNames = {path};
        rig.prompts.answers = {BoxAnswer(answer)};
        if (byExit)
            w->EXIT->click();
        else
            w->close();
        // Whichever path is taken, exactly one Question box is raised.
        QCOMPARE(rig.prompts.boxes.size(), 1);
        QCOMPARE(rig.prompts.boxes[0].icon, BoxIcon::Question);
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(guard.isNull(), closes);
        QCOMPARE(main.shown, closes ? 1 : 0);
        QCOMPARE(main.updaterExits, closes && byExit ? 1 : 0);
        // QFileInfo reports 0 for a missing file, so 4097 bytes appear only when a save was made.
        QCOMPARE(QFileInfo(path).size(), chooseFile ? 4097 : 0);
        // Notes are written beside the map as the path plus ".notes.txt".
        QCOMPARE(QFile::exists(path + QStringLiteral(".notes.txt")), chooseFile);
        // A window that stays open keeps its log text; the test deletes it itself, since nothing
        // closed it.
        if (!closes) {
            QVERIFY(w->isVisible());
            QCOMPARE(w->LogText->toPlainText(), text);
            delete w;
        }
    }

    // Nothing asks when the map is saved, or when no map was read (a flash read is not saved).
    void savedMapClosesWithoutAsking()
    {
        UpdaterRig rig;
        HandBackRecorder main;
        auto* w = new FirmwareUpdater(rig.app, rig.prompts, main);
        w->show();
        w->READecu_EEPROM->click();
        QTemporaryDir dir;
        rig.prompts.saveNames = {dir.filePath(QStringLiteral("fuel.KXM"))};
        w->save->click();
        // After the save, close returns true without a box.
        QVERIFY(w->close());
        auto* again = new FirmwareUpdater(rig.app, rig.prompts, main);
        again->show();
        again->READflash_ECU->click();
        QVERIFY(again->close());
        QVERIFY(rig.prompts.boxes.isEmpty());
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void exitHandsThePortBack_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("port open") << true;
        QTest::newRow("port closed") << false;
    }
    void exitHandsThePortBack()
    {
        QFETCH(bool, connected);
        AppState state;
        ScriptedPort port;
        RecordingPrompts prompts;
        DeviceMap devices;
        // The main window talks through the scripted port, so every byte it writes can be checked.
        state.MSComm1 = &port;
        MainWindow main(state, prompts, devices);
        main.load();
        QPointer<QWidget> updater;
        // Creates an updater only for the Updater kind; the QPointer also lets the test see it
        // deleted later.
        main.setWindowOpener([&](BorrowingWindow which) -> QWidget* {
            if (which == BorrowingWindow::Updater)
                updater = new FirmwareUpdater(state, prompts, main);
            return updater;
        });
        main.show();
        if (connected)
            main.connectDash();
        // Clears the bytes from connecting, so that only the Flash click's writes are compared.
        port.clearWritten();
        main.Flash->click();
        QVERIFY(updater);
        QVERIFY(!main.isVisible());
        // Opening the updater hides the main window and writes one byte, but only when the dash is
        // connected.
        QCOMPARE(port.written(), connected ? QByteArray("\xFD") : QByteArray());
        port.clearWritten();

        // Exit shows the main window again, writes two bytes if connected, resumes the poll and
        // restarts UpDATE_Timer at 2000 ms.
        updater->findChild<QPushButton*>(QStringLiteral("EXIT"))->click();
        QVERIFY(main.isVisible());
        QCOMPARE(port.written(), connected ? QByteArray("\xFC"
                                                        "d")
                                           : QByteArray());
        QVERIFY(!state.PollPaused);
        QCOMPARE(main.UpDATE_Timer->interval(), 2000);
        QVERIFY(main.UpDATE_Timer->isActive());
        QTest::qWait(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(updater.isNull());
        // Stops the restarted timer so that it cannot fire after the case ends.
        main.UpDATE_Timer->stop();
    }

    void closeBoxLeavesThePollStopped()
    {
        AppState state;
        ScriptedPort port;
        RecordingPrompts prompts;
        DeviceMap devices;
        state.MSComm1 = &port;
        MainWindow main(state, prompts, devices);
        main.load();
        QPointer<QWidget> updater;
        main.setWindowOpener(
            [&](BorrowingWindow) -> QWidget* { return updater = new FirmwareUpdater(state, prompts, main); });
        main.show();
        main.connectDash();
        main.Flash->click();
        // Clears the bytes written by Flash, so that only the close box's writes are checked.
        port.clearWritten();
        // Unlike Exit, the close box only shows the main window: it writes nothing, leaves the
        // poll paused and leaves the timer stopped.
        updater->close();
        QVERIFY(main.isVisible());
        QVERIFY(port.written().isEmpty());
        QVERIFY(state.PollPaused);
        QVERIFY(!main.UpDATE_Timer->isActive());
    }
};

QTEST_MAIN(TestFirmwareUpdaterWindow)
#include "TestFirmwareUpdaterWindow.moc"
