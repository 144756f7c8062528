// The log viewer's analysis beyond the quick keys: the table of figures between the time
// points. The figures come from BetweenPoints; this file binds them to the window.
#include "ui/viewer/LogViewer.h"

#include "core/base/TextFormat.h"
#include "core/chart/ChannelTable.h"
#include "ui/viewer/BetweenPointsDock.h"
#include "ui/viewer/StripChart.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

namespace {

ByteText secondsText(double samples) { return formatNumber(samples / 10.0, "####0.000"); }

} // namespace

void LogViewer::buildAnalysis()
{
    BetweenDock = new BetweenPointsDock(this);
    addDockWidget(Qt::BottomDockWidgetArea, BetweenDock);
    BetweenDock->hide();

    View->addSeparator();
    BetweenPointsTable = BetweenDock->toggleViewAction();
    BetweenPointsTable->setObjectName(QStringLiteral("BetweenPointsTable"));
    BetweenPointsTable->setText(QStringLiteral("&Between Points Table\tT"));
    View->addAction(BetweenPointsTable);

    connect(BetweenDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            refreshBetweenPoints();
    });
    connect(BetweenDock, &BetweenPointsDock::thresholdsChanged, this, &LogViewer::refreshBetweenPoints);
}

void LogViewer::toggleBetweenTable()
{
    BetweenDock->setVisible(!BetweenDock->isVisible());
}

void LogViewer::refreshBetweenPoints()
{
    if (!BetweenDock || BetweenDock->isHidden())
        return;
    const ViewerState& points = m_app.viewer;
    const LogHeaderState& header = points.header;
    QVector<BetweenPointsDock::Row> rows;
    for (int ch = 0; ch < Channels; ++ch) {
        if (!Func[size_t(ch + 1)]->isChecked())
            continue;
        const qint16 type = header.ChannelType[size_t(ch)];
        const auto threshold = BetweenPoints::thresholdFromReading(BetweenDock->threshold(ch), type, header);
        const BetweenFigures figures =
            BetweenPoints::figures(Strip1->data(), ch, points.TimePoint1, points.TimePoint2, threshold);
        BetweenPointsDock::Row row;
        row.channel = ch;
        row.caption = Func[size_t(ch + 1)]->text().replace(QLatin1String("&&"), QLatin1String("&"));
        row.colour = QColor(QRgb(ChannelTable::colour(ch)));
        row.textColour = QColor(QRgb(ChannelTable::textColour(ch)));
        row.texts = BetweenPoints::texts(figures, type, header);
        rows.append(row);
    }
    const QString heading =
        Strip1->pointCount() == 0
            ? QStringLiteral("No log on the chart")
            : QStringLiteral("Point 1 at %1 s, point 2 at %2 s: %3 s apart")
                  .arg(toDisplay(secondsText(points.TimePoint1)), toDisplay(secondsText(points.TimePoint2)),
                       toDisplay(secondsText(points.TimePoint2 - points.TimePoint1)));
    BetweenDock->showRows(heading, rows);
}
