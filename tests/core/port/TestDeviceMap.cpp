/*
 * Checks how DeviceMap turns Com numbers into device paths. It orders the devices the system
 * lists, gives COMn names where the platform has them, and keeps explicit entries in QSettings
 * while overrides stay in memory only. A FakeSerialDevices list, built from strings of a path
 * optionally followed by vendor:product:serial, feeds the map. Stored "usb:" identities are then
 * resolved to whichever path the matching device has now. The listing shows the reverse: for each
 * device, the Com numbers that open it.
 */
#include "core/port/DeviceMap.h"
#include "support/FakeSerialDevices.h"
#include <QTemporaryDir>
#include <QTest>

class TestDeviceMap : public QObject {
    Q_OBJECT
private slots:
    void detectedOrder()
    {
        const QStringList found{"/dev/ttyS10", "/dev/ttyACM0", "/dev/ttyS2", "/dev/ttyUSB1", "/dev/ttyUSB0"};
        // ttyUSB devices come first, then ttyACM, then ttyS, and numbers are compared as numbers,
        // so S2 comes before S10.
        QCOMPARE(DeviceMap::orderDevices(found),
                 (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyS2", "/dev/ttyS10"}));
    }

    // Where the system has COMn names, Com n is COMn; elsewhere the devices found decide.
    void nativeComNames()
    {
        QCOMPARE(DeviceMap::nativeName(1, true), QStringLiteral("COM1"));
        QCOMPARE(DeviceMap::nativeName(16, true), QStringLiteral("COM16"));
        QCOMPARE(DeviceMap::nativeName(3, false), QString());
        // Com numbers start at 1; 0 has no native name.
        QCOMPARE(DeviceMap::nativeName(0, true), QString());
    }

    void explicitEntriesRoundTripAndOverridesAreNotStored()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
        DeviceMap map;
        // The blanks around the path are dropped when it is stored.
        map.setExplicitPath(2, QStringLiteral(" /dev/ttyUSB3 "));
        map.setExplicitPath(16, QStringLiteral("/tmp/dash"));
        map.setOverride(1, QStringLiteral("/dev/pts/9"));
        map.store(store);
        QCOMPARE(store.value("Properties/Device2").toString(), QStringLiteral("/dev/ttyUSB3"));
        // An override is never written to the settings.
        QVERIFY(!store.contains("Properties/Device1"));

        DeviceMap again;
        again.load(store);
        QCOMPARE(again.pathFor(2), QStringLiteral("/dev/ttyUSB3"));
        QCOMPARE(again.pathFor(16), QStringLiteral("/tmp/dash"));
        // The override is checked on the first map, since the second one, loaded from settings,
        // never received it.
        QCOMPARE(map.pathFor(1), QStringLiteral("/dev/pts/9"));

        // An empty path removes the key at the next store.
        again.setExplicitPath(2, QString());
        again.store(store);
        QVERIFY(!store.contains("Properties/Device2"));
    }

    // Each row: the devices found, the stored entries ("com=entry"), then what each Com number
    // opens ("com=path", "com=" for nothing) and which Com numbers the listing shows per device.
    void identity_data()
    {
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("opens");
        QTest::addColumn<QStringList>("listed");
        const QString ftdi = QStringLiteral("0403:6001");
        // Com 1 follows the stored identity to ttyUSB1. The unclaimed ttyS0 becomes Com 2, and Com
        // 3 opens nothing.
        QTest::newRow("adapter on ttyUSB1")
            << QStringList{"/dev/ttyS0", "/dev/ttyUSB1 " + ftdi + ":A10K3XYZ"}
            << QStringList{"1=usb:0403:6001:A10K3XYZ"} << QStringList{"1=/dev/ttyUSB1", "2=/dev/ttyS0", "3="}
            << QStringList{"/dev/ttyUSB1=1", "/dev/ttyS0=2"};
        QTest::newRow("the same adapter back as ttyUSB0")
            << QStringList{"/dev/ttyS0", "/dev/ttyUSB0 " + ftdi + ":A10K3XYZ"}
            << QStringList{"1=usb:0403:6001:A10K3XYZ"} << QStringList{"1=/dev/ttyUSB0", "2=/dev/ttyS0"}
            << QStringList{"/dev/ttyUSB0=1", "/dev/ttyS0=2"};
        // The "USB:" prefix matches regardless of case, and the serial numbers keep the two
        // adapters apart.
        QTest::newRow("two identical adapters told apart by serial number")
            << QStringList{"/dev/ttyUSB0 " + ftdi + ":AAA1", "/dev/ttyUSB1 " + ftdi + ":BBB2"}
            << QStringList{"1=usb:0403:6001:BBB2", "2=USB:0403:6001:AAA1"}
            << QStringList{"1=/dev/ttyUSB1", "2=/dev/ttyUSB0"} << QStringList{"/dev/ttyUSB0=2", "/dev/ttyUSB1=1"};
        // ttyUSB1 is listed under both Com 1 and Com 2, while ttyACM0 is listed with no Com number
        // at all.
        QTest::newRow("identity without serial takes the first such adapter")
            << QStringList{"/dev/ttyUSB1 " + ftdi, "/dev/ttyACM0 2341:0043:X"} << QStringList{"2=usb:0403:6001"}
            << QStringList{"1=/dev/ttyUSB1", "2=/dev/ttyUSB1"} << QStringList{"/dev/ttyUSB1=1,2", "/dev/ttyACM0="};
        // Com 3 shares ttyS0 with Com 2. /tmp/dash still opens but is left out of the listing
        // because the system does not list it.
        QTest::newRow("path-only entries keep working")
            << QStringList{"/dev/ttyUSB0 " + ftdi + ":A10K3XYZ", "/dev/ttyS0"}
            << QStringList{"3=/dev/ttyS0", "4=/tmp/dash"}
            << QStringList{"1=/dev/ttyUSB0", "2=/dev/ttyS0", "3=/dev/ttyS0", "4=/tmp/dash"}
            << QStringList{"/dev/ttyUSB0=1", "/dev/ttyS0=2,3"};
        QTest::newRow("no devices") << QStringList{} << QStringList{"1=usb:0403:6001:A10K3XYZ", "2=usb:zz:6001"}
                                    << QStringList{"1=", "2=", "3="} << QStringList{};
    }

    void identity()
    {
        QFETCH(QStringList, found);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, opens);
        QFETCH(QStringList, listed);
        FakeSerialDevices system;
        system.set(found);
        DeviceMap map(&system);
        for (const QString& e : entries)
            map.setExplicitPath(e.section('=', 0, 0).toInt(), e.section('=', 1));
        for (const QString& o : opens) {
            const int com = o.section('=', 0, 0).toInt();
            QCOMPARE(QStringLiteral("%1=%2").arg(com).arg(map.pathFor(com)), o);
            // Whenever a Com number opens nothing, missingReason must give text explaining why.
            if (map.pathFor(com).isEmpty())
                QVERIFY(!map.missingReason(com).isEmpty());
        }
        QStringList got;
        for (const DeviceMap::Listed& row : map.listing()) {
            QStringList coms;
            for (int c : row.coms)
                coms.append(QString::number(c));
            got.append(row.info.path + "=" + coms.join(','));
        }
        QCOMPARE(got, listed);
    }

