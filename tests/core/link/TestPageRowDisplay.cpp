#include "core/link/PageRowDisplay.h"
#include <QTest>

namespace {

// The lit page indicators as a list of indices.
QList<int> litPages(const PageRowDisplay& d)
{
    QList<int> lit;
    for (int i = 0; i < PageRowDisplay::PageIndicators; ++i)
        if (d.page(i))
            lit << i;
    return lit;
}

QList<int> litRows(const PageRowDisplay& d)
{
    QList<int> lit;
    for (int i = 1; i <= PageRowDisplay::RowIndicators; ++i)
        if (d.row(i))
            lit << i;
    return lit;
}

// The lit overlay elements: "L1".."L4", "D1".."D6", "G" (gear), "E" (check engine).
QString overlay(const PageRowDisplay& d)
{
    QStringList lit;
    for (int i = 1; i <= 4; ++i)
        if (d.led(i))
            lit << QStringLiteral("L%1").arg(i);
    for (int i = 1; i <= 6; ++i)
        if (d.data(i))
            lit << QStringLiteral("D%1").arg(i);
    if (d.gear())
        lit << QStringLiteral("G");
    if (d.checkEngine())
        lit << QStringLiteral("E");
    return lit.join(QLatin1Char(' '));
}

} // namespace

class TestPageRowDisplay : public QObject {
    Q_OBJECT
private slots:
    void startState()
    {
        PageRowDisplay d;
        QCOMPARE(litPages(d), QList<int>{0});
        QCOMPARE(litRows(d), QList<int>{});
        QCOMPARE(d.LastPageCode, 0);
        QCOMPARE(d.LastRowCode, 0);
        QCOMPARE(d.caption(), QByteArray("R.P.M."));
        QVERIFY(!d.frame2Visible());
        QVERIFY(!d.ShowPageRow(0, 0).any()); // the codes it starts from redraw nothing
    }

