#include "ui/viewer/RunReportPage.h"

#include "core/chart/ChannelTable.h"
#include "ui/viewer/ChartSink.h"
#include "ui/viewer/StripChart.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <qcustomplot.h>

namespace {

constexpr int Dpi = 300;
constexpr double Margin = 0.4; // inches

// Writes rows of cells from (x, y) in columns as wide as their widest cell; the first row in bold
// when it is a heading. Returns the y below the last row. Rows beyond `bottom` are left out.
double drawTable(QPainter& p, const QList<QStringList>& rows, double x, double y, double bottom, bool heading)
{
    if (rows.isEmpty())
        return y;
    const QFont plain = p.font();
    QFont bold = plain;
    bold.setBold(true);
    const QFontMetricsF metrics(bold, p.device());
    QVector<double> widths;
    for (const QStringList& row : rows)
        for (int c = 0; c < row.size(); ++c) {
            if (widths.size() <= c)
                widths.append(0);
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(row[c]) + metrics.averageCharWidth() * 2);
        }
    const double line = metrics.height() * 1.1;
    for (int r = 0; r < rows.size() && y + line <= bottom; ++r) {
        p.setFont(heading && r == 0 ? bold : plain);
        double cx = x;
        for (int c = 0; c < rows[r].size(); ++c) {
            // The first column reads left to right, the figures line up on the right.
            const QRectF cell(cx, y, widths[c] - metrics.averageCharWidth(), line);
            p.drawText(cell, (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, rows[r][c]);
            cx += widths[c];
        }
        y += line;
    }
    p.setFont(plain);
    return y;
}

double drawHeading(QPainter& p, const QString& text, double x, double y)
{
    QFont f = p.font();
    const QFont plain = f;
    f.setBold(true);
    f.setPointSizeF(plain.pointSizeF() + 1.5);
    p.setFont(f);
    const double h = QFontMetricsF(f, p.device()).height();
    p.drawText(QPointF(x, y + QFontMetricsF(f, p.device()).ascent()), text);
    p.setFont(plain);
    return y + h * 1.15;
}

} // namespace

namespace RunReportPage {

QString write(const QString& path, StripChart& chart, const RunReport& report)
{
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            return probe.errorString();
    }
    QPdfWriter writer(path);
    writer.setResolution(Dpi);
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
    const QRectF chartInches(Margin, 0.55, 7.1, 3.55);
    chart.drawOn(p, writer, chartInches);
    p.setPen(Qt::black);
    p.setFont(font);

    // Beside the chart: the timing, then the notes and header.
    const double side = in(Margin + chartInches.width() + 0.25);
    double y = drawHeading(p, report.timingTitle, side, in(0.55));
    if (report.timing.size() <= 1)
        y = drawTable(p, {{QStringLiteral("No timing marks in this log")}}, side, y, in(4.1), false);
    else
        y = drawTable(p, report.timing, side, y, in(2.6), true);
    y = drawHeading(p, QStringLiteral("Log"), side, y + in(0.1));
    QList<QStringList> info;
    for (const QString& line : report.information)
        info << QStringList{line};
    drawTable(p, info, side, y, in(4.15), false);

    // Below: the statistics in two columns, the figures between the time points beside them.
    const double top = in(chartInches.bottom() + 0.15);
    const double bottom = page.height() - in(Margin);
    drawHeading(p, QStringLiteral("Statistics of the whole log"), in(Margin), top);
    const double rowsTop = top + in(0.2);
    const int half = int(report.statistics.size() + 1) / 2;
    const QList<QStringList> first = report.statistics.mid(0, half);
    QList<QStringList> second{report.statistics.first()};
    second += report.statistics.mid(half);
    drawTable(p, first, in(Margin), rowsTop, bottom, true);
    drawTable(p, second, in(Margin + 3.45), rowsTop, bottom, true);
    const double betweenX = in(Margin + 6.95);
    if (!report.between.isEmpty()) {
        const double b = drawHeading(p, report.betweenTitle, betweenX, top);
        drawTable(p, report.between, betweenX, b, bottom, true);
    } else {
        drawHeading(p, QStringLiteral("No time points set"), betweenX, top);
    }
    if (!p.end())
        return QStringLiteral("the PDF could not be finished");
    return {};
}

std::unique_ptr<StripChart> chartOf(const ByteText& dataLog, ViewerState& state, LogHeaderInfo& header)
{
    auto chart = std::make_unique<StripChart>();
    chart->resize(1000, 500);
    chart->setSamplesPerSecond(10);
    chart->setBackColour(QColor(QRgb(ChannelTable::LightBack)));
    chart->setGridColour(QColor(QRgb(ChannelTable::LightGrid)));
    for (int ch = 0; ch < StripChart::Channels; ++ch) {
        chart->setSelectedChannel(ch);
        chart->setChannelColour(QColor(QRgb(ChannelTable::traceColour(ch, false))));
        chart->setChannelVisible(ch < ChannelTable::FirstOptional);
    }
    ChartSink sink(*chart, state);
    const LogDecodeResult decoded = decodeLog(dataLog, state.header, sink);
    sink.finish();
    header = decoded.header;
    header.status = decoded.status;
    chart->setViewLeft(0);
    chart->setViewRight(chart->pointCount());
    return chart;
}

QString writeLog(const QString& title, const ByteText& dataLog, const QString& pdfPath, bool& decodeFailed)
{
    ViewerState state;
    LogHeaderInfo header;
    std::unique_ptr<StripChart> chart = chartOf(dataLog, state, header);
    decodeFailed = !header.status.ok();
    if (decodeFailed)
        return header.status.message;
    RunReportInput input;
    input.title = title;
    input.dataLog = &dataLog;
    input.header = &state.header;
    input.data = &chart->data();
    for (int k = 0; k < kLogChannels; ++k)
        input.captions[size_t(k)] =
            header.captions ? (*header.captions)[size_t(k)] : channelCaption(k, "channel " + QByteArray::number(k));
    return write(pdfPath, *chart, buildRunReport(input));
}

} // namespace RunReportPage