    void whatTheDialogStoresForADevice()
    {
        QCOMPARE(FakeSerialDevices::device("/dev/ttyUSB0 0403:6001:A10K3XYZ").storedForm(),
                 QStringLiteral("usb:0403:6001:A10K3XYZ"));
        // The product "43" is padded to four digits as 0043.
        QCOMPARE(FakeSerialDevices::device("/dev/ttyACM0 2341:43").storedForm(), QStringLiteral("usb:2341:0043"));
        QCOMPARE(FakeSerialDevices::device("/dev/ttyS0").storedForm(), QStringLiteral("/dev/ttyS0"));
        // A serial number with colons of its own survives the round trip.
        const auto id = DeviceIdentity::parse(QStringLiteral("usb:0403:6001:AB:CD"));
        QVERIFY(id);
        QVERIFY(id->matches(FakeSerialDevices::device("/dev/ttyUSB3 0403:6001:AB:CD")));
        QVERIFY(!id->matches(FakeSerialDevices::device("/dev/ttyUSB3 0403:6001:AB")));
        // A five-digit vendor and an identity without a product are both refused.
        QVERIFY(!DeviceIdentity::parse(QStringLiteral("usb:12345:6001:X")));
        QVERIFY(!DeviceIdentity::parse(QStringLiteral("usb:0403")));
    }
};

QTEST_GUILESS_MAIN(TestDeviceMap)
#include "TestDeviceMap.moc"
