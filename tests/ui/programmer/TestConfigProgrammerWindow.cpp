// The programmer window offscreen, on a scripted port answered by the simulated dash.
#include "core/base/AppSettings.h"
#include "core/config/ConfigImage.h"
#include "sim/ConfigMemory.h"
#include "sim/SimDash.h"
#include "support/BackupListPicker.h"
#include "support/HandBackRecorder.h"
#include "support/ProgRig.h"
#include "support/RecordingPrompts.h"
#include "support/RecordingReviewer.h"
#include "support/UnsavedWorkRows.h"
#include "ui/programmer/ConfigProgrammer.h"
#include "ui/programmer/ImageTable.h"
#include "ui/widgets/BarIndicator.h"
#include "ui/widgets/BurnReviewDialog.h"
#include "ui/widgets/ClickLabel.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The port and program state come from ProgRig; here every write to the port is answered by a
// simulated dash, and the window is built on them.
struct Rig : ProgRig {
    SimDash dash;
    RecordingPrompts prompts;
    HandBackRecorder main;
    QPointer<ConfigProgrammer> window;

    Rig()
    {
        // Each write is fed to the dash and its answer returned as the port's input.
        port.setResponder([this](const QByteArray& b) { return dash.feed(b); });
        window = new ConfigProgrammer(app, prompts, main);
        window->show();
    }
    // The QPointer is null once the window has deleted itself on closing, and deleting null does
    // nothing.
    ~Rig() { delete window.data(); }
    // Returns null when no child has that name; the tests check for that.
    template <class T> T* find(const char* name) const { return window->findChild<T*>(QLatin1String(name)); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }

    // Types into the table's cell as a user does: the editor opened, the keys, Return.
    void type(int row, int column, const QString& keys)
    {
        auto* table = find<QTableWidget>("imageValues");
        // Opens the cell's editor as a double-click would.
        table->editItem(table->item(row, column));
        // The first line edit under the table is the open editor.
        auto* editor = table->findChild<QLineEdit*>();
        QVERIFY(editor);
        // Selecting the old text lets the typed keys replace it.
        editor->selectAll();
        QTest::keyClicks(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor's text is committed through a queued event, so it must be handled before the
        // cell is checked.
        QCoreApplication::processEvents(); // the delegate commits the editor's text queued
        // Destroys the closed editor now; otherwise the next type() could find the old editor with
        // findChild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int imageValue(int section, int offset) const
    {
        // Sections are counted from 1 and offsets from 0, as in the image text.
        return ConfigImage::parseImage(window->panes().LogText.text()).blocks[size_t(section - 1)][size_t(offset)];
    }
};

} // namespace

class TestConfigProgrammerWindow : public QObject {
    Q_OBJECT
private slots:
    // The window as first shown, before anything is read.
    void openingState()
    {
        Rig rig;
        QCOMPARE(rig.window->objectName(), QStringLiteral("Form2"));
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Quarvelin Dash Config v1.2"));
        for (const char* name : {"READecu_EEPROM", "SENDecu_FILE", "Note", "open", "save", "RestoreBackup", "EXIT"})
            QVERIFY2(rig.button(name), name);
        // Restore Backup is enabled before a read, unlike Save and Burn.
        QVERIFY(rig.button("RestoreBackup")->isEnabled());
        QCOMPARE(rig.button("READecu_EEPROM")->text(), QStringLiteral("READ Dash ConFig"));
        QCOMPARE(rig.button("SENDecu_FILE")->text(), QStringLiteral("BURN File to Dash"));
        QCOMPARE(rig.button("save")->text(), QStringLiteral("&Save ConFig to File"));
        // Save and Burn need an image, so they are disabled until a read or an open.
        QVERIFY(!rig.button("save")->isEnabled());
        QVERIFY(!rig.button("SENDecu_FILE")->isEnabled());
        QVERIFY(rig.button("READecu_EEPROM")->isEnabled());
        QCOMPARE(rig.find<QPlainTextEdit>("Text_ID")->toPlainText(), QStringLiteral("Config Description\n"));
        QCOMPARE(rig.find<ClickLabel>("Label_Message")->text(), QStringLiteral("Quarvelin Dash Status"));
        QCOMPARE(rig.find<BarIndicator>("Bar32")->value(), 0);
        for (const char* name : {"LogText", "Text1", "LogText_Verify", "Text_ID"})
            QVERIFY2(rig.find<QPlainTextEdit>(name)->isReadOnly(), name);
        QVERIFY(rig.find<QPlainTextEdit>("Text_ID")->isVisible());
        // The window starts on the summary; the image text is among the detail panes.
        QVERIFY(!rig.find<QPlainTextEdit>("LogText")->isVisible());
        // The window must fit a 1280 by 800 screen.
        QVERIFY(rig.window->width() <= 1280 && rig.window->height() <= 800);
    }

