#include "ui/shell/SplashWindow.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/SoundPlayer.h"
#include <QAudioDevice>
#include <QEventLoop>
#include <QLabel>
#include <QMediaDevices>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Records the order of events instead of playing.
struct FakeSound : SoundPlayer {
    QStringList* log;
    explicit FakeSound(QStringList* l) : log(l) { }
    bool playToEnd(const QString& path) override
    {
        log->append(QStringLiteral("sound ") + QFileInfo(path).fileName());
        return true;
    }
};
// Plays for a while in an event loop of its own, as the real player waits, and runs the given
// action (a click on the splash) in the middle of it.
struct ClickDuringSound : SoundPlayer {
    std::function<void()> during;
    bool visibleAfterClick = true;
    QPointer<QWidget> window;
    bool playToEnd(const QString&) override
    {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, [&] {
            during();
            visibleAfterClick = window && window->isVisible();
        });
        QTimer::singleShot(60, &loop, &QEventLoop::quit);
        loop.exec();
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
        QPointer<SplashWindow> s = new SplashWindow(
            state, sound, [&] { log << "load main"; }, [&] { log << "show main"; });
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

    // A click on the splash while its sound plays hides it at once; the window is closed and
    // deleted only once the sound's wait has returned (it used to be freed inside the wait and
    // used after it: run under the address sanitizer).
    void clickDuringTheSound_data()
    {
        QTest::addColumn<bool>("splashMode");
        QTest::addColumn<QString>("target");
        for (const char* target : {"Image1", "imgLogo", "Quit"}) {
            QTest::addRow("start-up, %s", target) << false << QString::fromLatin1(target);
            QTest::addRow("about, %s", target) << true << QString::fromLatin1(target);
        }
    }
    void clickDuringTheSound()
    {
        QFETCH(bool, splashMode);
        QFETCH(QString, target);
        AppState state;
        state.SplashMode = splashMode;
        QStringList log;
        ClickDuringSound sound;
        QPointer<SplashWindow> s = new SplashWindow(state, sound, {}, [&] { log << "show main"; });
        sound.window = s;
        sound.during = [&] {
            QWidget* w = s->findChild<QWidget*>(target);
            QVERIFY(w);
            if (auto* button = qobject_cast<QPushButton*>(w))
                button->click();
            else
                QTest::mouseClick(w, Qt::LeftButton);
            // Deferred deletions run here, inside the sound's wait, as they would in its loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(s, "the window still exists while the sound plays");
        };
        s->run();
        QVERIFY(!sound.visibleAfterClick);
        QCOMPARE(log, splashMode ? QStringList() : QStringList{"show main"});
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(s.isNull(), "closed once the sound has ended");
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
