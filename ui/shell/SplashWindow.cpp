/*
 * Shows a frameless splash window in two roles: at start-up it stays up while the main window
 * loads and a sound plays, then hands over to the main window; in about or exit mode it shows the
 * credits instead. run drives the whole sequence and lets events run during loading and playing,
 * so closeEvent defers any close asked for meanwhile. The emblem is drawn at run time into a
 * pixmap, and the sound file is looked for beside the executable, then in an installed share
 * folder.
 */
#include "ui/shell/SplashWindow.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/SoundPlayer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Sets the object name and returns the widget, so creating and naming fit in one expression.
template <class W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// The program's emblem, drawn rather than shipped: a gauge face with a needle.
QPixmap emblem(int size)
{
    // Starts transparent, so only the drawn dial shows around the circle.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1c, 0x1c, 0x1c));
    p.setPen(QPen(QColor(0x00, 0x60, 0xff), size / 16.0));
    // The dial is inset by 6% on each side, leaving room for the thick rim pen.
    p.drawEllipse(QRectF(size * 0.06, size * 0.06, size * 0.88, size * 0.88));
    p.setPen(QPen(Qt::white, size / 40.0));
    const QPointF c(size / 2.0, size / 2.0);
    // Nine ticks, i = 0 to 8, stepping down 33.75 degrees from 225: i = 0 is 225, i = 4 is 90
    // (top), i = 8 is -45, a 270-degree sweep; the sine is negated because screen y grows
    // downward.
    for (int i = 0; i <= 8; ++i) {
        const double a = (225.0 - i * 33.75) * M_PI / 180.0;
        // Each tick runs from 30% to 38% of the size, measured outward from the centre.
        p.drawLine(c + QPointF(std::cos(a), -std::sin(a)) * size * 0.30,
                   c + QPointF(std::cos(a), -std::sin(a)) * size * 0.38);
    }
    p.setPen(QPen(QColor(0xff, 0x30, 0x30), size / 24.0, Qt::SolidLine, Qt::RoundCap));
    // The needle points at 30 degrees and reaches 34% of the size.
    const double needle = 30.0 * M_PI / 180.0;
    p.drawLine(c, c + QPointF(std::cos(needle), -std::sin(needle)) * size * 0.34);
    return pm;
}
} // namespace

SplashWindow::SplashWindow(AppState& state, SoundPlayer& sound, std::function<void()> loadMain,
                           std::function<void()> showMain, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_state(state), m_sound(sound),
      m_loadMain(std::move(loadMain)), m_showMain(std::move(showMain))
{
    setObjectName(QStringLiteral("frmSplash"));
    // Deleted when closed; run copies what it still needs before it closes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quarvelin Dash Editor"));

    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    auto* v = new QVBoxLayout(Frame1);
    auto* head = new QHBoxLayout;
    Image1 = named(new ClickLabel(Frame1), QStringLiteral("Image1"));
    Image1->setPixmap(emblem(96));
    imgLogo = named(new ClickLabel(Frame1), QStringLiteral("imgLogo"));
    imgLogo->setPixmap(emblem(48));
    lblCompanyProduct = named(new QLabel(QStringLiteral("VE-Zodi"), Frame1), QStringLiteral("lblCompanyProduct"));
    lblCompanyProduct->setStyleSheet(QStringLiteral("font-size: 22pt; font-weight: bold;"));
    auto* titles = new QVBoxLayout;
    titles->addWidget(lblCompanyProduct);
    lblVersion = named(new QLabel(QStringLiteral("Beta Version 1.2"), Frame1), QStringLiteral("lblVersion"));
    titles->addWidget(lblVersion);
    Rev = named(new QLabel(Frame1), QStringLiteral("Rev"));
    titles->addWidget(Rev);
    head->addWidget(Image1);
    head->addLayout(titles, 1);
    head->addWidget(imgLogo, 0, Qt::AlignTop);
    v->addLayout(head);
    Label1 = named(new QLabel(QStringLiteral("LOADING ......"), Frame1), QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("font-size: 14pt;"));
    v->addWidget(Label1);
    label2 = named(new QLabel(Frame1), QStringLiteral("label2"));
    label2->setTextFormat(Qt::PlainText);
    v->addWidget(label2);
    Quit = named(new QPushButton(QStringLiteral("&Exit"), Frame1), QStringLiteral("Quit"));
    v->addWidget(Quit, 0, Qt::AlignRight);

    // Every way out goes through close, so closeEvent can defer it while run is busy.
    connect(Image1, &ClickLabel::pressed, this, &QWidget::close);
    connect(imgLogo, &ClickLabel::pressed, this, &QWidget::close);
    connect(Quit, &QPushButton::clicked, this, &QWidget::close);
}

QString SplashWindow::credits()
{
    return QStringLiteral(
        "Made by\r\nQuarvelin Motorsport Electronics\r\nUnit 7, Pit Lane Business Park\r\nSilverbrook SB4 2QE");
}

QString SplashWindow::soundPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("driveby.wav")); }

QString SplashWindow::findSound()
{
    // The copy beside the executable wins; otherwise the installed path is returned without
    // checking that it exists.
    const QString own = soundPath(QCoreApplication::applicationDirPath());
    if (QFileInfo::exists(own))
        return own;
    // An installed program keeps its data in share/ beside bin/.
    return soundPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quarvelin-dash-editor")));
}

void SplashWindow::run()
{
    adjustSize();
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    Rev->setText(QStringLiteral("Rev %1").arg(Revision));
    // Start-up shows "LOADING ......"; About and exit show the credits.
    const bool startUp = !m_state.SplashMode;
    Label1->setVisible(startUp);
    // The credits are set in every mode but shown only outside start-up.
    label2->setVisible(!startUp);
    label2->setText(credits());
    // From here on events run inside this routine (the drawing, the main window's load, the
    // sound's wait): a click must not delete the window under it.
    m_running = true;
    show();
    // Lets the window paint before loadMain, which may take a while.
    QCoreApplication::processEvents();
    if (startUp && m_loadMain)
        m_loadMain();
    // Returns only when the sound has ended; events, and so close requests, are handled during the
    // wait.
    m_sound.playToEnd(findSound());
    m_running = false;
    if (startUp) {
        // Closing deletes this window: keep the hand-over beyond it.
        const std::function<void()> showMain = m_showMain;
        close();
        if (showMain)
            showMain();
    } else if (m_closeAfterSound) {
        close();
    }
}

void SplashWindow::closeEvent(QCloseEvent* event)
{
    // While run is busy, a close only hides the window and is remembered, so it is not deleted
    // under run; run closes it once the sound ends.
    if (m_running) {
        m_closeAfterSound = true;
        hide();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