    // The review as the user sees it: the count, the table, checksum warnings, and in red an
    // image from another dash. Cancel is the default button.
    void reviewDialog()
    {
        // Each change is section, offset, old value and new value.
        BurnReview review;
        review.source = QStringLiteral("/cars/7/race.KXC");
        review.backup = QStringLiteral("/b/2026-12-13_14-05-33_QD4-2026-000731.KXC");
        review.dashId = "QD4-2026-000731";
        // A file identity that differs from the dash's identity brings up the red warning.
        review.fileDashId = "QD4-2026-000099";
        review.changes = {{3, 17, 12, 187}, {8, 255, 0, 1}};
        review.warnings = {"section 3 was edited or damaged: stated 019, data 037"};
        BurnReviewDialog dialog(review);
        dialog.show();
        QCOMPARE(dialog.objectName(), QStringLiteral("BurnReview"));
        QCOMPARE(dialog.reviewSummary->text(), QStringLiteral("2 bytes change."));
        QVERIFY(dialog.reviewIdWarning->isVisible());
        QVERIFY(dialog.reviewIdWarning->text().contains(QStringLiteral("QD4-2026-000099")));
        QVERIFY(dialog.reviewIdWarning->styleSheet().contains(QStringLiteral("#d00000")));
        QCOMPARE(dialog.reviewWarnings->text(),
                 QStringLiteral("section 3 was edited or damaged: stated 019, data 037"));
        QCOMPARE(dialog.reviewChanges->rowCount(), 2);
        // Column 1 shows offset 255 counted from 1 with its hex offset, "256 (0xFF)".
        QCOMPARE(dialog.reviewChanges->item(1, 1)->text(), QStringLiteral("256 (0xFF)"));
        // Column 3 holds the new value.
        QCOMPARE(dialog.reviewChanges->item(0, 3)->text(), QStringLiteral("187"));
        // Cancel is the default, so Return on its own does not burn.
        QVERIFY(dialog.reviewCancel->isDefault());
        QCOMPARE(dialog.reviewBurn->text(), QStringLiteral("&Burn"));

        review.changes.clear();
        review.warnings.clear();
        review.fileDashId.clear();
        // No changes, no warnings and no file identity: the warning and the table are hidden.
        BurnReviewDialog same(review);
        same.show();
        QVERIFY(!same.reviewIdWarning->isVisible());
        QVERIFY(!same.reviewChanges->isVisible());
        QVERIFY(same.reviewSummary->text().startsWith(QStringLiteral("Nothing differs")));
        // With nothing to change, the Burn button is relabelled so the user sees the burn is not
        // needed.
        QCOMPARE(same.reviewBurn->text(), QStringLiteral("Burn &anyway"));
    }

