/*
 * Draws a picture of the dash. The left panel holds four display lines, the Tx, Rx and REC lamps
 * and a five-key keypad. The right panel holds a column of 17 page marks, a strip of 16 row marks
 * and an overlay frame. The public methods repaint parts of this picture to show the connection
 * state, the status colour, key presses, lamp flashes, recording, and the page, row and overlay
 * state. The display colour and the lamp colours are held only in the widgets and read back from
 * them, so a toggle or a colour change compares against the exact RGB values set here. onKeypad
 * connects the key labels to a sender for the matching command bytes.
 */
#include "ui/shell/DashFace.h"
#include "core/link/LinkBytes.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/ShapeWidget.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QColor rgb(QRgb c) { return QColor::fromRgb(c); }

constexpr QRgb DashPanelColour = 0x1C1C1C;

// Returns the same pointer with its own type, so creating and naming a widget fit in one
// expression.
template <class W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

ShapeWidget* shape(ShapeWidget::Kind kind, const QString& name, QRgb colour, bool filled, QWidget* parent)
{
    auto* s = named(new ShapeWidget(kind, parent), name);
    s->setColour(rgb(colour));
    s->setFilled(filled);
    return s;
}

// The mask drops the alpha byte of the QRgb so it can be compared with the plain RGB constants.
// Any colour other than Green or Red gives Other.
LampColour lampColour(const ShapeWidget* lamp)
{
    const QRgb c = lamp->colour().rgb() & 0xFFFFFF;
    return c == DashFace::Green ? LampColour::Green : c == DashFace::Red ? LampColour::Red : LampColour::Other;
}

void toggleLamp(ShapeWidget* lamp)
{
    // toggledLamp decides the next colour; a lamp showing any other colour is left as it is.
    switch (toggledLamp(lampColour(lamp))) {
    case LampColour::Green: lamp->setColour(rgb(DashFace::Green)); break;
    case LampColour::Red: lamp->setColour(rgb(DashFace::Red)); break;
    case LampColour::Other: break;
    }
}

} // namespace

DashFace::DashFace(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buildDashPanel(), 0);
    row->addWidget(buildIndicatorPanel(), 0);
}

