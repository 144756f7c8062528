// The real main window over the real serial port against the simulated dash: keys drive the
// dash, and the display lines and the page and row indicators follow it.
#include "app/Editor.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "sim/LiveScreens.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/ShapeWidget.h"
#include "ui/widgets/SoundPlayer.h"
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {
struct SilentSound : SoundPlayer {
    bool playToEnd(const QString&) override { return false; }
};

struct Demo {
    RecordingPrompts prompts;
    SilentSound sound;
    Editor editor{Editor::Options{.demo = true}, &prompts, &sound};
    MainWindow& w() { return *editor.main; }
    QString line(int i) { return w().face->LCD[size_t(i)]->text(); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&w(), k, mods); }
    bool litRows(int only)
    {
        for (int i = 1; i <= 16; ++i)
            if (w().face->RowDIS[size_t(i)]->filled() != (i == only))
                return false;
        return true;
    }
};
} // namespace

class TestLiveDash : public QObject {
    Q_OBJECT
private slots:
    void keysDriveTheMirror()
    {
        Demo d;
        QVERIFY(d.editor.simulator && d.editor.simulator->running());
        d.editor.start();
        QVERIFY(d.editor.state.Connected);
        // The timer polls on its own; wait for it to have drawn the dash once.
        QTRY_VERIFY_WITH_TIMEOUT(d.line(1).startsWith(QStringLiteral("QUARVELIN")), 3000);
        // Keys from here on: the tests wait for each reply, so the timer stays out of the way.
        d.w().UpDATE_Timer->stop();

        d.key(Qt::Key_1);
        QVERIFY2(d.line(1).startsWith(QStringLiteral("RPM")), qPrintable(d.line(1)));
        QVERIFY(d.line(2).startsWith(QStringLiteral("WATER")));
        QCOMPARE(backgroundOf(d.w().face->LCD[1]), QColor(Qt::blue));
        QVERIFY(d.w().face->Frame2->isHidden());

        d.key(Qt::Key_P); // programming mode: page code 16, row 0
        QVERIFY2(d.line(1).startsWith(QStringLiteral("P16")), qPrintable(d.line(1)));
        QCOMPARE(backgroundOf(d.w().face->LCD[1]), QColor(Qt::red));
        QVERIFY(d.w().face->PageDIS[1]->filled());
        QVERIFY(!d.w().face->PageDIS[0]->filled());
        QVERIFY(!d.w().face->Frame2->isHidden());
        QVERIFY(d.litRows(1));
        QVERIFY(d.w().face->Dis_LED[1]->filled());

        for (int i = 0; i < 5; ++i)
            d.key(Qt::Key_Down);
        QVERIFY(d.litRows(6));
        QVERIFY(d.w().face->Dis_DATA[2]->filled());
        QCOMPARE(d.w().face->DisPage_Label->text(), QStringLiteral("DaTa 1"));
        QVERIFY(d.line(2).startsWith(QStringLiteral("06 Scr1 Field 2")));

        d.key(Qt::Key_Up);
        QVERIFY(d.litRows(5));
        QVERIFY(d.w().face->Dis_DATA[1]->filled());

        d.key(Qt::Key_PageDown); // next page: code 17, the row stays
        QVERIFY(d.w().face->PageDIS[2]->filled());
        QVERIFY(!d.w().face->PageDIS[1]->filled());
        QVERIFY(d.w().face->Dis_DATA[1]->filled());
        QCOMPARE(d.w().face->DisPage_Label->text(), QStringLiteral("DaTa 3"));

        d.key(Qt::Key_Period); // next page: code 18, no overlay
        QVERIFY(d.w().face->PageDIS[3]->filled());
        QVERIFY(d.w().face->Frame2->isHidden());

        // Shift with the equals key is the fast increment, not Insert's "+".
        int before = 0, after = 0;
        d.editor.simulator->withDash([&](SimDash& dash) {
            auto* live = dash.handler<LiveScreens>();
            before = live->value(live->pageIndex(), live->row());
        });
        d.key(Qt::Key_Plus, Qt::ShiftModifier);
        d.editor.simulator->withDash([&](SimDash& dash) {
            auto* live = dash.handler<LiveScreens>();
            after = live->value(live->pageIndex(), live->row());
        });
        QCOMPARE(after, before + 10);

        d.key(Qt::Key_M); // back to the data screens
        QCOMPARE(backgroundOf(d.w().face->LCD[1]), QColor(Qt::blue));
        QVERIFY(d.litRows(-1));
        QVERIFY(d.editor.simulator->received().endsWith("1pBBBBBA>>=p"));
        QVERIFY(d.prompts.boxes.isEmpty());

        // With the timer running again the mirror keeps moving by itself.
        d.key(Qt::Key_1);
        d.w().UpDATE_Timer->start();
        const QString first = d.line(1);
        QTRY_VERIFY_WITH_TIMEOUT(d.line(1) != first, 3000);
        d.w().disconnectDash();
    }

    void silentDashEndsTheConnection()
    {
        Demo d;
        d.editor.start();
        QVERIFY(d.editor.state.Connected);
        d.editor.simulator->withDash([](SimDash& dash) { dash.faults.silent = true; });
        QTRY_VERIFY_WITH_TIMEOUT(!d.editor.state.Connected, 6000);
        QCOMPARE(d.prompts.boxes.size(), 1);
        QCOMPARE(d.prompts.boxes[0].text, QStringLiteral("ECU_Read Data ERROR !!!! "));
        QVERIFY(!d.w().UpDATE_Timer->isActive());
        QVERIFY(!d.editor.port->portOpen());
    }
};

QTEST_MAIN(TestLiveDash)
#include "TestLiveDash.moc"
