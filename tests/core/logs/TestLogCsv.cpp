/*
 * Checks that LogCsv::write gives, cell for cell, what FormatReading gives for a reading and what
 * plainNumber gives for a raw value. All channels are filled with hand-picked edge values and
 * random ones, and each channel gets a type. Each data row of both the formatted and the raw
 * output is then compared with a row that Csv::row builds from the single-value formatters.
 */
#include "core/base/CsvWriter.h"
#include "core/base/TextFormat.h"
#include "core/logs/FormatReading.h"
#include "core/logs/LogCsv.h"
#include "core/logs/LogMarkers.h"

#include <QRandomGenerator>
#include <QTest>

// The CSV writer gives, cell for cell, the readings FormatReading gives and the raw values
// plainNumber gives, however it gets there.
class TestLogCsv : public QObject {
    Q_OBJECT
private slots:
    void cellsEqualTheOneFormatter()
    {
        LogCsv::Channels channels;
        // A fixed seed makes the values the same on each run, so a failing cell can be reproduced.
        QRandomGenerator random(14);
        const double specials[] = {
            0,    -0.05, 0.05, 13.9,   -13.95, 902, 65.435, 1.005, 12345678901.449, 1e-5, 0.0001, 123456789012345.0,
            1e15, 1e20,  -2.5, 7.25e-3};
        const int n = 400;
        for (int k = 0; k < kLogChannels; ++k)
            for (int i = 0; i < n; ++i) {
                const double scale = std::pow(10.0, random.bounded(-5, 13));
                // The first rows take the special values, rotated by k so each channel meets them
                // in its own order. Later rows are random over scales 1e-5 to 1e12, shifted by
                // -0.3 so about a third are negative.
                const double v = i < int(std::size(specials)) ? specials[(i + k) % std::size(specials)]
                                                              : (random.generateDouble() - 0.3) * scale;
                // Every third value is rounded to hundredths, so short decimals and exact halves
                // reach the rounding.
                channels[size_t(k)].push_back(i % 3 == 0 ? std::round(v * 100) / 100 : v);
            }
        LogHeaderState state;
        const qint16 types[] = {1, 2, 4, 10, 11, 12, 21, 23, 26, 61, 64, 65, 0, 3, 40, 58};
        for (int k = 0; k < kLogChannels; ++k)
            state.ChannelType[size_t(k)] = types[k % std::size(types)];
        // Bar and lap mode 2 match the true, true passed to FormatReading below.
        state.PressUnit = "b";
        state.LogMode = "2";
        std::array<ByteText, kLogChannels> names;
        names.fill("n");
        for (bool raw : {false, true}) {
            const QList<QByteArray> rows =
                LogCsv::write(channels, names, state, raw, LogCsv::allSamples(n)).split('\n');
            // Split on newline gives the header row, n data rows and the empty piece after the
            // last newline.
            QCOMPARE(rows.size(), n + 2);
            for (int i = 0; i < n; ++i) {
                // The first cell is the time, a tenth of a second per sample: row 15 reads 1.5.
                QList<ByteText> expected{formatNumber(i / 10.0, "0.0")};
                for (int k = 0; k < kLogChannels; ++k) {
                    const double v = channels[size_t(k)][size_t(i)];
                    expected << (raw ? plainNumber(v) : FormatReading(state.ChannelType[size_t(k)], v, true, true));
                }
                // split removed each row's newline, so it is added back to compare with Csv::row.
                QCOMPARE(rows[i + 1] + '\n', Csv::row(expected));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLogCsv)
#include "TestLogCsv.moc"
