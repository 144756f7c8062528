// The programmer window against the simulated dash on a pseudo-terminal, through QSerialPort.
#include "support/FakeHandBack.h"
#include "support/RecordingPrompts.h"
#include "core/port/DeviceMap.h"
#include "core/port/QtSerialPort.h"
#include "ui/programmer/ConfigProgrammer.h"
#include "sim/ConfigMemory.h"
#include "sim/DashSimulator.h"
#include "sim/SimulatedCom1.h"
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

struct Bench {
    QTemporaryDir dir;
    DashSimulator sim;
    DeviceMap devices;
    AppState app;
    std::unique_ptr<QtSerialPort> port;
    RecordingPrompts prompts;
    FakeHandBack main;
    QPointer<ConfigProgrammer> window;

    bool start()
    {
        sim.withDash([&](SimDash& d) { d.handler<ConfigMemory>()->setFile(dir.filePath("dash-memory.bin")); });
        QString error;
        if (!SimulatedCom1::start(sim, devices, &error)) {
            qWarning() << error;
            return false;
        }
        port = std::make_unique<QtSerialPort>(devices);
        app.MSComm1 = port.get();
        if (!SimulatedCom1::open(*port))
            return false;
        // The main window lends the port in byte input, its poll stopped.
        port->setByteInput();
        app.Connected = app.PollPaused = true;
        window = new ConfigProgrammer(app, prompts, main);
        window->show();
        return true;
    }
    ~Bench() { delete window.data(); }
    void click(const char* name) { QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton); }
    const QByteArray& message() { return window->panes().message(); }
    ConfigMemory& memory(SimDash& d) { return *d.handler<ConfigMemory>(); }
};

// Sets value `index` of section `block` in a saved image file.
bool editFile(const QString& path, int block, int index, int value)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = f.readAll();
    f.close();
    qsizetype at = text.indexOf("\r\n", text.indexOf("START~" + QByteArray::number(block))) + 2;
    for (int i = 0; i < index; ++i)
        at = text.indexOf('\t', at) + 1;
    while (text[at] == '\r' || text[at] == '\n')
        ++at;
    text.replace(at, 3, QByteArray::number(value).rightJustified(3, '0'));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text) == text.size();
}

} // namespace

class TestConfigProgrammerOverPty : public QObject {
    Q_OBJECT
private slots:
    void readSaveEditOpenBurn()
    {
        Bench b;
        QVERIFY(b.start());
        int before = 0;
        b.sim.withDash([&](SimDash& d) { before = b.memory(d).at(6, 100); });
        const int changed = (before + 77) % 256;

        b.click("READecu_EEPROM");
        QCOMPARE(b.message(), QByteArray("<- Read Dash Config O.K. ->"));
        const QString path = b.dir.filePath("race.KXC");
        b.prompts.saveNames = {path};
        b.click("save");
        QVERIFY(QFile::exists(path));
        QVERIFY(editFile(path, 6, 100, changed));
        b.prompts.openNames = {path};
        b.click("open");
        QCOMPARE(b.message(), QByteArray("<- Load Config File O.K. ->"));
        b.click("SENDecu_FILE");
        QCOMPARE(b.message(), QByteArray("<- Programming O.K. ->"));
        QVERIFY(b.window->panes().Text1.text().endsWith("Programming O.K."));
        int after = -1;
        b.sim.withDash([&](SimDash& d) { after = b.memory(d).at(6, 100); });
        QCOMPARE(after, changed);
        QVERIFY(b.prompts.boxes.isEmpty());
    }

    void wrongEchoFailsTheBurn()
    {
        Bench b;
        QVERIFY(b.start());
        b.click("READecu_EEPROM");
        QCOMPARE(b.message(), QByteArray("<- Read Dash Config O.K. ->"));
        b.sim.withDash([&](SimDash& d) {
            b.memory(d).faults.wrongDataBlock = 5;
            b.memory(d).faults.wrongDataByte = 200;
        });
        b.click("SENDecu_FILE");
        QCOMPARE(b.message(), QByteArray("Programming FAIL !!!!"));
        QCOMPARE(b.window->panes().messageColour(), ProgPanes::Colour::Red);
        QCOMPARE(b.window->panes().bar(), 0);
        QVERIFY(b.window->panes().Text1.text().contains("FAIL: block 5: data byte 200 came back wrong"));
    }

    // A dash that stops answering: the window keeps handling events, refuses to close, and
    // names the block that failed.
    void silentDash()
    {
        Bench b;
        QVERIFY(b.start());
        qint64 answered = 0;
        b.sim.withDash([&](SimDash& d) {
            answered = b.memory(d).exchanges();
            b.memory(d).faults.silentFrom = answered + 4; // identity, blocks 1 and 2, then silence
        });
        int ticks = 0;
        bool closed = true;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        QTimer::singleShot(300, [&] { closed = b.window->close(); });
        QElapsedTimer clock;
        clock.start();
        b.click("READecu_EEPROM");
        QVERIFY2(ticks >= 20, QByteArray::number(ticks).constData());
        QVERIFY(!closed);
        QVERIFY(b.window);
        QCOMPARE(b.message(), QByteArray("<- Read Dash Config FAIL: Block 3 (START~3) did not answer ->"));
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(b.window->close());
        QCOMPARE(b.main.shown, 1);
    }
};

QTEST_MAIN(TestConfigProgrammerOverPty)
#include "TestConfigProgrammerOverPty.moc"