    // The keys a hurried user presses in the review (Return, Space, Escape) never burn: the focus
    // starts on Cancel; Burn takes them only once tabbed to.
    void reviewKeysCancel_data()
    {
        // Six rows: Return, Space and Escape, each with and without changes.
        QTest::addColumn<bool>("changes");
        QTest::addColumn<int>("key");
        for (bool changes : {true, false}) {
            const char* what = changes ? "bytes change" : "nothing differs";
            QTest::addRow("%s, Return", what) << changes << int(Qt::Key_Return);
            QTest::addRow("%s, Space", what) << changes << int(Qt::Key_Space);
            QTest::addRow("%s, Escape", what) << changes << int(Qt::Key_Escape);
        }
    }
    void reviewKeysCancel()
    {
        QFETCH(bool, changes);
        QFETCH(int, key);
        BurnReview review;
        review.source = QStringLiteral("/cars/7/race.KXC");
        review.dashId = "QD4-2026-000731";
        if (changes)
            review.changes = {{3, 17, 12, 187}};
        BurnReviewDialog dialog(review);
        // open() does not block, so the test goes on while the dialog is shown.
        dialog.open();
        // The dialog must be active for its focus widget to be set.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.focusWidget(), dialog.reviewCancel);
        QTest::keyClick(dialog.focusWidget(), Qt::Key(key));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // Escape closes the dialog from any button, so the Burn half is only for Return and Space.
        if (key == Qt::Key_Escape)
            return;
        dialog.open();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.reviewBurn->setFocus(); // tabbed to
        // With Burn focused, the same key accepts.
        QTest::keyClick(dialog.reviewBurn, Qt::Key(key));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void readShowsSummaryAndDetails()
    {
        Rig rig;
        // The read runs to its end inside the click.
        QTest::mouseClick(rig.button("READecu_EEPROM"), Qt::LeftButton);
        QCOMPARE(rig.find<ClickLabel>("Label_Message")->text(), QStringLiteral("<- Read Dash Config O.K. ->"));
        // The bar reaches 32 when the read is done.
        QCOMPARE(rig.find<BarIndicator>("Bar32")->value(), 32);
        QVERIFY(rig.button("save")->isEnabled());
        QVERIFY(rig.button("SENDecu_FILE")->isEnabled());
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Quarvelin Configs"));
        QByteArray image = rig.window->panes().LogText.text();
        // The pane shows the image text with CR LF turned into LF; replace also changes `image`
        // itself.
        QCOMPARE(rig.find<QPlainTextEdit>("LogText")->toPlainText(), toDisplay(image.replace("\r\n", "\n")));
        QVERIFY(rig.find<QPlainTextEdit>("Text_ID")->toPlainText().startsWith("Quarvelin VE-Zodi Config Ver 1.0 \n"));

        // A double-click on the status line swaps the summary for the detail panes and back.
        auto* label = rig.find<ClickLabel>("Label_Message");
        // Each double-click on the status line swaps the panes.
        QTest::mouseDClick(label, Qt::LeftButton);
        QVERIFY(!rig.find<QPlainTextEdit>("Text_ID")->isVisible());
        QVERIFY(rig.find<QPlainTextEdit>("LogText")->isVisible());
        QVERIFY(rig.find<QPlainTextEdit>("Text1")->isVisible());
        QVERIFY(rig.find<QPlainTextEdit>("LogText_Verify")->isVisible());
        QTest::mouseDClick(label, Qt::LeftButton);
        QVERIFY(rig.find<QPlainTextEdit>("Text_ID")->isVisible());
        QVERIFY(!rig.find<QPlainTextEdit>("LogText")->isVisible());
    }

    // Neither the close box nor Exit nor another command acts while a read waits on the dash.
    void staysWhileBusy()
    {
        Rig rig;
        bool closed = true, buttonsIdle = true;
        // With delay 0 this runs in the event loop that the read turns while it waits on the dash:
        // it tries the close box and Exit and records whether Exit or Open was enabled.
        QTimer::singleShot(0, [&] {
            closed = rig.window->close();
            QTest::mouseClick(rig.button("EXIT"), Qt::LeftButton);
            buttonsIdle = rig.button("EXIT")->isEnabled() || rig.button("open")->isEnabled();
        });
        QTest::mouseClick(rig.button("READecu_EEPROM"), Qt::LeftButton);
        // The close was refused during the read.
        QVERIFY(!closed);
        QVERIFY(!buttonsIdle);
        QVERIFY(rig.window);
        QCOMPARE(rig.main.shown, 0);
        QCOMPARE(rig.main.programmerExits, 0);
        // Exit is enabled again once the read has finished.
        QVERIFY(rig.button("EXIT")->isEnabled());
        QCOMPARE(rig.window->panes().message(), QByteArray("<- Read Dash Config O.K. ->"));
    }

    // An image read (or noted) but not saved is asked about on closing or Exit: Save saves,
    // Discard closes, Cancel (or a cancelled save) keeps the window and its image.
    void unsavedImageIsAskedAbout_data() { unsavedWorkRows(); }
    // The rows come from unsavedWorkRows.
    void unsavedImageIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(bool, chooseFile);
        QFETCH(bool, byExit);
        QFETCH(bool, closes);
        Rig rig;
        QTest::mouseClick(rig.button("READecu_EEPROM"), Qt::LeftButton);
        const QByteArray image = rig.window->panes().LogText.text();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("car7.KXC"));
        // With no name queued the save dialog gives no file, as when the user cancels it.
        if (chooseFile)
            rig.prompts.saveNames = {path};
        rig.prompts.answers = {BoxAnswer(answer)};
        if (byExit)
            QTest::mouseClick(rig.button("EXIT"), Qt::LeftButton);
        else
            rig.window->close();
        // Exactly one question is asked.
        QCOMPARE(rig.prompts.boxes.size(), 1);
        QCOMPARE(rig.prompts.boxes[0].icon, BoxIcon::Question);
        QTest::qWait(1);
        // A closing window deletes itself later, so posted deletes are run before the QPointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rig.window.isNull(), closes);
        QCOMPARE(rig.main.shown, closes ? 1 : 0);
        // A file exists only when one was chosen for the save.
        QCOMPARE(QFile::exists(path), chooseFile);
        if (chooseFile)
            QCOMPARE(ConfigImage::readFile(path).text, image + "\r\n");
        if (!closes)
            QCOMPARE(rig.window->panes().LogText.text(), image);
    }

