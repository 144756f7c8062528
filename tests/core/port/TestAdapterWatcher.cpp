// The watch after a pulled cable, on a made-up device list: a USB adapter is found again by its
// identity under a new /dev name; the port is only taken when it is free; a device that cannot
// be opened yet is tried again at the next look.
#include "core/base/AppSettings.h"
#include "core/port/AdapterWatcher.h"
#include "core/port/ScriptedPort.h"
#include "support/FakeSerialDevices.h"
#include <QTest>

class TestAdapterWatcher : public QObject {
    Q_OBJECT
    struct Rig {
        FakeSerialDevices system;
        DeviceMap devices{&system};
        ScriptedPort port;
        bool free = true;
        int reconnects = 0, announcements = 0;
        AdapterWatcher watcher{
            port, devices, {[this] { return free; }, [this] { ++reconnects; }, [this] { ++announcements; }}};
    };

private slots:
    void init() { openAppSettings()->clear(); }

    void theAdapterIsFoundByItsIdentityUnderANewName()
    {
        Rig r;
        r.system.set({"/dev/ttyS0", "/dev/ttyUSB1 0403:6001:A10K3XYZ"});
        r.watcher.connected(1, QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(r.watcher.lookingFor(), QStringLiteral("usb:0403:6001:A10K3XYZ"));
        r.system.set({"/dev/ttyS0"});
        r.watcher.dropped();
        QVERIFY(r.watcher.watching());
        r.watcher.look();
        r.system.set({"/dev/ttyS0", "/dev/ttyUSB0 0403:6001:OTHER"}); // an identical adapter, not ours
        r.watcher.look();
        QCOMPARE(r.reconnects, 0);

        r.system.set({"/dev/ttyS0", "/dev/ttyUSB1 0403:6001:OTHER", "/dev/ttyUSB0 0403:6001:A10K3XYZ"});
        r.free = false; // lent to another window, or an upload runs
        r.watcher.look();
        QCOMPARE(r.reconnects, 0);
        r.free = true;
        r.port.failNextOpen(QStringLiteral("busy")); // the node is there a moment before it opens
        r.watcher.look();
        QCOMPARE(r.reconnects, 0);
        QVERIFY(r.watcher.watching());
        r.watcher.look();
        QCOMPARE(r.reconnects, 1);
        QVERIFY(!r.port.portOpen()); // the reconnect itself opens it
        QVERIFY(!r.watcher.watching());
    }

    void withoutAutoReconnectItOnlySaysSo()
    {
        openAppSettings()->setValue("Properties/AutoReconnect", "False");
        Rig r;
        r.watcher.connected(2, QStringLiteral("/dev/null")); // not listed: watched by its path
        QCOMPARE(r.watcher.lookingFor(), QStringLiteral("/dev/null"));
        r.watcher.dropped();
        r.watcher.look();
        QCOMPARE(r.announcements, 1);
        QCOMPARE(r.reconnects, 0);
        QCOMPARE(r.port.opens(), 0);
        QVERIFY(!r.watcher.watching());
    }

    void nothingIsWatchedWithoutAConnection()
    {
        Rig r;
        r.watcher.dropped();
        QVERIFY(!r.watcher.watching());
    }
};

QTEST_GUILESS_MAIN(TestAdapterWatcher)
#include "TestAdapterWatcher.moc"
