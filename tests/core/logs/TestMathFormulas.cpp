// Formulas against values worked out by hand on a six-sample log, and every error with the
// character where it is found.
#include "core/logs/math/MathEvaluator.h"
#include "core/logs/math/MathParser.h"

#include <QTest>

namespace {

// E marks an empty sample in expected values; same() compares emptiness through Math::isEmpty
// rather than ==, so E can stand in an expected list whatever its bits are.
constexpr double E = Math::Empty;
using Values = std::vector<double>;

// Six samples, 0.1 s apart; two laps from sample 2 on.
struct SmallLog {
    // The column callback returns columns[k], so each row here must stay in the same order as
    // input.names below.
    std::vector<Values> columns{
        {1000, 2000, 4000, 4000, 3000, 1000}, // RPM
        {10, 20, 0, 40, 50, 60}, // Speed
        {11, 22, 5, 44, 50, 66}, // Whl RR
        {0.9, 0.95, 1.0, 1.05, 1.1, 1.0}, // Lambda-1: a name that looks like a look-back
    };
    // Samples 0 and 1 belong to no lap; the "lap()" row expects exactly this list back.
    Values laps{E, E, 1, 1, 2, 2};
    Math::Input input;

    SmallLog()
    {
        // "Whl RR " carries a trailing blank that the "[ whl rr ]" row must still match.
        // "Lambda-1" is a real name, so [Lambda-1] must resolve to it whole rather than to a
        // look-back on "Lambda".
        input.names = {"RPM", "Speed", "Whl RR ", "Lambda-1"};
        input.samples = 6;
        // The lambda captures this and spans this object's vectors, so a SmallLog must not be
        // copied or moved once built; each test keeps it as a local for the whole evaluate call.
        input.column = [this](int k) { return std::span<const double>(columns[size_t(k)]); };
        input.laps = laps;
    }
};

// Builds failure messages. Empty samples print as "empty" and the rest with up to 10 significant
// digits, so near misses stay visible.
QString show(const Values& v)
{
    QStringList parts;
    for (double x : v)
        parts << (Math::isEmpty(x) ? QStringLiteral("empty") : QString::number(x, 'g', 10));
    return parts.join(QStringLiteral(", "));
}

// Lists match only when they have equal sizes, agree sample by sample on emptiness, and keep
// non-empty values within a relative 1e-9. Below magnitude 1 that becomes an absolute 1e-9.
bool same(const Values& a, const Values& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Math::isEmpty(a[i]) != Math::isEmpty(b[i]))
            return false;
        // The tolerance scales with the expected value. For 7000/3 ≈ 2333.3 it allows about
        // 2.3e-6, which absorbs the rounding in thirds from smooth.
        if (!Math::isEmpty(a[i]) && std::fabs(a[i] - b[i]) > 1e-9 * std::max(1.0, std::fabs(b[i])))
            return false;
    }
    return true;
}

} // namespace

