#pragma once
// The splash window of the program's start, of About and of the end: the revision, the credits,
// and a short sound played to its end.
#include "core/base/AppState.h"
#include <QWidget>
#include <functional>

class ClickLabel;
class QGroupBox;
class QLabel;
class QPushButton;
class SoundPlayer;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int Revision = 13;

    // loadMain runs the main window's load while the splash shows (start-up mode only);
    // showMain shows the main window once the sound has ended (start-up mode only).
    SplashWindow(AppState& state, SoundPlayer& sound, std::function<void()> loadMain = {},
                 std::function<void()> showMain = {}, QWidget* parent = nullptr);

    // The load steps: centre, texts, show, the main window's load, the sound, the hand-over.
    void run();
    // The sound file in the program's folder, or where the install put it.
    static QString soundPath(const QString& folder);
    static QString findSound();
    static QString credits();

    QLabel* Rev;
    QLabel* Label1;
    QLabel* label2;
    QLabel* lblCompanyProduct;
    QLabel* lblVersion;
    ClickLabel* Image1;
    ClickLabel* imgLogo;
    QGroupBox* Frame1;
    QPushButton* Quit;

protected:
    // A click while run() is on the stack (the main window's load, the sound) only hides the
    // window: it is closed, and deleted, once the sound's wait has returned, never inside it.
    void closeEvent(QCloseEvent* event) override;

private:
    AppState& m_state;
    SoundPlayer& m_sound;
    std::function<void()> m_loadMain, m_showMain;
    bool m_running = false; // run() is on the stack
    bool m_closeAfterSound = false;
};
