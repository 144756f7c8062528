#include "ui/shell/SplashWindow.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/SoundPlayer.h"
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// Records the order of events instead of playing.
struct FakeSound : SoundPlayer {
    QStringList* log;
    explicit FakeSound(QStringList* l) : log(l) {}
    bool playToEnd(const QString& path) override
    {
        log->append(QStringLiteral("sound ") + QFileInfo(path).fileName());
        return true;
    }
};
} // namespace

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void startUpLoadsThenShowsMainAfterTheSound()
    {
        AppState state;
        QStringList log;
        FakeSound sound(&log);
        QPointer<SplashWindow> s = new SplashWindow(state, sound, [&] { log << "load main"; }, [&] { log << "show main"; });
        s->run();
        QCOMPARE(log, (QStringList{"load main", "sound driveby.wav", "show main"}));
        QTest::qWait(0);
        QVERIFY2(s.isNull(), "the start-up splash closes itself");
    }

    void modes_data()
    {
        QTest::addColumn<bool>("splashMode");
        QTest::newRow("start-up") << false;
        QTest::newRow("about or exit") << true;
    }
    void modes()
    {
        QFETCH(bool, splashMode);
        AppState state;
        state.SplashMode = splashMode;
        QStringList log;
        FakeSound sound(&log);
        auto* s = new SplashWindow(state, sound);
        s->setAttribute(Qt::WA_DeleteOnClose, false);
        s->run();
        QCOMPARE(s->Rev->text(), QStringLiteral("Rev 13"));
        QCOMPARE(s->Label1->isVisibleTo(s), !splashMode);
        QCOMPARE(s->label2->isVisibleTo(s), splashMode);
        QVERIFY(s->label2->text().contains(QStringLiteral("\r\n")));
        QCOMPARE(s->lblCompanyProduct->text(), QStringLiteral("VE-Zodi"));
        QCOMPARE(s->lblVersion->text(), QStringLiteral("Beta Version 1.2"));
        QCOMPARE(s->Quit->text(), QStringLiteral("&Exit"));
        QCOMPARE(log.size(), 1);
        delete s;
    }

    void aboutStaysUntilClicked()
    {
        AppState state;
        state.SplashMode = true;
        QStringList log;
        FakeSound sound(&log);
        QPointer<SplashWindow> s = new SplashWindow(state, sound);
        s->run();
        QVERIFY(s->isVisible());
        QTest::mouseClick(s->imgLogo, Qt::LeftButton);
        QTest::qWait(0);
        QVERIFY(s.isNull());
    }

    // The real player on a machine without audio (or without the file) costs no wait.
    void noAudioDeviceOrFileCostsNoWait()
    {
        SoundPlayer real;
        QElapsedTimer t;
        t.start();
        QVERIFY(!real.playToEnd(QStringLiteral("/nonexistent/driveby.wav")));
        if (QMediaDevices::audioOutputs().isEmpty())
            QVERIFY(!real.playToEnd(SplashWindow::findSound()));
        QVERIFY(t.elapsed() < SoundPlayer::GuardMs);
    }

    void soundPath()
    {
        QCOMPARE(SplashWindow::soundPath(QStringLiteral("/opt/dash/")), QStringLiteral("/opt/dash/driveby.wav"));
        QCOMPARE(SplashWindow::soundPath(QStringLiteral("/opt/dash")), QStringLiteral("/opt/dash/driveby.wav"));
    }
};

QTEST_MAIN(TestSplash)
#include "TestSplash.moc"