    void pageCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("lit");
        QTest::addColumn<bool>("frame2");
        QTest::newRow("16 first, overlay") << 16 << QList<int>{1} << true;
        QTest::newRow("17 overlay") << 17 << QList<int>{2} << true;
        QTest::newRow("20") << 20 << QList<int>{5} << false;
        QTest::newRow("31 last") << 31 << QList<int>{16} << false;
        QTest::newRow("37 top") << 37 << QList<int>{0} << false;
        for (int code = 32; code <= 36; ++code)
            QTest::newRow(qPrintable(QStringLiteral("%1").arg(code))) << code << QList<int>{} << false;
        QTest::newRow("15") << 15 << QList<int>{} << false;
        QTest::newRow("1") << 1 << QList<int>{} << false;
        QTest::newRow("255") << 255 << QList<int>{} << false;
    }
    void pageCodes()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, lit);
        QFETCH(bool, frame2);
        PageRowDisplay d;
        d.ShowPageRow(16, 0); // overlay shown, so each row must hide it again where it says so
        const PageRowDisplay::Redraw r = d.ShowPageRow(code, 0);
        QCOMPARE(r.pages, code != 16);
        QCOMPARE(litPages(d), lit);
        QCOMPARE(d.frame2Visible(), frame2);
        QCOMPARE(d.LastPageCode, code);
    }

    void sameCodesRedrawNothing()
    {
        PageRowDisplay d;
        QVERIFY(d.ShowPageRow(16, 5).any());
        const PageRowDisplay::Redraw again = d.ShowPageRow(16, 5);
        QVERIFY(!again.pages && !again.rows && !again.overlay);
        // A row change alone leaves the page column alone.
        const PageRowDisplay::Redraw row = d.ShowPageRow(16, 6);
        QVERIFY(!row.pages && row.rows && row.overlay);
        // A page change alone leaves the row strip alone; off the overlay pages the highlights stay.
        const PageRowDisplay::Redraw page = d.ShowPageRow(20, 6);
        QVERIFY(page.pages && !page.rows && !page.overlay);
    }

    void rowCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("lit");
        QTest::newRow("0") << 0 << QList<int>{1};
        QTest::newRow("7") << 7 << QList<int>{8};
        QTest::newRow("15") << 15 << QList<int>{16};
        QTest::newRow("16") << 16 << QList<int>{};
        QTest::newRow("255") << 255 << QList<int>{};
    }
    void rowCodes()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, lit);
        PageRowDisplay d;
        d.ShowPageRow(16, 4);
        QVERIFY(!overlay(d).isEmpty());
        d.ShowPageRow(16, code);
        QCOMPARE(litRows(d), lit);
        if (code > 15)
            QCOMPARE(overlay(d), QString()); // no row: no overlay highlight either
    }

    // Stepping through the rows of both overlay pages as the arrow keys do.
    void overlayTable_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("lit");
        QTest::addColumn<QByteArray>("caption");
        const char* const page16[] = {"L1", "L2", "L3", "L4", "D1", "D2", "D3", "D4",
                                      "D5", "D6", "D1", "D2", "D3", "D4", "D5", "D6"};
        const char* const page17[] = {"L1 L2 L3 L4", "G",  "E",  "",   "D1", "D2", "D3", "D4",
                                      "D5",          "D6", "D1", "D2", "D3", "D4", "D5", "D6"};
        for (int row = 0; row < 16; ++row) {
            const QByteArray c16 = row < 4 ? "R.P.M." : row < 10 ? "DaTa 1" : "DaTa 2";
            const QByteArray c17 = row < 4 ? "R.P.M." : row < 10 ? "DaTa 3" : "DaTa 4";
            QTest::newRow(qPrintable(QStringLiteral("16/%1").arg(row)))
                << 16 << row << QString::fromLatin1(page16[row]) << c16;
            QTest::newRow(qPrintable(QStringLiteral("17/%1").arg(row)))
                << 17 << row << QString::fromLatin1(page17[row]) << c17;
        }
    }
    void overlayTable()
    {
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(QString, lit);
        QFETCH(QByteArray, caption);
        PageRowDisplay d;
        for (int r = 0; r <= row; ++r)
            d.ShowPageRow(page, r);
        QCOMPARE(overlay(d), lit);
        QCOMPARE(d.caption(), caption);
    }

    void rowNineToTenChangesScreen()
    {
        PageRowDisplay d;
        d.ShowPageRow(16, 9);
        QCOMPARE(overlay(d), QStringLiteral("D6"));
        QCOMPARE(d.caption(), QByteArray("DaTa 1"));
        const PageRowDisplay::Redraw r = d.ShowPageRow(16, 10);
        QVERIFY(r.overlay);
        QCOMPARE(overlay(d), QStringLiteral("D1"));
        QCOMPARE(d.caption(), QByteArray("DaTa 2"));
    }

    // A page change keeps the row: the caption names the new page's screen at once.
    void pageChangeInsideAGroupNamesTheRightScreen()
    {
        PageRowDisplay d;
        d.ShowPageRow(16, 4);
        d.ShowPageRow(16, 6);
        QCOMPARE(d.caption(), QByteArray("DaTa 1"));
        d.ShowPageRow(17, 6);
        QCOMPARE(overlay(d), QStringLiteral("D3"));
        QCOMPARE(d.caption(), QByteArray("DaTa 3"));
    }

    // The codes last drawn outlive a disconnect: the overlay comes back only with a new page code.
    void overlayReturnsOnlyWithANewPage()
    {
        PageRowDisplay d;
        QVERIFY(d.ShowPageRow(16, 2).pages);
        QVERIFY(d.frame2Visible());
        // (the window hides Frame2 on disconnect; the same codes after reconnecting redraw nothing)
        QVERIFY(!d.ShowPageRow(16, 2).pages);
        QVERIFY(d.ShowPageRow(17, 2).pages);
        QVERIFY(d.frame2Visible());
    }
};

QTEST_GUILESS_MAIN(TestPageRowDisplay)
#include "TestPageRowDisplay.moc"
