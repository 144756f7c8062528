// The keyboard path through the windows: every menu and item has a letter that works, the
// buttons whose captions say little have a tooltip.
#include "core/port/DeviceMap.h"
#include "core/port/ScriptedPort.h"
#include "support/RecordingPrompts.h"
#include "support/ViewerRig.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/ClickLabel.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {
// The letter after the one '&' of a caption (a "&&" is a plain ampersand), or 0.
QChar letterOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Every menu of the bar and every item under it has a letter; the letters of one menu differ
// (the numbered channel items of a fill menu share their digits by design: the key steps
// through them). Failures are listed as "menu/item".
QStringList missingLetters(QMenuBar* bar)
{
    QStringList bad;
    std::function<void(const QString&, const QList<QAction*>&, bool)> walk =
        [&](const QString& where, const QList<QAction*>& actions, bool numbered) {
            QHash<QChar, QString> seen;
            for (QAction* a : actions) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                const QString path = where + QLatin1Char('/') + a->text();
                const QChar letter = letterOf(a->text());
                if (letter.isNull())
                    bad << path + QStringLiteral(" (no letter)");
                else if (seen.contains(letter) && !numbered)
                    bad << path + QStringLiteral(" (letter %1 as %2)").arg(letter, seen[letter]);
                seen.insert(letter, a->text());
                if (a->menu())
                    walk(path, a->menu()->actions(), a->menu()->objectName() == QLatin1String("VariableFill"));
            }
        };
    walk(bar->window()->objectName(), bar->actions(), false);
    return bad;
}

QMenu* openPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
} // namespace

class TestKeyboardPath : public QObject, ViewerRig {
    Q_OBJECT
private slots:
    void cleanup()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        delete viewer.data();
    }

    void mainWindowMenusHaveLetters()
    {
        AppState state;
        ScriptedPort port;
        state.MSComm1 = &port;
        RecordingPrompts prompts;
        DeviceMap devices;
        MainWindow w(state, prompts, devices);
        const QStringList bad = missingLetters(w.menuBar());
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(", "))));
        // The buttons that say little by their captions say more on hover.
        for (const char* name : {"pause", "PauseOFF", "Flash"})
            QVERIFY2(!w.findChild<QPushButton*>(QLatin1String(name))->toolTip().isEmpty(), name);
        QVERIFY(!w.findChild<ClickLabel*>(QStringLiteral("Programmer"))->toolTip().isEmpty());
    }

    void viewerMenusHaveLetters()
    {
        open();
        const QStringList bad = missingLetters(viewer->menuBar());
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1String(", "))));
    }

    // Alt+V opens the View menu; O then turns Own Scales on, W opens Compare With.
    void altLetterThenItemLetter()
    {
        open();
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        auto* ownScales = find<QAction>(QStringLiteral("OwnScales"));
        QVERIFY(!ownScales->isChecked());
        QTest::keyClick(viewer, Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(openPopup());
        QCOMPARE(openPopup()->objectName(), QStringLiteral("View"));
        QTest::keyClick(openPopup(), Qt::Key_O);
        QTRY_VERIFY(ownScales->isChecked());
        QVERIFY(!openPopup());

        const qsizetype dialogs = prompts.dialogFolders.size();
        QTest::keyClick(viewer, Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(openPopup());
        QTest::keyClick(openPopup(), Qt::Key_W);
        QTRY_COMPARE(prompts.dialogFolders.size(), dialogs + 1); // Compare With's dialog
    }
};

QTEST_MAIN(TestKeyboardPath)
#include "TestKeyboardPath.moc"
