// Faults on the line, end to end: the real windows and the real serial port against the
// simulated dash on a pseudo-terminal. Whatever the dash does (falls silent, loses its cable,
// sends a stray byte or a short reply), the window keeps answering, the user is told, no saved
// file is touched, and connecting again works.
#include "app/Editor.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "sim/DashSimulator.h"
#include "sim/SimulatedCom1.h"
#include "support/RecordingPrompts.h"
#include "ui/shell/DashFace.h"
#include "ui/shell/HelpPanel.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/SoundPlayer.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
struct SilentSound : SoundPlayer {
    bool playToEnd(const QString&) override { return false; }
};

enum class Phase { Poll, ConfigRead, Burn, FlashRead };
enum class Fault { Silent, PulledCable, StrayByte, ShortReply };

QWidget* window(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

template <class T> T* child(QWidget* w, const char* name)
{
    return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
}

struct Rig {
    RecordingPrompts prompts;
    SilentSound sound;
    QTemporaryDir dir;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<DashSimulator> spare; // the dash plugged in again after a pulled cable
    QTimer heartbeat;
    int ticks = 0;

    Rig()
    {
        editor = std::make_unique<Editor>(Editor::Options{.demo = true}, &prompts, &sound);
        editor->start();
        QObject::connect(&heartbeat, &QTimer::timeout, [this] { ++ticks; });
        heartbeat.start(20);
    }
    MainWindow& main() { return *editor->main; }
    // after: answers let through first (the identity read of a workflow is allowed to fail).
    void inject(Fault f, int after = 0)
    {
        switch (f) {
        case Fault::Silent:
            editor->simulator->withDash([after](SimDash& d) { d.faults.silent = true, d.faults.after = after; });
            break;
        case Fault::StrayByte:
            editor->simulator->withDash([after](SimDash& d) { d.faults.strayBytes = 1, d.faults.after = after; });
            break;
        case Fault::ShortReply:
            editor->simulator->withDash([after](SimDash& d) { d.faults.shortBy = 1, d.faults.after = after; });
            break;
        case Fault::PulledCable:
            editor->simulator->withDash([after](SimDash& d) { d.faults.hangUp = true, d.faults.after = after; });
            break;
        }
    }
    // The dash is back: faults cleared, or a new one on the line after a pulled cable.
    void plugBackIn(Fault f)
    {
        if (f == Fault::PulledCable) {
            spare = std::make_unique<DashSimulator>();
            QVERIFY(SimulatedCom1::start(*spare, *editor->devices));
        } else {
            editor->simulator->withDash([](SimDash& d) { d.faults = SimFaults{}; });
        }
    }
};
} // namespace

