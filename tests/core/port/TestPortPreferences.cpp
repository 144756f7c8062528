/*
 * Checks how serial-port preferences move between a settings dialog's list selections, an INI file
 * and a port. selectionFor turns the port's settings string, number and handshaking into list
 * indexes. applyChoices turns indexes back into port calls and, only when the port takes them,
 * stores under Properties what the port then reports. applyStored reads that group at start and
 * applies each key, and each rejected key shows up as a warning box in RecordingPrompts. Each test
 * uses a fresh ScriptedPort and AppState and one INI file in a temporary folder that is cleared
 * before each test.
 */
#include "core/port/PortPreferences.h"
#include "core/port/ScriptedPort.h"
#include "support/RecordingPrompts.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace PortPreferences;

class TestPortPreferences : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Each call opens a new QSettings on the same s.ini, so one instance's writes are read by the
    // next once the first is destroyed; a temporary such as *store() is destroyed, and so written
    // out, at the end of its statement.
    std::unique_ptr<QSettings> store()
    {
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    }

private slots:
    // QtTest runs init before every test function, so no stored key carries over from one test
    // into the next.
    void init() { store()->clear(); }

    // What the dialog selects for the port's settings string; -1 is no selection.
    void selection_data()
    {
        // The columns hold list indexes. From the rows, speeds 500000, 115200, 38400 and 19200 sit
        // at 0 to 3; parity e, o, n, m and s at 0 to 4; data bits 4 at 0, 7 at 3 and 8 at 4; stop
        // bits 1, 1.5 and 2 at 0 to 2.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("stopBits");
        QTest::newRow("design value") << QByteArray("500000,n,8,1") << 0 << 2 << 4 << 0;
        QTest::newRow("1.5 stop bits") << QByteArray("115200,n,8,1.5") << 1 << 2 << 4 << 1;
        QTest::newRow("even 7 2") << QByteArray("38400,e,7,2") << 2 << 0 << 3 << 2;
        QTest::newRow("mark 4 bits") << QByteArray("19200,m,4,1") << 3 << 3 << 0 << 0;
        QTest::newRow("odd") << QByteArray("19200,o,8,1") << 3 << 1 << 4 << 0;
        QTest::newRow("space") << QByteArray("19200,s,8,1") << 3 << 4 << 4 << 0;
        // 9600 is not in the speed list, so speed gets -1 while the other three fields still map.
        QTest::newRow("speed not in list") << QByteArray("9600,n,8,1") << -1 << 2 << 4 << 0;
    }
    void selection()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, speed);
        QFETCH(int, parity);
        QFETCH(int, dataBits);
        QFETCH(int, stopBits);
        ScriptedPort port;
        // A row whose string the port refused would fail here rather than at the comparisons
        // below.
        QVERIFY(port.setSettings(settings));
        // Port number 3 must come back as list index 2 and handshaking 2 as index 2: the port list
        // runs one below the port number, while flow is taken as it is.
        port.setCommPort(3);
        port.setHandshaking(2);
        // With true as the second argument, sel.echo must come back true.
        const Selection sel = selectionFor(port, true);
        QCOMPARE(sel.speed, speed);
        QCOMPARE(sel.parity, parity);
        QCOMPARE(sel.dataBits, dataBits);
        QCOMPARE(sel.stopBits, stopBits);
        QCOMPARE(sel.port, 2);
        QCOMPARE(sel.flow, 2);
        QVERIFY(sel.echo);
    }

    void okStoresWhatThePortReports()
    {
        ScriptedPort port;
        AppState state;
        RecordingPrompts prompts;
        // Worked: port index 4 is stored as CommPort 5. Speed 1, parity 0, data bits 4 and stop
        // bits 0 map through the lists of selection_data to 115200,e,8,1. Flow 3 is stored as 3.
        Choices c{.port = 4, .speed = 1, .parity = 0, .dataBits = 4, .stopBits = 0, .flow = 3, .echo = true};
        // The store here is a temporary, written out when this statement ends, so the new store()
        // below reads the keys back from disk.
        QVERIFY(applyChoices(c, *store(), port, state, prompts));
        QVERIFY(prompts.boxes.isEmpty());
        auto s = store();
        // Settings holds the string the port reports, not the indexes that were chosen.
        QCOMPARE(s->value("Properties/Settings").toString(), QStringLiteral("115200,e,8,1"));
        QCOMPARE(s->value("Properties/CommPort").toString(), QStringLiteral("5"));
        QCOMPARE(s->value("Properties/Handshaking").toString(), QStringLiteral("3"));
        // Echo is stored as the word True or False, not as a number.
        QCOMPARE(s->value("Properties/Echo").toString(), QStringLiteral("True"));

        // The next start applies them all, Echo included.
        ScriptedPort fresh;
        AppState next;
        // applyStored puts all four keys on a port that never saw the choices, and Echo goes into
        // the new AppState.
        applyStored(*s, fresh, next, prompts);
        QCOMPARE(fresh.settings(), QByteArray("115200,e,8,1"));
        QCOMPARE(fresh.commPort(), 5);
        QCOMPARE(fresh.handshaking(), 3);
        QVERIFY(next.EchoEnabled);
        // Turning echo off must overwrite the stored True; s stays open, so the write and the read
        // go through the same instance.
        c.echo = false;
        QVERIFY(applyChoices(c, *s, fresh, next, prompts));
        QCOMPARE(s->value("Properties/Echo").toString(), QStringLiteral("False"));
    }

    // A list without a selection builds an empty field, which the port rejects: a warning box,
    // nothing stored, the dialog stays open, echo and port number stay applied.
    void okRejections_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("stopBits");
        QTest::newRow("no speed") << -1 << 2 << 4 << 0;
        QTest::newRow("no parity") << 0 << -1 << 4 << 0;
        QTest::newRow("no data bits") << 0 << 2 << -1 << 0;
        QTest::newRow("no stop bits") << 0 << 2 << 4 << -1;
    }
    void okRejections()
    {
        QFETCH(int, speed);
        QFETCH(int, parity);
        QFETCH(int, dataBits);
        QFETCH(int, stopBits);
        ScriptedPort port;
        AppState state;
        RecordingPrompts prompts;
        // Port index 1 asks for port number 2, which the checks below expect to be in effect even
        // though the settings string fails.
        const Choices c{.port = 1,
                        .speed = speed,
                        .parity = parity,
                        .dataBits = dataBits,
                        .stopBits = stopBits,
                        .flow = 0,
                        .echo = true};
        // A false result keeps the dialog open.
        QVERIFY(!applyChoices(c, *store(), port, state, prompts));
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].icon, BoxIcon::Exclamation);
        QVERIFY(!prompts.boxes[0].text.isEmpty());
        QVERIFY(state.EchoEnabled);
        QCOMPARE(port.commPort(), 2);
        // A fresh store() shows that no Settings key reached the file.
        QVERIFY(!store()->contains("Properties/Settings"));
    }

    void rejectedPortNumberRestoresTheOldOne()
    {
        ScriptedPort port;
        AppState state;
        RecordingPrompts prompts;
        port.setCommPort(3);
        // Index -1 asks for port number 0, which the port refuses (see portNumberAndFlow in
        // TestSerialPort), so the old number 3 must remain and one box explains the refusal.
        const Choices c{.port = -1, .speed = 0, .parity = 2, .dataBits = 4, .stopBits = 0, .flow = 0, .echo = false};
        QVERIFY(!applyChoices(c, *store(), port, state, prompts));
        QCOMPARE(port.commPort(), 3);
        QCOMPARE(prompts.boxes.size(), 1);
    }

    void changingThePortReopensAnOpenPort()
    {
        ScriptedPort port;
        AppState state;
        RecordingPrompts prompts;
        // The port starts open on its default number 1. Index 1 asks for number 2, and the number
        // changes only while the port is closed, so applyChoices must close and reopen it.
        port.setPortOpen(true);
        // failNextOpen makes that reopen fail with this text and detail.
        port.failNextOpen(QStringLiteral("Com2 is not available"), QStringLiteral("busy"));
        const Choices c{.port = 1, .speed = 0, .parity = 2, .dataBits = 4, .stopBits = 0, .flow = 0, .echo = false};
        QVERIFY(!applyChoices(c, *store(), port, state, prompts));
        // The number ends at 1, the value it held before, so a failed reopen leaves the old number
        // in place.
        QCOMPARE(port.commPort(), 1);
        // value(0) yields an empty box if none was raised, so the comparison fails instead of
        // indexing an empty list.
        QCOMPARE(prompts.boxes.value(0).detail, QStringLiteral("busy"));
    }

    // The file as a user edits it by hand: a value with commas and no quotes comes back from the
    // INI reader as a list and is taken as written; only an empty value passes without a word.
    void handEditedFile_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QByteArray>("portSettings");
        QTest::addColumn<int>("portNumber");
        QTest::addColumn<QString>("rejectedKey"); // empty: no box
        QTest::newRow("settings without quotes")
            << QByteArray("Settings=38400,o,7,2\nCommPort=4\n") << QByteArray("38400,o,7,2") << 4 << QString();
        // Blanks after the commas are dropped from each field: 38400, e, 8, 1.5 reaches the port
        // as 38400,e,8,1.5.
        QTest::newRow("settings with blanks")
            << QByteArray("Settings=38400, e, 8, 1.5\n") << QByteArray("38400,e,8,1.5") << 1 << QString();
        QTest::newRow("settings quoted") << QByteArray("Settings=\"19200,n,8,2\"\n") << QByteArray("19200,n,8,2") << 1
                                         << QString();
        // Each empty key is skipped without a box, so the port keeps its defaults, 500000,n,8,1
        // and number 1.
        QTest::newRow("empty values skipped") << QByteArray("Settings=\nCommPort=\nHandshaking=\nEcho=\n")
                                              << QByteArray("500000,n,8,1") << 1 << QString();
        // Three fields are no settings string: one box, and the valid CommPort=4 that follows is
        // not applied either.
        QTest::newRow("three fields") << QByteArray("Settings=38400,o,7\nCommPort=4\n") << QByteArray("500000,n,8,1")
                                      << 1 << QStringLiteral("Settings");
        // @Rect(...) is the INI form that QSettings reads as a rectangle rather than text, so
        // Settings is refused.
        QTest::newRow("settings not text") << QByteArray("Settings=@Rect(1 2 3 4)\nCommPort=4\n")
                                           << QByteArray("500000,n,8,1") << 1 << QStringLiteral("Settings");
        // Unquoted, 3,4 comes back as a list, and a list is no port number.
        QTest::newRow("port number a list")
            << QByteArray("CommPort=3,4\n") << QByteArray("500000,n,8,1") << 1 << QStringLiteral("CommPort");
        // Echo=yes raises a box naming Echo, while the port settings and number keep their
        // defaults.
        QTest::newRow("echo misspelt") << QByteArray("Echo=yes\n") << QByteArray("500000,n,8,1") << 1
                                       << QStringLiteral("Echo");
    }
    void handEditedFile()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QByteArray, portSettings);
        QFETCH(int, portNumber);
        QFETCH(QString, rejectedKey);
        const QString path = m_dir.filePath(QStringLiteral("hand.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The keys must sit under the [Properties] group header, the group that applyStored reads.
        file.write("[Properties]\n" + lines);
        file.close();
        QSettings s(path, QSettings::IniFormat);
        ScriptedPort port;
        AppState state;
        RecordingPrompts prompts;
        applyStored(s, port, state, prompts);
        QCOMPARE(port.settings(), portSettings);
        QCOMPARE(port.commPort(), portNumber);
        if (rejectedKey.isEmpty()) {
            // value(0) keeps the failure message printable when the list is empty, as it must be
            // here.
            QVERIFY2(prompts.boxes.isEmpty(), qPrintable(prompts.boxes.value(0).text));
            return;
        }
        QCOMPARE(prompts.boxes.size(), 1);
        QCOMPARE(prompts.boxes[0].icon, BoxIcon::Exclamation);
        // The user learns which line of which file to mend.
        const QString said = prompts.boxes[0].text + QLatin1Char('\n') + prompts.boxes[0].detail;
        // The key and the full path may appear in either the text or the detail, so both are
        // searched together, joined by a newline.
        QVERIFY2(said.contains(rejectedKey) && said.contains(path), qPrintable(said));
    }

    void storedValuesAtLoad_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("commPort");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QByteArray>("portSettings");
        QTest::addColumn<int>("portNumber");
        // Each row gives the stored strings, the expected number of boxes and what the port holds
        // afterwards; an empty string means the key is not written.
        QTest::newRow("nothing stored") << QString() << QString() << QString() << 0 << QByteArray("500000,n,8,1") << 1;
        QTest::newRow("all good") << "38400,o,7,2"
                                  << "4"
                                  << "1" << 0 << QByteArray("38400,o,7,2") << 4;
        // x is no parity letter: one box, and the port keeps its defaults even though CommPort 4
        // and Handshaking 1 are valid.
        QTest::newRow("bad settings stop the rest") << "38400,x,7,2"
                                                    << "4"
                                                    << "1" << 1 << QByteArray("500000,n,8,1") << 1;
        // Here the settings are applied and only the port number falls back to 1, so a bad port
        // number does not undo an earlier key.
        QTest::newRow("port number not a number") << "38400,o,7,2"
                                                  << "four"
                                                  << "1" << 1 << QByteArray("38400,o,7,2") << 1;
        // Settings is left unwritten. 17 is above the highest port number, 16, and 9 is above the
        // highest handshaking value, 3, so each raises its own box: two in all.
        QTest::newRow("port number out of range") << ""
                                                  << "17"
                                                  << "9" << 2 << QByteArray("500000,n,8,1") << 1;
    }
    void storedValuesAtLoad()
    {
        QFETCH(QString, settings);
        QFETCH(QString, commPort);
        QFETCH(QString, flow);
        QFETCH(int, boxes);
        QFETCH(QByteArray, portSettings);
        QFETCH(int, portNumber);
        auto s = store();
        if (!settings.isEmpty())
            s->setValue("Properties/Settings", settings);
        if (!commPort.isEmpty())
            s->setValue("Properties/CommPort", commPort);
        if (!flow.isEmpty())
            s->setValue("Properties/Handshaking", flow);
        ScriptedPort port;
        AppState state;
        RecordingPrompts prompts;
        applyStored(*s, port, state, prompts);
        QCOMPARE(prompts.boxes.size(), boxes);
        QCOMPARE(port.settings(), portSettings);
        QCOMPARE(port.commPort(), portNumber);
        // Loading stored values never opens the port.
        QVERIFY(!port.portOpen());
    }
};

QTEST_GUILESS_MAIN(TestPortPreferences)
#include "TestPortPreferences.moc"