QWidget* DashFace::buildDashPanel()
{
    // The dash itself: the four display lines on their coloured background, the lamps and the keypad.
    auto* panel = named(new QGroupBox(this), QStringLiteral("DashPanel"));
    // The #DashPanel selector styles only the group box itself and is not inherited by its
    // children.
    panel->setStyleSheet(
        QStringLiteral("#DashPanel { background: %1; border-radius: 10px; }").arg(QColor(DashPanelColour).name()));
    auto* v = new QVBoxLayout(panel);

    OutPut1 = named(new QWidget(panel), QStringLiteral("OutPut1"));
    auto* lcdLayout = new QVBoxLayout(OutPut1);
    lcdLayout->setContentsMargins(12, 10, 12, 10);
    lcdLayout->setSpacing(2);
    QFont lcdFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lcdFont.setPointSize(20);
    lcdFont.setBold(true);
    for (int i = 1; i <= 4; ++i) {
        auto* line = named(new QLabel(OutPut1), QStringLiteral("LCD_%1").arg(i));
        line->setFont(lcdFont);
        // The width of 17 'M' characters is reserved, so a line does not change width as its text
        // changes.
        line->setMinimumWidth(QFontMetrics(lcdFont).horizontalAdvance(QString(17, QLatin1Char('M'))));
        // Plain text stops text sent by the dash from being read as rich text or HTML.
        line->setTextFormat(Qt::PlainText);
        QPalette pal = line->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        line->setPalette(pal);
        // Filled from index 1 to 4, matching the loops in setLcdColour and setLines and the read
        // of LCD[1] in lcdColour.
        LCD[size_t(i)] = line;
        lcdLayout->addWidget(line);
    }
    v->addWidget(OutPut1);

    auto* lamps = new QHBoxLayout;
    auto lampCaption = [panel](const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setStyleSheet(QStringLiteral("color: #d0d0d0;"));
        return l;
    };
    led1 = shape(ShapeWidget::Kind::Circle, QStringLiteral("led1"), Green, true, panel);
    led2 = shape(ShapeWidget::Kind::Circle, QStringLiteral("led2"), Red, true, panel);
    Button_REC = shape(ShapeWidget::Kind::Circle, QStringLiteral("Button_REC"), Red, false, panel);
    // The activity lamps flash at every poll, the REC lamp while recording: each paints its own
    // backdrop, so a flash repaints the lamp and not the panels behind it.
    for (ShapeWidget* lamp : {led1, led2, Button_REC})
        lamp->setBackdrop(QColor(DashPanelColour));
    lamps->addWidget(lampCaption(QStringLiteral("Tx")));
    lamps->addWidget(led1);
    lamps->addWidget(lampCaption(QStringLiteral("Rx")));
    lamps->addWidget(led2);
    lamps->addStretch();
    lamps->addWidget(lampCaption(QStringLiteral("REC")));
    lamps->addWidget(Button_REC);
    v->addLayout(lamps);

    // Keypad: a shape per key with a clickable label over it.
    auto* pad = new QGridLayout;
    // The shape and its label share a grid cell. The label is created later, so it is stacked on
    // top and takes the clicks while the shape supplies the colour.
    auto key = [&](ShapeWidget*& s, ClickLabel*& label, const QString& shapeName, const QString& labelName,
                   const QString& caption, QRgb colour, int row, int col) {
        s = shape(ShapeWidget::Kind::RoundedKey, shapeName, colour, true, panel);
        s->setMinimumSize(54, 34);
        label = named(new ClickLabel(caption, panel), labelName);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        label->setCursor(Qt::PointingHandCursor);
        pad->addWidget(s, row, col);
        pad->addWidget(label, row, col);
    };
    // The keys form a cross: up at (0,1), left (1,0), MODE in the middle (1,1), right (1,2) and
    // down (2,1).
    key(button_up, UP_button, QStringLiteral("button_up"), QStringLiteral("UP_button"), QStringLiteral("\u25B2"),
        DarkGrey, 0, 1);
    key(button_left, LEFT_button, QStringLiteral("button_left"), QStringLiteral("LEFT_button"),
        QStringLiteral("\u25C0"), DarkGrey, 1, 0);
    key(button_prog, MODE_button, QStringLiteral("button_prog"), QStringLiteral("MODE_button"), QStringLiteral("MODE"),
        Red, 1, 1);
    key(button_right, RIGHT_button, QStringLiteral("button_right"), QStringLiteral("RIGHT_button"),
        QStringLiteral("\u25B6"), DarkGrey, 1, 2);
    key(button_down, DOWN_button, QStringLiteral("button_down"), QStringLiteral("DOWN_button"),
        QStringLiteral("\u25BC"), DarkGrey, 2, 1);
    v->addLayout(pad);

    auto* caption = new QLabel(QStringLiteral("Quarvelin"), panel);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: #e0e0e0; font-size: 16pt; font-style: italic;"));
    v->addWidget(caption);
    v->addStretch();
    return panel;
}

