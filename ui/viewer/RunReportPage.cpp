/*
 * Lays the run report onto A4 landscape PDF pages at 300 dots per inch, with positions written in
 * inches and converted by in(). chartFor builds an offscreen StripChart of the whole log; write
 * checks the path, draws the title, chart and legend, puts the reference, timing and log notes
 * beside the chart and the statistics and between-points tables below it, then adds pages for
 * timing rows that did not fit and for the band table. Column widths are measured in the bold
 * font, so bold headings and plain rows share one grid. flowTable splits a long table into columns
 * side by side and returns what did not fit.
 */
#include "ui/viewer/RunReportPage.h"

#include "core/chart/ChannelTable.h"
#include "core/chart/ChartData.h"
#include "ui/viewer/StripChart.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <qcustomplot.h>

#include <algorithm>
#include <numeric>

namespace {

// in() multiplies inches by this: the 0.4 in margin is 120 dots.
constexpr int Dpi = 300;
constexpr double Margin = 0.4; // inches

// Per-column widths and one row height, in device units of the painter.
struct TableMetrics {
    QVector<double> widths;
    double line = 0;
    double width() const { return std::accumulate(widths.begin(), widths.end(), 0.0); }
};

TableMetrics measure(const QPainter& p, const QList<QStringList>& rows)
{
    QFont bold = p.font();
    bold.setBold(true);
    const QFontMetricsF metrics(bold, p.device());
    TableMetrics m;
    for (const QStringList& row : rows)
        for (int c = 0; c < row.size(); ++c) {
            if (m.widths.size() <= c)
                m.widths.append(0);
            // Each column is as wide as its widest cell plus two average character widths; a row
            // with more cells than seen so far adds columns.
            m.widths[c] = std::max(m.widths[c], metrics.horizontalAdvance(row[c]) + metrics.averageCharWidth() * 2);
        }
    // Rows are 1.1 font heights apart.
    m.line = metrics.height() * 1.1;
    return m;
}

// Writes rows of cells from (x, y) in columns as wide as their widest cell; the first row in bold
// when it is a heading. Returns the y below the last row. Rows beyond `bottom` are left out.
double drawTable(QPainter& p, const QList<QStringList>& rows, double x, double y, double bottom, bool heading)
{
    if (rows.isEmpty())
        return y;
    const QFont plain = p.font();
    QFont bold = plain;
    bold.setBold(true);
    const TableMetrics m = measure(p, rows);
    // Each cell is narrowed by one character width so right-aligned figures keep a gap before the
    // next column.
    const double gap = QFontMetricsF(bold, p.device()).averageCharWidth();
    // Stops at the first row whose bottom would pass `bottom`; the rows after it are not drawn.
    for (int r = 0; r < rows.size() && y + m.line <= bottom; ++r) {
        p.setFont(heading && r == 0 ? bold : plain);
        double cx = x;
        for (int c = 0; c < rows[r].size(); ++c) {
            // The first column reads left to right, the figures line up on the right.
            const QRectF cell(cx, y, m.widths[c] - gap, m.line);
            p.drawText(cell, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, rows[r][c]);
            cx += m.widths[c];
        }
        y += m.line;
    }
    // The plain font is restored so the caller's font is unchanged after a bold heading row.
    p.setFont(plain);
    return y;
}

// A table with a heading row laid in as many columns side by side as the rows need within
// x..right, from y to bottom, the heading over each column. Returns the rows left over.
QList<QStringList> flowTable(QPainter& p, const QList<QStringList>& table, double x, double right, double y,
                             double bottom, double* below = nullptr)
{
    const TableMetrics m = measure(p, table);
    // Rows that fit, less one for the repeated heading, at least one: 110 dots of height with
    // 20-dot rows fit 5, so 4 data rows go in each column.
    const int perColumn = std::max(int((bottom - y) / m.line) - 1, 1);
    // Columns are spaced by the table's width plus one first-column width of gap.
    const double step = m.width() + m.widths.value(0);
    QList<QStringList> rest = table.mid(1);
    double lowest = y;
    // The first column is always drawn even when too wide; later ones only when they end within
    // `right`. Unplaced rows stay in `rest`.
    for (double cx = x; !rest.isEmpty() && (cx == x || cx + m.width() <= right); cx += step) {
        QList<QStringList> column{table.first()};
        column += rest.mid(0, perColumn);
        rest = rest.mid(perColumn);
        // One dot of slack on `bottom` so rounding does not drop the last row that was counted as
        // fitting.
        lowest = std::max(lowest, drawTable(p, column, cx, y, bottom + 1, true));
    }
    if (below)
        *below = lowest;
    return rest;
}

double drawHeading(QPainter& p, const QString& text, double x, double y)
{
    QFont f = p.font();
    const QFont plain = f;
    f.setBold(true);
    // Headings are bold and 1.5 points larger than the current font, which is restored afterwards.
    f.setPointSizeF(plain.pointSizeF() + 1.5);
    p.setFont(f);
    const double h = QFontMetricsF(f, p.device()).height();
    // The baseline is placed at y plus the ascent, so y is the top of the heading.
    p.drawText(QPointF(x, y + QFontMetricsF(f, p.device()).ascent()), text);
    p.setFont(plain);
    // The next y leaves 1.15 heading heights.
    return y + h * 1.15;
}

// One swatch and caption per channel drawn, in rows across the width.
double drawLegend(QPainter& p, const RunReport& report, double x, double right, double y)
{
    const QFontMetricsF metrics(p.font(), p.device());
    const double line = metrics.height() * 1.15;
    const double swatch = metrics.height() * 1.6;
    double cx = x;
    for (int ch : report.legend) {
        const QString text = report.captions[size_t(ch)];
        // Each entry is swatch, a 1.5-character gap, the caption and a 3-character gap after it.
        const double width = swatch + metrics.averageCharWidth() * 1.5 + metrics.horizontalAdvance(text) +
                             metrics.averageCharWidth() * 3;
        // Wraps to a new row when the entry would pass `right`, except for the first entry of a
        // row, so an entry wider than the space is still drawn.
        if (cx > x && cx + width > right) {
            cx = x;
            y += line;
        }
        const double mid = y + line / 2;
        // The swatch is a stroke 0.35 font heights thick in the channel's trace colour.
        p.setPen(QPen(QColor(QRgb(ChannelTable::traceColour(ch, false))), metrics.height() * 0.35));
        p.drawLine(QPointF(cx, mid), QPointF(cx + swatch, mid));
        p.setPen(Qt::black);
        p.drawText(QRectF(cx + swatch + metrics.averageCharWidth() * 1.5, y, width, line),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        cx += width;
    }
    // Returns the y below the last row, or y unchanged when there is no legend.
    return report.legend.empty() ? y : y + line;
}

} // namespace

namespace RunReportPage {

std::vector<int> firstShown()
{
    std::vector<int> shown;
    // Channels 0 up to, not including, ChannelTable::FirstOptional.
    for (int ch = 0; ch < ChannelTable::FirstOptional; ++ch)
        shown.push_back(ch);
    return shown;
}

std::unique_ptr<StripChart> chartFor(const ChartInput& in)
{
    auto chart = std::make_unique<StripChart>();
    // A fixed 1000 by 500 size and 10 samples per second, as the chart is never shown in a window.
    chart->resize(1000, 500);
    chart->setSamplesPerSecond(10);
    chart->setBackColour(QColor(QRgb(ChannelTable::LightBack)));
    chart->setGridColour(QColor(QRgb(ChannelTable::LightGrid)));
    for (int ch = 0; ch < StripChart::Channels; ++ch) {
        // Each channel is selected before its colour and visibility are set; it is visible only
        // when listed in in.shown.
        chart->setSelectedChannel(ch);
        chart->setChannelColour(QColor(QRgb(ChannelTable::traceColour(ch, false))));
        chart->setChannelVisible(std::find(in.shown.begin(), in.shown.end(), ch) != in.shown.end());
    }
    chart->showLog(*in.log);
    if (in.reference) {
        ChartData reference;
        // Every channel column of the reference is shared into one ChartData, then laid over at
        // in.shift.
        for (int ch = 0; ch < StripChart::Channels; ++ch)
            reference.shareChannel(ch, in.reference->sharedColumn(ch));
        chart->setReference(std::move(reference), in.shift);
    }
    if (!in.gap.empty())
        chart->setDifferenceTrace(in.gap);
    // The view spans every point, so the page shows the whole log.
    chart->setViewLeft(0);
    chart->setViewRight(chart->pointCount());
    return chart;
}

QString write(const QString& path, StripChart& chart, const RunReport& report)
{
    {
        // Opening the file first returns the file's own error text when the path cannot be
        // written.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return probe.errorString();
    }
    QPdfWriter writer(path);
    writer.setResolution(Dpi);
    // Zero page margins: every margin is applied by hand through in(Margin).
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Quarvelin Dash Editor"));
    QCPPainter p;
    if (!p.begin(&writer))
        return QStringLiteral("the PDF could not be started");
    p.setMode(QCPPainter::pmVectorized);
    const QRectF page(0, 0, writer.width(), writer.height());
    auto in = [](double inches) { return inches * Dpi; };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(6.5);
    p.setFont(font);
    p.setPen(Qt::black);

    drawHeading(p, report.title, in(Margin), in(0.25));
    // The chart sits 0.4 in from the left and 0.55 in from the top and is 7.1 by 3.3 in; the side
    // column starts 0.25 in to its right, at 7.75 in.
    const QRectF chartInches(Margin, 0.55, 7.1, 3.3);
    chart.drawOn(p, writer, chartInches);
    // Pen and font are set again so the legend does not depend on what drawOn left on the painter.
    p.setPen(Qt::black);
    p.setFont(font);
    drawLegend(p, report, in(Margin), in(Margin + chartInches.width()), in(chartInches.bottom() + 0.02));

    // Beside the chart: the reference, the timing, then the notes and header.
    const double side = in(Margin + chartInches.width() + 0.25);
    const double right = page.width() - in(Margin);
    double y = in(0.55);
    if (!report.reference.isEmpty()) {
        // The reference's name in a single cell, held above 4.1 in, with 0.05 in after it.
        y = drawTable(p, {{report.reference}}, side, y, in(4.1), false) + in(0.05);
    }
    y = drawHeading(p, report.timingTitle, side, y);
    QList<QStringList> timingLeft;
    // One row or fewer is at most the heading row, so there are no laps to list.
    if (report.timing.size() <= 1) {
        y = drawTable(p, {{QStringLiteral("No timing marks in this log")}}, side, y, in(4.1), false);
    } else {
        // Timing rows fill columns between the side column and the right margin down to 2.5 in; y
        // receives the lowest row drawn, and rows that did not fit are kept for later pages.
        timingLeft = flowTable(p, report.timing, side, right, y, in(2.5), &y);
        QList<QStringList> after;
        if (!timingLeft.isEmpty())
            after << QStringList{QStringLiteral("%1 more on the next page").arg(timingLeft.size())};
        if (!report.best.isEmpty())
            after << QStringList{report.best};
        y = drawTable(p, after, side, y, in(2.85), false);
    }
    y = drawHeading(p, QStringLiteral("Log"), side, y + in(0.1));
    QList<QStringList> info;
    for (const QString& line : report.information)
        info << QStringList{line};
    // Log notes end at 4.15 in; lines past it are left out.
    drawTable(p, info, side, y, in(4.15), false);

    // Below: the statistics in two columns, the figures between the time points beside them.
    const double top = in(chartInches.bottom() + 0.35);
    const double bottom = page.height() - in(Margin);
    drawHeading(p, QStringLiteral("Statistics of the whole log"), in(Margin), top);
    const double rowsTop = top + in(0.2);
    // The statistics split in half, with the heading row copied over the second half: 11 rows
    // (heading and 10) give half = 6, so each column shows the heading and 5 rows.
    const int half = int(report.statistics.size() + 1) / 2;
    const QList<QStringList> first = report.statistics.mid(0, half);
    QList<QStringList> second{report.statistics.first()};
    second += report.statistics.mid(half);
    drawTable(p, first, in(Margin), rowsTop, bottom, true);
    drawTable(p, second, in(Margin + 3.0), rowsTop, bottom, true);
    // The between-points table starts 6 in from the margin, to the right of the two statistics
    // columns.
    const double betweenX = in(Margin + 6.0);
    if (!report.between.isEmpty()) {
        const double b = drawHeading(p, report.betweenTitle, betweenX, top);
        drawTable(p, report.between, betweenX, b, bottom, true);
    } else {
        drawHeading(p, QStringLiteral("No time points set"), betweenX, top);
    }

    // The laps that did not fit run on, page after page, with the heading over each column.
    while (!timingLeft.isEmpty()) {
        if (!writer.newPage())
            return QStringLiteral("the PDF could not take another page");
        const double t = drawHeading(p, report.timingTitle + QStringLiteral(" (continued)"), in(Margin), in(0.25));
        QList<QStringList> table{report.timing.first()};
        table += timingLeft;
        timingLeft = flowTable(p, table, in(Margin), right, t, bottom);
    }
    // The band table shown in the viewer on a page of its own.
    if (!report.bands.isEmpty()) {
        // The band table always starts on a fresh page; its continuation pages start at 0.25 in
        // without a title.
        if (!writer.newPage())
            return QStringLiteral("the PDF could not take another page");
        const double t = drawHeading(p, report.bandsTitle, in(Margin), in(0.25));
        QList<QStringList> left = flowTable(p, report.bands, in(Margin), right, t, bottom);
        while (!left.isEmpty()) {
            if (!writer.newPage())
                return QStringLiteral("the PDF could not take another page");
            QList<QStringList> table{report.bands.first()};
            table += left;
            left = flowTable(p, table, in(Margin), right, in(0.25), bottom);
        }
    }
    // A painter that fails to finish reports its own error.
    if (!p.end())
        return QStringLiteral("the PDF could not be finished");
    return {};
}

QString writeLog(const QString& title, const DecodedLog& log, const QString& pdfPath)
{
    // The chart and the report use the same shown channels, with no reference or gap.
    ChartInput chartInput;
    chartInput.log = &log;
    chartInput.shown = firstShown();
    std::unique_ptr<StripChart> chart = chartFor(chartInput);
    RunReportInput input;
    input.title = title;
    input.log = &log;
    input.shown = chartInput.shown;
    return write(pdfPath, *chart, buildRunReport(input));
}

} // namespace RunReportPage
