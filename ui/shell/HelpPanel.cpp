/*
 * Builds a group box of three plain-text labels stacked top to bottom, with a stretch before the
 * third so it sits at the bottom of the frame. The show methods swap the upper two labels between
 * the function-key list (not connected) and the two dash key lists (connected), while the third
 * label carries the port's status line. Each text is a ByteText built by joinLines and turned into
 * a QString by toDisplay before it reaches a label. showConnected leaves the third label alone, so
 * it keeps whatever showPortStatus or showNotConnected last wrote there.
 */
#include "ui/shell/HelpPanel.h"

#include <QLabel>
#include <QVBoxLayout>

HelpPanel::HelpPanel(QWidget* parent) : QGroupBox(QStringLiteral("Help Screens"), parent)
{
    setObjectName(QStringLiteral("Frame1"));
    auto* help = new QVBoxLayout(this);
    // Each label takes plain text, so markup-like characters in the help lines show as typed.
    // Wrapping is off so the tab-indented lines keep their columns, and text is pinned to the top
    // left.
    auto helpLabel = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(false);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    HELP_Label1 = helpLabel(QStringLiteral("HELP_Label1"));
    HELP_Label2 = helpLabel(QStringLiteral("HELP_Label2"));
    HELP_Label3 = helpLabel(QStringLiteral("HELP_Label3"));
    help->addWidget(HELP_Label1);
    help->addWidget(HELP_Label2);
    // The stretch between the second and third labels takes the spare height, so the status label
    // stays at the bottom however long the help text above it is.
    help->addStretch();
    help->addWidget(HELP_Label3);
}

// Hiding the second label leaves only the function-key list. The status label is overwritten here,
// replacing any port settings that showPortStatus wrote earlier.
void HelpPanel::showNotConnected()
{
    HELP_Label1->setVisible(true);
    HELP_Label1->setText(toDisplay(functionKeyHelp()));
    HELP_Label2->setVisible(false);
    HELP_Label3->setText(QStringLiteral("- No CONNECTION to Dash -"));
}

// Both upper labels are made visible again because showNotConnected hid the second. The status
// label is not touched.
void HelpPanel::showConnected()
{
    HELP_Label1->setVisible(true);
    HELP_Label2->setVisible(true);
    HELP_Label1->setText(toDisplay(connectedHelp1()));
    HELP_Label2->setText(toDisplay(connectedHelp2()));
}

void HelpPanel::showPortStatus(const ByteText& settings, int commPort)
{
    // The CR LF pair breaks the plain-text label into two lines: settings on the first, the port
    // number on the second.
    HELP_Label3->setText(QStringLiteral("Port Settings: ") + toDisplay(settings) +
                         QStringLiteral("\r\nPort Status: Com ") + QString::number(commPort));
}

ByteText HelpPanel::functionKeyHelp()
{
    // The empty string becomes a blank line that separates the exit entry from the connection
    // keys.
    return joinLines({"- Function keys -", "  (Ctrl + C) or (Space Bar) - Connect to Quarvelin Dash ",
                      "  (Ctrl + P)  - Setup Comm Port properties ", "  (Ctrl + Q) or (Q) - Disconnect Quarvelin Dash ",
                      "", "  (Ctrl + F4) - EXIT Program"});
}

ByteText HelpPanel::connectedHelp1()
{
    // The later lines start with a tab while the first entry starts with spaces, so they line up
    // differently in the label.
    return joinLines({"- Programmer Navigation Keys -", "  ARROW KEYS   - Scroll between FUNCTION & Adjust points ",
                      "\t  (P) OR (M)   - Switches between VIEW & PROG modes",
                      "\t  (PgUP) & (PgDn)  - Scroll between pages while in PROG mode",
                      "\t  (<) & (>)  - Scroll between pages while in PROG mode"});
}

ByteText HelpPanel::connectedHelp2()
{
    return joinLines({"- Short Cut PROG Keys -", "  (C)- COPY Data from last cell  (Del)- Clear Data cell",
                      "\t  (+)- Fast PROG Increment  (-)  Fast PROG Decrement",
                      "\t  (INS)- Insert Current Data cell for Copying ",
                      "\t  (HOME) or (Enter) - Start up Screen  (S)- Save Dash Config", "", "- Dash Navigation Keys -",
                      "\t  (1)- Data screen 1, (2)- Data screen 2, (3)- Data screen 3",
                      "\t  (4)- Data screen 4, (5)- Timing screen, (H)- Handset screen",
                      "\t  (I)- Info screens ( [- Info pageUP, ] - Info page down )",
                      "\t  (L)- UpLoad ALL LOGs  (K)- UpLoad last LOG (V)- View DaTaLog"});
}

// Holds its own copy of all three lists, in a different order (programmer keys, short cuts, dash
// navigation, then function keys) with blank lines between groups. A key changed in one of the
// lists above must be changed here by hand as well.
ByteText HelpPanel::quickKeysText()
{
    return joinLines({"- Programmer Navigation Keys -",
                      "\t  ARROW KEYS   - Scroll between FUNCTION & Adjust points ",
                      "\t  (P) OR (M)   - Switches between VIEW & PROG modes",
                      "\t  (PgUP) & (PgDn)  - Scroll between pages while in PROG mode",
                      "\t  (<) & (>)  - Scroll between pages while in PROG mode",
                      "",
                      "- Short Cut PROG Keys -",
                      "\t  (C)- COPY Data from last cell  (Del)- Clear Data cell",
                      "\t  (+)- Fast PROG Increment  (-)  Fast PROG Decrement",
                      "\t  (INS)- Insert Current Data cell for Copying ",
                      "\t  (HOME) or (Enter)- Start up Screen  (S)- Save Dash Config",
                      "",
                      "- Dash Navigation Keys -",
                      "\t  (1)- Data screen 1, (2)- Data screen 2, (3)- Data screen 3",
                      "\t  (4)- Data screen 4, (5)- Timing screen, (H)- Handset screen",
                      "\t  (I)- Info screens ( [- Info pageUP, ] - Info page down )",
                      "\t  (L)- UpLoad ALL LOGs  (K)- UpLoad last LOG (V)- View DaTaLog",
                      "",
                      "- Function keys -",
                      "  (Ctrl + C) or (Space Bar) - Connect to Quarvelin Dash ",
                      "  (Ctrl + P)  - Setup Comm Port properties ",
                      "  (Ctrl + Q)  or (Q) - Disconnect Quarvelin Dash ",
                      "",
                      "  (Ctrl + F4)  - EXIT Program"});
}