QWidget* DashFace::buildIndicatorPanel()
{
    // Page column, row strip and the dash-face overlay.
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    auto* pagesAndRows = new QHBoxLayout;
    auto* pageColumn = new QVBoxLayout;
    pageColumn->setSpacing(2);
    pageColumn->addWidget(new QLabel(QStringLiteral("Page"), panel));
    // Index 0 is a filled mark in Blue above the others; indexes 1 to 16 are unfilled Red marks,
    // 17 entries in all.
    PageDIS[0] = shape(ShapeWidget::Kind::Rectangle, QStringLiteral("PageDIS_0"), Blue, true, panel);
    PageDIS[0]->setFixedSize(22, 11);
    pageColumn->addWidget(PageDIS[0]);
    for (int i = 1; i <= 16; ++i) {
        PageDIS[size_t(i)] =
            shape(ShapeWidget::Kind::Rectangle, QStringLiteral("PageDIS_%1").arg(i), Red, false, panel);
        PageDIS[size_t(i)]->setFixedSize(22, 11);
        pageColumn->addWidget(PageDIS[size_t(i)]);
    }
    pageColumn->addStretch();
    pagesAndRows->addLayout(pageColumn);

    auto* right = new QVBoxLayout;
    auto* rowStrip = new QHBoxLayout;
    rowStrip->setSpacing(2);
    for (int i = 1; i <= 16; ++i) {
        RowDIS[size_t(i)] =
            shape(ShapeWidget::Kind::Rectangle, QStringLiteral("RowDIS_%1").arg(i), Yellow, false, panel);
        RowDIS[size_t(i)]->setFixedSize(11, 18);
        rowStrip->addWidget(RowDIS[size_t(i)]);
    }
    right->addWidget(new QLabel(QStringLiteral("Function                 Adjust  "), panel));
    right->addLayout(rowStrip);
    right->addWidget(new QLabel(QStringLiteral("Func        ADJ"), panel));

    Frame2 = named(new QGroupBox(QStringLiteral("Dash OverLay"), panel), QStringLiteral("Frame2"));
    auto* face = new QGridLayout(Frame2);
    auto* brand = new QLabel(QStringLiteral("Quarvelin"), Frame2);
    brand->setStyleSheet(QStringLiteral("font-style: italic; font-weight: bold;"));
    face->addWidget(brand, 0, 0, 1, 4, Qt::AlignCenter);
    for (int i = 1; i <= 4; ++i) {
        Dis_LED[size_t(i)] =
            shape(ShapeWidget::Kind::Circle, QStringLiteral("Dis_LED_%1").arg(i), Yellow, false, Frame2);
        face->addWidget(Dis_LED[size_t(i)], 1, i - 1, Qt::AlignCenter);
    }
    for (int i = 1; i <= 6; ++i) {
        Dis_DATA[size_t(i)] =
            shape(ShapeWidget::Kind::Rectangle, QStringLiteral("Dis_DATA_%1").arg(i), Yellow, false, Frame2);
        Dis_DATA[size_t(i)]->setText(QStringLiteral("DaTa"));
        Dis_DATA[size_t(i)]->setMinimumSize(48, 22);
        // The rows are 2 and 3, three boxes each. The column is (i-1)%3, plus 1 when that is at
        // least 1, so the boxes fill columns 0, 2 and 3 and leave column 1 for the gear. For
        // example, i=2 goes to row 2, column 2, and i=4 to row 3, column 0.
        face->addWidget(Dis_DATA[size_t(i)], 2 + (i - 1) / 3, (i - 1) % 3 + ((i - 1) % 3 >= 1 ? 1 : 0));
    }
    Dis_GeaR_7 = shape(ShapeWidget::Kind::Rectangle, QStringLiteral("Dis_GeaR_7"), Yellow, false, Frame2);
    Dis_GeaR_7->setText(QStringLiteral("G"));
    Dis_GeaR_7->setMinimumSize(28, 46);
    // The gear box spans rows 2 and 3 of column 1, between the two groups of data boxes.
    face->addWidget(Dis_GeaR_7, 2, 1, 2, 1, Qt::AlignCenter);
    Dis_ChkEng_0 = shape(ShapeWidget::Kind::Circle, QStringLiteral("Dis_ChkEng_0"), Yellow, false, Frame2);
    face->addWidget(Dis_ChkEng_0, 4, 0, Qt::AlignCenter);
    DisPage_Label = named(new QLabel(QStringLiteral("R.P.M."), Frame2), QStringLiteral("DisPage_Label"));
    face->addWidget(DisPage_Label, 4, 1, 1, 3, Qt::AlignCenter);
    right->addWidget(Frame2);
    right->addWidget(new QLabel(QStringLiteral("Screen / Mode        Output  "), panel));
    right->addWidget(new QLabel(QStringLiteral("Func        ADJ"), panel));
    right->addStretch();
    pagesAndRows->addLayout(right);
    v->addLayout(pagesAndRows);
    return panel;
}

void DashFace::showConnected()
{
    setLcdColour(Blue);
    showKeypadConnected();
}

// The overlay is hidden and both lamps go back to their starting colours, Green and Red.
void DashFace::showNotConnected()
{
    setLcdColour(DarkGrey);
    setArrowColour(DarkGrey);
    setLines({"<--------------->", "Quarvelin Dash", "Not Connected", "<--------------->"});
    Frame2->setVisible(false);
    resetLamps();
}

// The current colour is read back from the display. It is repainted only when displayColourAfter
// gives a different one, and any result other than Red is painted Blue.
void DashFace::showStatusColour(int statusByte)
{
    const DisplayColour before = lcdColour();
    const DisplayColour after = displayColourAfter(before, statusByte);
    if (after != before)
        setLcdColour(after == DisplayColour::Red ? Red : Blue);
}

