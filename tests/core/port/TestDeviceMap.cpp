#include "core/port/DeviceMap.h"
#include <QTemporaryDir>
#include <QTest>

class TestDeviceMap : public QObject {
    Q_OBJECT
private slots:
    void detectedOrder()
    {
        const QStringList found{"/dev/ttyS10", "/dev/ttyACM0", "/dev/ttyS2", "/dev/ttyUSB1", "/dev/ttyUSB0"};
        QCOMPARE(DeviceMap::orderDevices(found),
                 (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyS2", "/dev/ttyS10"}));
    }

    void explicitEntriesRoundTripAndOverridesAreNotStored()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
        DeviceMap map;
        map.setExplicitPath(2, QStringLiteral(" /dev/ttyUSB3 "));
        map.setExplicitPath(16, QStringLiteral("/tmp/dash"));
        map.setOverride(1, QStringLiteral("/dev/pts/9"));
        map.store(store);
        QCOMPARE(store.value("Properties/Device2").toString(), QStringLiteral("/dev/ttyUSB3"));
        QVERIFY(!store.contains("Properties/Device1"));

        DeviceMap again;
        again.load(store);
        QCOMPARE(again.pathFor(2), QStringLiteral("/dev/ttyUSB3"));
        QCOMPARE(again.pathFor(16), QStringLiteral("/tmp/dash"));
        QCOMPARE(map.pathFor(1), QStringLiteral("/dev/pts/9"));

        again.setExplicitPath(2, QString());
        again.store(store);
        QVERIFY(!store.contains("Properties/Device2"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceMap)
#include "TestDeviceMap.moc"
