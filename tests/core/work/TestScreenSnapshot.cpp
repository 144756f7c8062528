/*
 * Drives ScreenSnapshot::readScreens through a ProgrammingLink over the rig's port, with a
 * responder in the dash's place, and checks the text left in Text_ID, the bytes written, the
 * progress bar and the message. One responder counts pages and rows from the request bytes, one
 * drops a page's first row, and one is the simulated dash. A fixed clock keeps the dated header
 * comparable byte for byte.
 */
#include "core/work/ScreenSnapshot.h"
#include "sim/ConfigMemory.h"
#include "sim/SimDash.h"
#include "support/ProgRig.h"
#include <QTemporaryDir>
#include <QTest>

namespace {

// A dash answering row requests with page numbers of its own ("Q1", "Q2" ...).
struct ScreenDash {
    // Zero-based counters; the reply shows the page as a letter ('A' plus page mod 26) and the row
    // plus one, so page 2 row 0 reads "PC row 1".
    int page = 0, row = 0;
    QByteArray answer(const QByteArray& sent)
    {
        const char c = sent.isEmpty() ? 0 : sent[0];
        if (c == '\xFE')
            return QByteArray("Race Dash Mk II SETUP-A01PROG 3.7DASH-0000-ABCD-1") + "\r\n";
        // '$' restarts at the first page, '{' moves to the next page's first row and '}' to the
        // next row; the counters change before the reply is built, so each reply describes the row
        // just asked for.
        if (c == '$')
            page = 0, row = 0;
        else if (c == '{')
            ++page, row = 0;
        else if (c == '}')
            ++row;
        else
            return {};
        const QByteArray text = QByteArray("P") + char('A' + page % 26) + " row " + QByteArray::number(row + 1);
        // The row text sits between a three-byte lead and six trailing letters, padded with dots
        // to 16; the two bytes after those letters ('Q' and page mod 10) are what the expected
        // layout shows as the page number.
        return "abc" + text.leftJustified(16, '.') + "uvwxyz" + "Q" + char('0' + page % 10) + "123";
    }
};

} // namespace

class TestScreenSnapshot : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        ProgRig rig;
        ScreenDash dash;
        rig.port.setResponder([&](const QByteArray& b) { return dash.answer(b); });
        ProgrammingLink link(rig.app);
        ScreenSnapshot snap(link, rig.panes);
        snap.now = [] { return QDateTime(QDate(2026, 1, 2), QTime(9, 8, 7)); };
        QVERIFY(snap.readScreens());

        QByteArray page1 = "PAGE No.Q0\r\n Screen No.(xx)\r\n";
        // Rows go four to a line: each label and text is followed by two spaces and a tab, and
        // every fourth row drops the space after its label and ends the line with CR LF instead.
        for (int r = 1; r <= 16; ++r) {
            const QByteArray text = ("PA row " + QByteArray::number(r)).leftJustified(16, '.');
            const QByteArray label = "(" + QByteArray::number(r).rightJustified(2, '0') + (r % 4 ? ") " : ")");
            page1 += label + text + "  " + (r % 4 ? "\t" : "\r\n");
        }
        page1 += "\r\n";
        const QByteArray head = "Quarvelin Setup Screens Ver 1.0 \r\n\r\nDate Created -\tFriday, January 2, 2026   "
                                "09:08:07 am \r\n\r\nDash Description= Race Dash Mk II \r\n Setup Type= SETUP-A01\r\n"
                                "  Program Type= PROG 3.7\r\n   Dash ID= DASH-0000-ABCD-1\r\n\r\n";
        const QByteArray& text = rig.panes.Text_ID.text();
        QCOMPARE(text.left(head.size() + page1.size()), head + page1);
        QCOMPARE(text.count("PAGE No."), 32);
        QVERIFY(text.contains("PAGE No.Q1\r\n Screen No.(xx)\r\n(01) PB row 1....."));
        QVERIFY(text.contains("(04)PF row 4"));
        QVERIFY(text.endsWith("(16)PF row 16.......  \r\n\r\n"));
        // One identity request, then 32 pages of 16 rows: each page opens with '$' or '{' and asks
        // for its other 15 rows with '}', so 31 '{' follow the first page.
        QCOMPARE(rig.port.written().size(), 1 + 512);
        QCOMPARE(rig.port.written().left(3), QByteArray("\xFE$}"));
        QCOMPARE(rig.port.written().count('{'), 31);
        QCOMPARE(rig.bars.mid(rig.bars.size() - 32).first(), 1);
        QCOMPARE(rig.panes.bar(), 32);
        QCOMPARE(rig.panes.message(), QByteArray("<- Quarvelin Dash Screens ->"));
        QVERIFY(rig.panes.enabled(ProgPanes::Button::READ_ECUscreens));
    }

    // A page whose first row never came has no heading; the read says it is incomplete.
    void missingRows()
    {
        ProgRig rig;
        ScreenDash dash;
        rig.port.setResponder([&](const QByteArray& b) {
            const QByteArray out = dash.answer(b);
            // The dash still counts the dropped '{', so page 2 (the third, letter C) loses only
            // its first row and the later pages keep their numbers.
            return b == "{" && dash.page == 2 ? QByteArray() : out;
        });
        ProgrammingLink link(rig.app);
        ScreenSnapshot snap(link, rig.panes);
        snap.readScreens();
        const QByteArray& text = rig.panes.Text_ID.text();
        QCOMPARE(text.count("PAGE No."), 31);
        QCOMPARE(text.count("(01) PC row 1"), 1); // page 29 only
        QVERIFY(text.contains("(16)PB row 16.......  \r\n\r\n(02) PC row 2"));
        // A missing row does not abort the read: the remaining pages are still fetched, and the
        // count of missing rows comes back in a red message.
        QVERIFY(!text.contains("Timed out"));
        QCOMPARE(snap.missingRows(), 1);
        QCOMPARE(rig.panes.messageColour(), ProgPanes::Colour::Red);
        QVERIFY(rig.panes.message().contains("first page 3 row 1"));
    }

    // The simulated dash's own screens, through the same read.
    void simulatedDash()
    {
        ProgRig rig;
        SimDash dash;
        rig.port.setResponder([&](const QByteArray& b) { return dash.feed(b); });
        ProgrammingLink link(rig.app);
        ScreenSnapshot snap(link, rig.panes);
        snap.readScreens();
        const QByteArray& text = rig.panes.Text_ID.text();
        QCOMPARE(text.count("PAGE No."), 32);
        QVERIFY(text.contains("PAGE No.01\r\n Screen No.(xx)\r\n(01) 01 DISPLAY       "));
        QVERIFY(text.contains("PAGE No.32\r\n"));
        QCOMPARE(snap.missingRows(), 0);
    }
};

QTEST_GUILESS_MAIN(TestScreenSnapshot)
#include "TestScreenSnapshot.moc"