    // Nothing asks when the image is saved or was opened untouched; a note on it asks again.
    void savedImageClosesWithoutAsking()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("car7.KXC"));
        {
            // With no remembered folder, the save dialog starts in the default configs folder
            // under the home folder's Documents.
            openAppSettings()->remove(QStringLiteral("Folders"));
            Rig rig;
            QTest::mouseClick(rig.button("READecu_EEPROM"), Qt::LeftButton);
            rig.prompts.saveNames = {path};
            QTest::mouseClick(rig.button("save"), Qt::LeftButton);
            QCOMPARE(rig.prompts.dialogFolders.last(),
                     QDir::homePath() + QStringLiteral("/Documents/Quarvelin Configs"));
            // After a save the window closes without asking.
            QVERIFY(rig.window->close());
            QVERIFY(rig.prompts.boxes.isEmpty());
        }
        // A new window, which must remember the folder of the last save.
        Rig rig;
        // The next dialog starts where the last one saved.
        rig.prompts.openNames = {path};
        QTest::mouseClick(rig.button("open"), Qt::LeftButton);
        QCOMPARE(rig.prompts.dialogFolders.last(), dir.path());
        // A note added to the opened image makes it unsaved again; the answer Cancel keeps the
        // window open.
        rig.prompts.inputs = {QStringLiteral("new gear ratios")};
        QTest::mouseClick(rig.button("Note"), Qt::LeftButton);
        rig.prompts.answers = {BoxAnswer::Cancel};
        QVERIFY(!rig.window->close());
        QCOMPARE(rig.prompts.boxes.size(), 1);
    }

    void exitHandsThePortBack()
    {
        Rig rig;
        QTest::mouseClick(rig.button("EXIT"), Qt::LeftButton);
        // Exit shows the main window and hands the port back, counted once each.
        QCOMPARE(rig.main.shown, 1);
        QCOMPARE(rig.main.programmerExits, 1);
        // The window is deleted later, so the test waits for the pointer to turn null.
        QTRY_VERIFY(!rig.window);
    }

    void closeBoxOnlyShowsMain()
    {
        Rig rig;
        QVERIFY(rig.window->close());
        QCOMPARE(rig.main.shown, 1);
        QCOMPARE(rig.main.programmerExits, 0);
        // The close box only shows the main window; the port is not handed back.
        QCOMPARE(rig.main.calls, QStringList{QStringLiteral("show")});
        QTRY_VERIFY(!rig.window);
    }

    // A value typed in the table goes into the image text and is highlighted against the read;
    // a value out of range is refused at the cell; Undo puts one back; the review lists what
    // is left and says in plain words that the section was changed by hand.
    void tableEditReachesTheReview()
    {
        Rig rig;
        QTemporaryDir backups;
        RecordingReviewer reviewer;
        // With no answers queued the reviewer says yes, so the burn runs without a dialog and its
        // review is kept.
        rig.window->logic().burnOptions().reviewer = &reviewer;
        rig.window->logic().burnOptions().backups = backups.path();
        auto* table = rig.find<QTableWidget>("imageValues");
        auto* note = rig.find<QLabel>("editNote");
        auto* undo = rig.button("UndoEdit");
        QVERIFY(table && note && undo);
        // The table is disabled until a read.
        QVERIFY(!table->isEnabled()); // nothing read yet
        rig.button("READecu_EEPROM")->click();
        QVERIFY(table->isEnabled());
        // Row headers count offsets from 1 with the hex offset: row 1 is "2 (0x01)", row 255 "256
        // (0xFF)".
        QCOMPARE(table->verticalHeaderItem(1)->text(), QStringLiteral("2 (0x01)"));
        QCOMPARE(table->verticalHeaderItem(255)->text(), QStringLiteral("256 (0xFF)"));
        const auto& memory = *rig.dash.handler<ConfigMemory>();
        // Column 2 is section 3 and row 1 is offset 1.
        const int old = memory.at(3, 1);
        QCOMPARE(table->item(1, 2)->text(), QString::number(old));
        QVERIFY(!undo->isEnabled());

        // Always differs from the read value: 217, or 218 when the value already is 217.
        const int typed = old == 217 ? 218 : 217;
        rig.type(1, 2, QString::number(typed));
        QCOMPARE(rig.imageValue(3, 1), typed);
        QCOMPARE(table->item(1, 2)->text(), QString::number(typed));
        // The edited cell is highlighted and its neighbour is not.
        QVERIFY(table->item(1, 2)->background().style() != Qt::NoBrush);
        QVERIFY(table->item(1, 3)->background().style() == Qt::NoBrush);
        QCOMPARE(note->text(), QStringLiteral("1 value changed since the read (highlighted)."));
        QVERIFY(rig.window->logic().hasUnsavedImage());

        const QByteArray before = rig.window->panes().LogText.text();
        const int beeps = rig.prompts.beeps;
        // 300 is beyond a byte, so the cell refuses it.
        rig.type(5, 0, QStringLiteral("300"));
        QCOMPARE(rig.prompts.beeps, beeps + 1);
        // The note counts the section and the value from 1: row 5 of column 0 is section 1, value
        // 6.
        QVERIFY2(note->text().contains(QStringLiteral("Section 1, value 6: \"300\" is not a value")),
                 qPrintable(note->text()));
        // The cell goes back to the value the dash holds, and the image text is unchanged.
        QCOMPARE(table->item(5, 0)->text(), QString::number(memory.at(1, 5)));
        QCOMPARE(rig.window->panes().LogText.text(), before);

        // Adding 1 modulo 256 always gives a different byte: 255 becomes 0.
        rig.type(255, 7, QString::number((memory.at(8, 255) + 1) % 256));
        QCOMPARE(note->text(), QStringLiteral("2 values changed since the read (highlighted)."));
        // Undo takes back only the last edit; the image text is again as it was with the first
        // edit alone.
        undo->click();
        QCOMPARE(rig.imageValue(8, 255), int(memory.at(8, 255)));
        QVERIFY(table->item(255, 7)->background().style() == Qt::NoBrush);
        QCOMPARE(rig.window->panes().LogText.text(), before);

        rig.button("SENDecu_FILE")->click();
        QCOMPARE(reviewer.reviews.size(), 1);
        const BurnReview& review = reviewer.reviews[0];
        // Only the edit that remains is listed.
        QCOMPARE(review.changes, (QList<ByteChange>{{3, 1, old, typed}}));
        QCOMPARE(review.warnings.size(), 1);
        QVERIFY2(review.warnings[0].startsWith("section 3 was changed by hand after it was read: "),
                 review.warnings[0].constData());
        // The review's plain text has a row for section 3 at position 2 with its hex offset.
        QVERIFY(review.text().contains("      3       2  (0x01)"));
        // The burn put the typed value into the dash.
        QCOMPARE(int(memory.at(3, 1)), typed);
        // Burned and verified: the dash holds the image, nothing is highlighted any more.
        QVERIFY(table->item(1, 2)->background().style() == Qt::NoBrush);
        QVERIFY(!undo->isEnabled());
    }

    // Restore Backup's list: this dash's backups with the newest in a known state chosen, other
    // dashes' apart; picking another dash's asks again, No by default.
    void restoreListKeepsOtherDashesApart()
    {
        Rig rig;
        QTemporaryDir backups;
        RecordingReviewer reviewer;
        rig.window->logic().burnOptions().reviewer = &reviewer;
        rig.window->logic().burnOptions().backups = backups.path();
        (*rig.dash.handler<ConfigMemory>()).setDashId("QD4-A");
        // The first burn, with nothing changed, is reviewed while the dash's identity is QD4-A, so
        // its backup belongs to QD4-A.
        rig.button("READecu_EEPROM")->click();
        rig.button("SENDecu_FILE")->click();
        (*rig.dash.handler<ConfigMemory>()).setDashId("QD4-B");
        (*rig.dash.handler<ConfigMemory>()).set(3, 3, 3);
        // The second burn's clock is moved ahead 60 s, so its backup comes after the first; the
        // dash now has the identity QD4-B and one value changed.
        rig.window->logic().now = [] { return QDateTime::currentDateTime().addSecs(60); };
        rig.button("SENDecu_FILE")->click();
        QCOMPARE(reviewer.reviews.size(), 2);
        const QString a = QFileInfo(reviewer.reviews[0].backup).fileName();
        const QString b = QFileInfo(reviewer.reviews[1].backup).fileName();
        // The bytes written so far, so that only what Restore Backup sends is compared.
        const QByteArray before = rig.port.written();

        BackupListPicker picker;
        // The picker chooses QD4-A's backup, and the question that follows is answered No.
        picker.pick = a;
        picker.arm();
        rig.prompts.answers = {BoxAnswer::No};
        rig.button("RestoreBackup")->click();
        // Only the QD4-B backup counts as this dash's, and it is chosen; QD4-A's is listed apart.
        QCOMPARE(picker.own, QStringList{b});
        QCOMPARE(picker.other, QStringList{a});
        QCOMPARE(picker.preselected, b);
        QVERIFY(rig.prompts.boxes.last().text.contains(QStringLiteral("Dash ID QD4-A")));
        // After No, the status names both identities.
        QVERIFY(rig.window->panes().message().contains("is a backup of Dash ID QD4-A, the connected dash is QD4-B"));
        // Only the identity and the reads for the list went out.
        QCOMPARE(rig.port.written().mid(before.size()), QByteArray("\xFE\xFE\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8"));
        // Cancelling the list sends nothing more either.
        BackupListPicker cancel;
        // A second picker, armed without a pick.
        cancel.arm();
        rig.button("RestoreBackup")->click();
        // The list was shown before it was cancelled.
        QVERIFY(cancel.shown);
        QCOMPARE(rig.window->panes().message(), QByteArray("<- Restore cancelled: nothing was sent ->"));
    }
};

QTEST_MAIN(TestConfigProgrammerWindow)
#include "TestConfigProgrammerWindow.moc"
