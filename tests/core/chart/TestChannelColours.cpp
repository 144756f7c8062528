// The text on every channel colour is readable (WCAG contrast of at least 4.5:1), and the cursor
// has a colour of its own. The contrast is worked out here apart from the code under test.
#include "core/chart/ChannelTable.h"
#include <QTest>
#include <cmath>

namespace {
double wcagLuminance(quint32 c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    auto part = [&](int shift) { return lin(((c >> shift) & 0xFF) / 255.0); };
    return 0.2126 * part(16) + 0.7152 * part(8) + 0.0722 * part(0);
}
double wcagContrast(quint32 a, quint32 b)
{
    const double x = wcagLuminance(a) + 0.05, y = wcagLuminance(b) + 0.05;
    return x > y ? x / y : y / x;
}
} // namespace

class TestChannelColours : public QObject {
    Q_OBJECT
private slots:
    void everyLabelIsReadable()
    {
        for (int ch = 0; ch < ChannelTable::Channels; ++ch) {
            const quint32 back = ChannelTable::colour(ch), text = ChannelTable::textColour(ch);
            QVERIFY2(text == 0x000000 || text == 0xFFFFFF, qPrintable(QString::number(ch)));
            QVERIFY2(wcagContrast(back, text) >= 4.5, qPrintable(QStringLiteral("channel %1: %2 on %3 is %4:1")
                                                                     .arg(ch)
                                                                     .arg(text, 6, 16, QLatin1Char('0'))
                                                                     .arg(back, 6, 16, QLatin1Char('0'))
                                                                     .arg(wcagContrast(back, text))));
            QVERIFY(std::abs(ChannelTable::contrast(back, text) - wcagContrast(back, text)) < 1e-9);
        }
    }

    // The labels the eye could not read: white on light pink and lilac, red on dark grey.
    void namedColours_data()
    {
        QTest::addColumn<uint>("background");
        QTest::addColumn<uint>("text");
        QTest::newRow("light pink (Ign)") << 0xFF80FFu << 0x000000u;
        QTest::newRow("lilac (Gear)") << 0x8080FFu << 0x000000u;
        QTest::newRow("yellow") << 0xFFFF00u << 0x000000u;
        QTest::newRow("dark grey (Spare)") << 0x404040u << 0xFFFFFFu;
        QTest::newRow("blue") << 0x0000FFu << 0xFFFFFFu;
        QTest::newRow("black") << 0x000000u << 0xFFFFFFu;
    }
    void namedColours()
    {
        QFETCH(uint, background);
        QFETCH(uint, text);
        QCOMPARE(uint(ChannelTable::readableOn(background)), text);
    }

    void theCursorIsNoChannelsColour()
    {
        for (bool dark : {false, true}) {
            const quint32 cursor = ChannelTable::cursorColour(dark);
            for (int ch = 0; ch < ChannelTable::Channels; ++ch) {
                QVERIFY(cursor != ChannelTable::colour(ch));
                QVERIFY(cursor != ChannelTable::traceColour(ch, dark));
            }
            // And it stands out from the chart's background.
            QVERIFY(wcagContrast(cursor, dark ? ChannelTable::DarkBack : ChannelTable::LightBack) >= 3.0);
        }
    }
};

QTEST_GUILESS_MAIN(TestChannelColours)
#include "TestChannelColours.moc"
