#include "ui/shell/SidePanel.h"
#include "ui/shell/HelpPanel.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/KeyCaptureBox.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

QWidget* SidePanel::setupSidePanel(QWidget* parent)
{
    auto* panel = m_panel = new QWidget(parent);
    auto* v = new QVBoxLayout(panel);

    Frame1 = new HelpPanel(panel);
    v->addWidget(Frame1, 1);

    BuFFer_Out = named(new QLabel(QStringLiteral("Data Screen - "), panel), QStringLiteral("BuFFer_Out"));
    REFs_OUTput = named(new QLabel(QStringLiteral("Refs"), panel), QStringLiteral("REFs_OUTput"));
    REFs_OUTput->setTextFormat(Qt::PlainText);
    REFs_OUTput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Rewritten at every poll: they paint their own background, so the window behind them is not
    // repainted each time, and keep one line's height, so the repaint is that line only.
    for (QLabel* polled : {BuFFer_Out, REFs_OUTput}) {
        polled->setAutoFillBackground(true);
        polled->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    BuFFer_Out->setVisible(false);
    REFs_OUTput->setVisible(false);
    v->addWidget(BuFFer_Out);
    v->addWidget(REFs_OUTput);
    v->addStretch(0); // takes the help panel's height while the data panel shows

    BuFFer_Text = named(new QPlainTextEdit(panel), QStringLiteral("BuFFer_Text"));
    BuFFer_Text->setReadOnly(true);
    BuFFer_Text->setPlainText(QStringLiteral("Rx DaTa\n"));
    BuFFer_Text->setMaximumHeight(110);
    BuFFer_Text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    v->addWidget(BuFFer_Text);

    auto* bottom = new QHBoxLayout;
    Programmer = named(new ClickLabel(QStringLiteral("Programmer"), panel), QStringLiteral("Programmer"));
    Programmer->setToolTip(QStringLiteral("Double-click to switch between the help and the data panel"));
    Key_Pressed = named(new KeyCaptureBox(panel), QStringLiteral("Key_Pressed"));
    Key_Pressed->setFixedWidth(60);
    CAPTure_Label = named(new QLabel(panel), QStringLiteral("CAPTure_Label"));
    // Room for an upload's load time from the start, so that the window does not widen (past
    // the screen's edge on a small one) when the first upload ends.
    CAPTure_Label->setText(QStringLiteral("Load Time - \t0:00:00 Secs"));
    CAPTure_Label->setMinimumWidth(CAPTure_Label->sizeHint().width());
    CAPTure_Label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    CAPTure_Label->clear();
    pause = named(new QPushButton(QStringLiteral("Pause"), panel), QStringLiteral("pause"));
    PauseOFF = named(new QPushButton(QStringLiteral("Resume"), panel), QStringLiteral("PauseOFF"));
    Flash = named(new QPushButton(QStringLiteral("F"), panel), QStringLiteral("Flash"));
    Flash->setFixedWidth(36);
    pause->setToolTip(QStringLiteral("Stop the live display and open the configuration programmer (read, save, burn)"));
    PauseOFF->setToolTip(QStringLiteral("Start the live display again after Pause"));
    Flash->setToolTip(QStringLiteral("Open the firmware updater: engine maps, flash and service commands"));
    for (QPushButton* b : {pause, PauseOFF, Flash})
        b->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(Programmer);
    bottom->addWidget(Key_Pressed);
    bottom->addWidget(CAPTure_Label, 1);
    bottom->addWidget(pause);
    bottom->addWidget(PauseOFF);
    bottom->addWidget(Flash);
    v->addLayout(bottom);
    return panel;
}

void SidePanel::toggleDataPanel()
{
    const bool dataShown = BuFFer_Out->isVisibleTo(m_panel->window());
    BuFFer_Out->setVisible(!dataShown);
    REFs_OUTput->setVisible(!dataShown);
    Frame1->setVisible(dataShown);
}

void SidePanel::showRxText(const QString& text)
{
    // Written at every poll: repainted only when its text changes.
    if (BuFFer_Text->toPlainText() != text)
        BuFFer_Text->setPlainText(text);
}