// Only the pressed key is recoloured here; showKeypadConnected restores all five key colours.
void DashFace::showKeyPress(KeyAction::Paint paint)
{
    using Paint = KeyAction::Paint;
    switch (paint) {
    case Paint::LeftRed: button_left->setColour(rgb(Red)); break;
    case Paint::UpRed: button_up->setColour(rgb(Red)); break;
    case Paint::RightRed: button_right->setColour(rgb(Red)); break;
    case Paint::DownRed: button_down->setColour(rgb(Red)); break;
    case Paint::ProgGrey: button_prog->setColour(rgb(Grey)); break;
    case Paint::None: break;
    }
}

// Both the lines and their container are painted, so no strip of another colour shows between the
// lines.
void DashFace::setLcdColour(QRgb colour)
{
    for (int i = 1; i <= 4; ++i)
        setBackground(LCD[size_t(i)], rgb(colour));
    setBackground(OutPut1, rgb(colour));
}

DisplayColour DashFace::lcdColour() const
{
    // Only the first line is read, because setLcdColour always paints all four lines together.
    const QRgb c = backgroundOf(LCD[1]).rgb() & 0xFFFFFF;
    return c == Blue       ? DisplayColour::Blue
           : c == Red      ? DisplayColour::Red
           : c == DarkGrey ? DisplayColour::DarkGrey
                           : DisplayColour::Other;
}

void DashFace::setLines(const std::array<ByteText, 4>& lines)
{
    // lines[0] goes to LCD[1], and so on up to lines[3] on LCD[4].
    for (int i = 1; i <= 4; ++i)
        LCD[size_t(i)]->setText(toDisplay(lines[size_t(i - 1)]));
}

void DashFace::setArrowColour(QRgb colour)
{
    for (ShapeWidget* s : {button_up, button_down, button_left, button_right})
        s->setColour(rgb(colour));
}

void DashFace::showKeypadConnected()
{
    setArrowColour(Blue);
    button_prog->setColour(rgb(Red));
}

void DashFace::toggleTxLamp() { toggleLamp(led1); }

void DashFace::toggleRxLamp() { toggleLamp(led2); }

void DashFace::resetLamps()
{
    led1->setColour(rgb(Green));
    led2->setColour(rgb(Red));
}

// Fills the lamp only while recording and currently empty, so repeated calls while recording make
// it blink. A call with false always empties it. For example, an empty lamp becomes filled, and
// the next call while recording empties it again.
void DashFace::showRecording(bool recording) { Button_REC->setFilled(recording && !Button_REC->filled()); }

// Each redraw flag rewrites only its own group. Page marks are indexed from 0 and row marks from
// 1, and the overlay's visibility is updated with the page group.
void DashFace::showPageRow(const PageRowDisplay& d, const PageRowDisplay::Redraw& redraw)
{
    if (redraw.pages) {
        for (int i = 0; i < PageRowDisplay::PageIndicators; ++i)
            PageDIS[size_t(i)]->setFilled(d.page(i));
        Frame2->setVisible(d.frame2Visible());
    }
    if (redraw.rows)
        for (int i = 1; i <= PageRowDisplay::RowIndicators; ++i)
            RowDIS[size_t(i)]->setFilled(d.row(i));
    if (redraw.overlay) {
        for (int i = 1; i <= 4; ++i)
            Dis_LED[size_t(i)]->setFilled(d.led(i));
        for (int i = 1; i <= 6; ++i)
            Dis_DATA[size_t(i)]->setFilled(d.data(i));
        Dis_GeaR_7->setFilled(d.gear());
        Dis_ChkEng_0->setFilled(d.checkEngine());
        DisPage_Label->setText(toDisplay(d.caption()));
    }
}

void DashFace::onKeypad(const std::function<void(const ByteText&)>& send)
{
    // Each label sends one command byte; the pairs tie the UP, DOWN, LEFT, RIGHT and MODE labels
    // to their LinkBytes commands.
    const std::pair<ClickLabel*, char> keys[] = {{UP_button, LinkBytes::KeyUp},
                                                 {DOWN_button, LinkBytes::KeyDown},
                                                 {LEFT_button, LinkBytes::KeyLeft},
                                                 {RIGHT_button, LinkBytes::KeyRight},
                                                 {MODE_button, LinkBytes::ModeSwitch}};
    // Each call adds new connections, so calling this twice would send every key press twice. Each
    // lambda keeps its own copy of send and of its one-byte text.
    for (const auto& [label, command] : keys)
        connect(label, &ClickLabel::pressed, this, [send, c = ByteText(1, command)] { send(c); });
}