class TestMathFormulas : public QObject {
    Q_OBJECT
private slots:
    void values_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<Values>("expected");
        const double third = 1.0 / 3;
        QTest::newRow("channel") << "[RPM]" << Values{1000, 2000, 4000, 4000, 3000, 1000};
        QTest::newRow("name ignoring case and blanks") << "[ whl rr ]" << Values{11, 22, 5, 44, 50, 66};
        // Sample 0 has nothing one sample before it, so it is empty; every other sample takes its
        // predecessor's value.
        QTest::newRow("look-back 1 sample") << "[RPM-1]" << Values{E, 1000, 2000, 4000, 4000, 3000};
        // Sample 2 gives 4000 - 1000 = 3000 and sample 5 gives 1000 - 4000 = -3000. The first two
        // samples have no reading two back.
        QTest::newRow("difference over 2 samples") << "[RPM] - [RPM - 2]" << Values{E, E, 3000, 2000, -1000, -3000};
        // At 0.1 s per sample, 0.2 s is exactly two samples back.
        QTest::newRow("look-back 0.2 s") << "[Speed@-0.2s]" << Values{E, E, 10, 20, 0, 40};
        // Here 0.15 s falls midway between one and two samples back, and the expected value is the
        // mean of the two. Sample 2 gives (20+10)/2 = 15 and sample 5 gives (50+40)/2 = 45. Sample
        // 1 would reach before the log starts, so it is empty.
        QTest::newRow("look-back between samples") << "[Speed@-0.15s]" << Values{E, E, 15, 10, 20, 45};
        QTest::newRow("name ending in -1 taken whole") << "[Lambda-1]" << Values{0.9, 0.95, 1.0, 1.05, 1.1, 1.0};
        // Sample 0 gives (11-10)/10*100 = 10. Sample 2 divides by a speed of 0 and becomes empty,
        // not infinite. Sample 4 gives (50-50)/50*100 = 0.
        QTest::newRow("slip, empty at speed 0") << "([Whl RR]-[Speed])/[Speed]*100" << Values{10, 10, E, 10, 0, 10};
        QTest::newRow("division by zero") << "[RPM] / 0" << Values{E, E, E, E, E, E};
        // A formula with no channel still yields one value per sample: 2 + 12 - 3 = 11, six times.
        QTest::newRow("precedence") << "2 + 3 * 4 - 6 / 2" << Values(6, 11);
        QTest::newRow("parentheses") << "(2 + 3) * 4" << Values(6, 20);
        // This reads as -(2^2) = -4, not (-2)^2 = 4.
        QTest::newRow("power binds before minus") << "-2^2" << Values(6, -4);
        // This groups as 2^(3^2) = 2^9 = 512; left-to-right grouping would give 64.
        QTest::newRow("power right to left") << "2^3^2" << Values(6, 512);
        QTest::newRow("abs sqrt") << "abs(-3) + sqrt(16)" << Values(6, 7);
        // Speed - 30 is negative for the first three samples, and those come out empty rather than
        // failing the formula.
        QTest::newRow("sqrt below 0") << "sqrt([Speed] - 30)"
                                      << Values{E, E, E, std::sqrt(10), std::sqrt(20), std::sqrt(30)};
        // Sample 0 gives min(10, 35, max(10, 25)) = 10, and sample 3 gives min(40, 35, 40) = 35.
        QTest::newRow("min max") << "min([RPM] / 100, 35, max([Speed], 25))" << Values{10, 20, 25, 35, 30, 10};
        QTest::newRow("comparison and") << "[Speed] > 5 and [Speed] < 45" << Values{1, 1, 0, 1, 0, 0};
        QTest::newRow("or with =") << "[RPM] = 4000 or [Speed] == 60" << Values{0, 0, 1, 1, 0, 1};
        // Because not binds loosely, it applies to the whole difference. The result is 1 only
        // where Speed - 20 is 0, which happens at sample 1.
        QTest::newRow("not binds loosely") << "not [Speed] - 20" << Values{0, 1, 0, 0, 0, 0};
        // Sample 2 gives not 0 = 1, plus 4000 <> 1000 = 1, for a total of 2. Sample 0 gives not 10
        // = 0, plus 1000 <> 1000 = 0.
        QTest::newRow("not, <>") << "(not [Speed]) + ([RPM] <> 1000)" << Values{0, 1, 2, 1, 1, 0};
        QTest::newRow("if") << "if([RPM] >= 4000, 1, [Speed])" << Values{10, 20, 1, 1, 50, 60};
        // At sample 0 the condition is empty, so the result is empty instead of taking the else
        // branch. At sample 1, 10 > 15 is false and gives 0.
        QTest::newRow("if on an empty condition") << "if([Speed@-0.1s] > 15, 1, 0)" << Values{E, 0, 1, 0, 1, 1};
        // A 0.2 s window reaches one sample on each side and is cut at the ends. Sample 0 gives
        // (1000+2000)/2 = 1500; sample 1 gives (1000+2000+4000)/3 = 7000/3.
        QTest::newRow("smooth 0.2 s: one sample either side")
            << "smooth([RPM], 0.2)" << Values{1500, 7000 * third, 10000 * third, 11000 * third, 8000 * third, 2000};
        // The input is {E, E, 10, 20, 0, 40}. Sample 1 averages only sample 2 (10), and sample 2
        // averages 10 and 20 (15). Sample 0 has no readings in its window, so it stays empty.
        // Writing 0.1 * 2 shows that a constant expression counts as fixed seconds.
        QTest::newRow("smooth skips empty samples")
            << "smooth([Speed@-0.2s], 0.1 * 2)" << Values{E, 10, 15, 10, 20, 20};
        // A 0.1 s window reaches no neighbour, so each sample averages only itself.
        QTest::newRow("smooth shorter than a sample keeps the channel")
            << "smooth([Speed], 0.1)" << Values{10, 20, 0, 40, 50, 60};
        // End samples use one-sided steps, for example (20-10)/0.1 = 100. Inner samples span two
        // steps: sample 1 gives (0-10)/0.2 = -50 and sample 3 gives (50-0)/0.2 = 250.
        QTest::newRow("deriv per second") << "deriv([Speed])" << Values{100, -50, 100, 250, 100, 100};
        // Each step adds the mean of two neighbours times 0.1 s. Sample 1 reaches (10+20)/2*0.1 =
        // 1.5, sample 2 adds (20+0)/2*0.1 = 1 to reach 2.5, and so on up to 14.5.
        QTest::newRow("integ trapezoids") << "integ([Speed])" << Values{0, 1.5, 2.5, 4.5, 9, 14.5};
        // The sum starts at 0 on the first non-empty sample (sample 1), and the samples before it
        // stay empty.
        QTest::newRow("integ from the first reading") << "integ([Speed@-0.1s])" << Values{E, 0, 1.5, 2.5, 4.5, 9};
        // Time is counted in seconds from the first sample, so multiplying by 10 gives the sample
        // index.
        QTest::newRow("time") << "time() * 10" << Values{0, 1, 2, 3, 4, 5};
        QTest::newRow("lap") << "lap()" << Values{E, E, 1, 1, 2, 2};
        QTest::newRow("keywords any case") << "NOT 0 AND 1 Or 0" << Values(6, 1);
        QTest::newRow("exponent numbers") << "1.5e3 + .5" << Values(6, 1500.5);
        // The product overflows the double range and becomes empty, not infinite.
        QTest::newRow("too large is empty") << "1e308 * 10" << Values(6, E);
    }
    // Each row gets a fresh SmallLog. A row fails on any error, and otherwise when its values
    // differ from the expected list beyond the tolerance in same().
    void values()
    {
        QFETCH(QString, formula);
        QFETCH(Values, expected);
        SmallLog log;
        const Math::Result r = Math::evaluate(formula, log.input);
        QVERIFY2(r.error.ok(), qPrintable(r.error.message()));
        QVERIFY2(same(r.values, expected),
                 qPrintable(show(r.values) + QStringLiteral("  expected  ") + show(expected)));
    }

    // Positions count characters from 1. A position one past the last character means the formula
    // ended too early.
    void errors_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << "  " << 1 << "the formula is empty";
        // "[RPM] +" is 7 characters long, so the missing value is reported at 8.
        QTest::newRow("ends early") << "[RPM] +" << 8 << "the formula ends where a value is expected";
        QTest::newRow("unclosed channel") << "2 * [RPM" << 5 << "a channel opened with [ is not closed with ]";
        QTest::newRow("bracket in a name") << "[RP[M]" << 4 << "a channel name cannot hold [";
        QTest::newRow("stray ]") << "2 ]" << 3 << "] without a [ before it";
        QTest::newRow("empty brackets") << "1 + [ ]" << 5 << "[] names no channel";
        // The formula has 14 characters, so the end is reported at 15. The message also points
        // back to the "(" at character 5.
        QTest::newRow("unclosed parenthesis")
            << "2 * (3 + [RPM]" << 15
            << "expected \")\" to close the \"(\" at character 5, found the end of the formula";
        QTest::newRow("unknown function") << "1 + sine([RPM])" << 5 << "unknown function \"sine\"";
        QTest::newRow("bare word") << "RPM + 1" << 1
                                   << "\"RPM\" is not a function or value (channels are written in brackets: [RPM])";
        QTest::newRow("time without ()") << "time * 2" << 6 << "time is written time()";
        QTest::newRow("too many arguments") << "abs(1, 2)" << 1 << "abs takes 1 argument: abs(x)";
        QTest::newRow("too few arguments") << "max(1)" << 1 << "max takes at least 2 arguments: max(a, b, ...)";
        QTest::newRow("if with two") << "if(1, 2)" << 1 << "if takes 3 arguments: if(c, a, b)";
        QTest::newRow("lap with an argument") << "lap(1)" << 1 << "lap() takes no argument";
        QTest::newRow("missing comma") << "if(1, 2 3)" << 9 << "expected \",\" or \")\" in if(...), found the number 3";
        QTest::newRow("two values") << "[RPM] 2" << 7 << "the number 2 follows a complete formula";
        QTest::newRow("unknown character") << "3 $ 4" << 3 << "the character \"$\" has no meaning here";
        QTest::newRow("lone !") << "1 ! 2" << 3 << "! stands only in != (use not for negation)";
        QTest::newRow("operator for a value") << "3 * / 4" << 5 << "\"/\" stands where a value is expected";
        QTest::newRow("and for a value") << "1 and or 2" << 7 << "\"or\" stands where a value is expected";
        QTest::newRow("channel the log lacks") << "2 * [Whl RX]" << 5 << "this log has no channel \"Whl RX\"";
        // No channel is named "Gear-1", so the name is read as a look-back on Gear. The error
        // names Gear and points at the "[".
        QTest::newRow("look-back of a channel the log lacks") << "[Gear-1]" << 1 << "this log has no channel \"Gear\"";
        // Position 11 is the "@" in the formula. A positive offset is refused, and the message
        // shows how to write the look-back instead.
        QTest::newRow("look-back ahead in time")
            << "1 + [Speed@0.5s]" << 11 << "a look-back in time is written as [Speed@-0.5s]";
        // Position 15 is where the second argument starts. A channel there is refused because the
        // seconds must not change from sample to sample.
        QTest::newRow("smooth over a channel's seconds")
            << "smooth([RPM], [Speed])" << 15 << "smooth takes a fixed number of seconds, not one that changes";
        // "1 - 1" is a constant expression, so it is accepted in form but refused for its value of
        // 0.
        QTest::newRow("smooth over 0 s") << "smooth([RPM], 1 - 1)" << 15 << "smooth takes a number of seconds above 0";
        QTest::newRow("number too large") << "1e999" << 1 << "the number 1e999 is too large";
        // Deep nesting through calls and deep nesting through minus signs are both refused with
        // the same reason. Each row pins down the character at which the limit is reported.
        QTest::newRow("nested too deep") << QString("abs(").repeated(250) + "1" + QString(250, u')') << 201
                                         << "the formula is nested more than 200 deep";
        QTest::newRow("minus signs too deep")
            << QString(500, u'-') + "1" << 401 << "the formula is nested more than 200 deep";
    }
    // Besides the reason and the position, a failed formula must give the combined message text
    // and no values at all.
    void errors()
    {
        QFETCH(QString, formula);
        QFETCH(int, position);
        QFETCH(QString, reason);
        SmallLog log;
        const Math::Result r = Math::evaluate(formula, log.input);
        QCOMPARE(r.error.reason, reason);
        QCOMPARE(r.error.position, position);
        QCOMPARE(r.error.message(), QStringLiteral("%1 (at character %2)").arg(reason).arg(position));
        QVERIFY(r.values.empty());
    }

    // A one-hour log: look-back and smooth stay exact far from the start (the running sums must not
    // drift) and nothing is read past either end.
    void longLogAgainstDirectSums()
    {
        // 36000 samples at 0.1 s make one hour.
        const qsizetype n = 36000;
        Values rpm(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i)
            rpm[size_t(i)] = 3000 + 2500 * std::sin(double(i) / 37.0) + double(i % 7) * 0.1;
        Math::Input input;
        input.names = {"RPM"};
        input.samples = n;
        input.column = [&](int) { return std::span<const double>(rpm); };
        const Math::Result r = Math::evaluate(QStringLiteral("smooth([RPM] - [RPM-3], 0.5)"), input);
        QVERIFY(r.error.ok());
        QCOMPARE(qsizetype(r.values.size()), n);
        // At sample 0 the window holds no sample with a look-back. Sample 4 is cut at the start
        // and sample 5 is the first full window. Sample 18000 lies far from both ends, and n-1 is
        // cut at the end.
        for (qsizetype i : {qsizetype(0), qsizetype(4), qsizetype(5), qsizetype(18000), n - 1}) {
            double sum = 0;
            int count = 0;
            // The window runs over samples i-2 to i+2 and starts no earlier than 3, because
            // [RPM-3] is empty for samples 0 to 2. For i = 4 this gives samples 3 to 6, which is 4
            // samples.
            for (qsizetype j = std::max<qsizetype>(i - 2, 3); j <= std::min(i + 2, n - 1); ++j, ++count)
                sum += rpm[size_t(j)] - rpm[size_t(j - 3)];
            // When count is 0, no sample in the window has a value, so the result must be empty
            // rather than 0.
            if (count == 0)
                QVERIFY(Math::isEmpty(r.values[size_t(i)]));
            else
                QVERIFY2(std::fabs(r.values[size_t(i)] - sum / count) < 1e-6, qPrintable(QString::number(i)));
        }
    }

    void emptyLogGivesNoValuesAndStillChecksNames()
    {
        SmallLog log;
        // The columns still hold six readings, but the sample count alone decides the output
        // length.
        log.input.samples = 0;
        // With no samples there are no values, yet naming a missing channel is still an error.
        QVERIFY(Math::evaluate(QStringLiteral("deriv([RPM]) + integ([Speed@-1s])"), log.input).values.empty());
        QCOMPARE(Math::evaluate(QStringLiteral("[Oil]"), log.input).error.reason,
                 QStringLiteral("this log has no channel \"Oil\""));
    }
};

QTEST_GUILESS_MAIN(TestMathFormulas)
#include "TestMathFormulas.moc"