class TestFaults : public QObject {
    Q_OBJECT
private slots:
    void faults_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("fault");
        const std::pair<const char*, Phase> phases[] = {{"poll", Phase::Poll},
                                                        {"config read", Phase::ConfigRead},
                                                        {"burn", Phase::Burn},
                                                        {"flash read", Phase::FlashRead}};
        const std::pair<const char*, Fault> faults[] = {{"silent", Fault::Silent},
                                                        {"cable pulled", Fault::PulledCable},
                                                        {"stray byte", Fault::StrayByte},
                                                        {"short reply", Fault::ShortReply}};
        for (const auto& [pn, p] : phases)
            for (const auto& [fn, f] : faults)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(pn), QLatin1String(fn))))
                    << int(p) << int(f);
    }

    void faults()
    {
        QFETCH(int, phase);
        QFETCH(int, fault);
        const Phase ph = Phase(phase);
        const Fault f = Fault(fault);
        Rig rig;
        QVERIFY(rig.editor->state.Connected);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.main().face->LCD[1]->text().startsWith(QStringLiteral("<---")), 3000);

        if (ph == Phase::Poll) {
            const int before = rig.ticks;
            rig.inject(f);
            QTRY_VERIFY_WITH_TIMEOUT(!rig.editor->state.Connected, 10000);
            if (f != Fault::PulledCable) // the cable's end is seen at once; the others wait out the ceiling
                QVERIFY2(rig.ticks - before > 20, "the window kept handling events");
            if (f == Fault::PulledCable) {
                // The link comes back by itself when the cable does: the window says so, and no
                // box is left standing over a display that works again.
                QVERIFY(rig.prompts.boxes.isEmpty());
                QVERIFY(rig.main().statusBar()->currentMessage().startsWith(QStringLiteral("Not connected: waiting")));
                QVERIFY(rig.main().Frame1->HELP_Label3->text().contains(QStringLiteral("to come back")));
            } else {
                QCOMPARE(rig.prompts.boxes.size(), 1);
                QCOMPARE(rig.prompts.boxes[0].icon, BoxIcon::Stop);
            }
            QVERIFY(!rig.editor->port->portOpen());
            QVERIFY(!rig.main().UpDATE_Timer->isActive());
        } else {
            // A file saved before the fault stays whole.
            const QString saved = rig.dir.filePath(QStringLiteral("before.KXC"));
            QWidget* w = nullptr;
            const char* statusName = "Label_Message";
            if (ph == Phase::FlashRead) {
                rig.main().Flash->click();
                w = window("Form7");
                QVERIFY(w);
            } else {
                rig.main().pause->click();
                w = window("Form2");
                QVERIFY(w);
                if (ph == Phase::Burn) {
                    child<QPushButton>(w, "READecu_EEPROM")->click();
                    QVERIFY2(child<QLabel>(w, statusName)->text().contains(QStringLiteral("O.K.")),
                             qPrintable(child<QLabel>(w, statusName)->text()));
                    rig.prompts.saveNames << saved;
                    child<QPushButton>(w, "save")->click();
                    QVERIFY(QFile::exists(saved));
                }
            }
            QByteArray savedBytes;
            if (QFile file(saved); file.open(QIODevice::ReadOnly))
                savedBytes = file.readAll();
            const char* command = ph == Phase::FlashRead ? "READflash_ECU"
                                  : ph == Phase::Burn    ? "SENDecu_FILE"
                                                         : "READecu_EEPROM";
            const int before = rig.ticks;
            // A read starts with the identity, whose loss the workflows shrug off: the fault
            // hits the first block. A burn starts with its echoed commands.
            rig.inject(f, ph == Phase::Burn ? 0 : 1);
            child<QPushButton>(w, command)->click();
            QTest::qWait(50);
            // The flash read reports in its debug pane only; the others in their status line.
            const QString status = ph == Phase::FlashRead ? child<QPlainTextEdit>(w, "Text1")->toPlainText()
                                                          : child<QLabel>(w, statusName)->text();
            QVERIFY2(!status.contains(QStringLiteral("O.K.")), qPrintable(status));
            QVERIFY2(status.contains(QStringLiteral("FAIL"), Qt::CaseInsensitive) ||
                         status.contains(QStringLiteral("No Connection"), Qt::CaseInsensitive),
                     qPrintable(status));
            if (f != Fault::PulledCable)
                QVERIFY2(rig.ticks - before > 10, "the window kept handling events during the wait");
            if (!savedBytes.isEmpty()) {
                QFile file(saved);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), savedBytes);
            }
            rig.plugBackIn(f);
            child<QPushButton>(w, "EXIT")->click();
            QTest::qWait(50);
            QVERIFY(rig.main().isVisible());
        }

        // Connecting again works and the dash is drawn.
        if (ph == Phase::Poll)
            rig.plugBackIn(f);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.editor->state.TransactionBusy, 5000);
        rig.main().disconnectDash();
        rig.prompts.boxes.clear();
        rig.main().connectDash(); // runs once a poll still waiting has ended
        QTRY_VERIFY_WITH_TIMEOUT(rig.editor->state.Connected, 5000);
        QVERIFY2(rig.prompts.boxes.isEmpty(), qPrintable(rig.prompts.boxes.value(0).text));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.main().face->LCD[2]->text().startsWith(QStringLiteral("Connected")), 4000);
        QVERIFY(rig.editor->state.Connected);
    }
};

QTEST_MAIN(TestFaults)
#include "TestFaults.moc"
