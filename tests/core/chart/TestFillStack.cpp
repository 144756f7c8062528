/*
 * Checks stackFills, which lays coloured spans over a column of pixels, against oneByOne, a plain
 * loop that blends each span into each pixel it covers in the given order. Every data row uses a
 * 40-pixel column that starts at zero. Its spans nest, touch, run past either end, are empty, or
 * are drawn at random up to MaxFillSpans.
 */
#include "core/chart/FillStack.h"

#include <QTest>
#include <algorithm>
#include <random>
#include <vector>

// Lets QTest carry a span list as a data column.
Q_DECLARE_METATYPE(std::vector<FillSpan>)

namespace {

// Alpha is passed to premultiplied and to stackFills, and oneByOne blends with 255 minus it.
constexpr quint32 Alpha = 110;

// The plain way: every span blended into every pixel it covers, one span after another.
std::vector<quint32> oneByOne(int length, const std::vector<FillSpan>& spans)
{
    std::vector<quint32> column(size_t(length), 0u);
    // Each span is clipped to the column. A span whose end comes before its start, or that lies
    // wholly outside the column, touches nothing.
    for (const FillSpan& s : spans)
        for (int v = std::max(s.from, 0); v <= std::min(s.to, length - 1); ++v)
            column[size_t(v)] = blendOver(column[size_t(v)], s.colour, 255 - Alpha);
    return column;
}

} // namespace

class TestFillStack : public QObject {
    Q_OBJECT
private slots:
    // The stacked column equals the one blended span by span, order and all.
    void sameAsBlendingOneByOne_data()
    {
        QTest::addColumn<std::vector<FillSpan>>("spans");
        const quint32 red = premultiplied(0xff0000, Alpha), green = premultiplied(0x00ff00, Alpha),
                      blue = premultiplied(0x0000ff, Alpha);
        QTest::newRow("none") << std::vector<FillSpan>{};
        QTest::newRow("one") << std::vector<FillSpan>{{3, 9, red}};
        QTest::newRow("nested, both orders")
            << std::vector<FillSpan>{{2, 20, red}, {5, 8, green}, {5, 8, red}, {0, 30, blue}};
        QTest::newRow("touching and one-pixel")
            << std::vector<FillSpan>{{0, 4, red}, {5, 5, green}, {5, 9, blue}, {9, 9, red}};
        QTest::newRow("past both ends and empty")
            << std::vector<FillSpan>{{-10, 3, red}, {30, 99, green}, {50, 60, blue}, {7, 6, red}, {-5, -1, green}};
        // A fixed seed keeps the random row the same on every run. Positions from -5 to 45 fall
        // past both ends of the 40-pixel column.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> place(-5, 45);
        std::uniform_int_distribution<quint32> rgb(0, 0xffffff);
        std::vector<FillSpan> many;
        for (int i = 0; i < MaxFillSpans; ++i) {
            const int a = place(random), b = place(random);
            many.push_back({std::min(a, b), std::max(a, b), premultiplied(rgb(random), Alpha)});
        }
        QTest::newRow("as many as it takes, at random") << many;
    }
    void sameAsBlendingOneByOne()
    {
        QFETCH(std::vector<FillSpan>, spans);
        constexpr int Length = 40;
        std::vector<quint32> column(Length, 0u);
        stackFills(column.data(), Length, spans.data(), int(spans.size()), Alpha);
        QCOMPARE(column, oneByOne(Length, spans));
    }

    void leavesUncoveredPixelsAlone()
    {
        // A pixel under the span comes out as the span's own colour, not blended with the
        // 0xdeadbeef already there. Pixels outside the span keep their old value.
        std::vector<quint32> column(10, 0xdeadbeefu);
        const FillSpan span{3, 4, premultiplied(0x123456, Alpha)};
        stackFills(column.data(), 10, &span, 1, Alpha);
        QCOMPARE(column[2], 0xdeadbeefu);
        QCOMPARE(column[3], span.colour);
        QCOMPARE(column[5], 0xdeadbeefu);
    }
};

QTEST_GUILESS_MAIN(TestFillStack)
#include "TestFillStack.moc"
