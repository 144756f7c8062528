/*
 * Counts the time one channel of shared analysis columns spends in each band and shows it as a
 * table and a chart. The channel box, the edges field and the sample list each trigger recount.
 * recount rebuilds m_result from scratch and then refills both views. choose sets all three
 * controls programmatically and finishes with its own recount. tableRows and title read back what
 * is currently shown.
 */
#include "ui/viewer/BandsWindow.h"

#include "core/base/TextFormat.h"
#include "core/logs/LogMarkers.h"
#include "ui/viewer/BandsChart.h"
#include "ui/viewer/SampleChoiceList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

BandsWindow::BandsWindow(std::shared_ptr<const AnalysisColumns> columns, QWidget* parent)
    : QWidget(parent, Qt::Window), m_columns(std::move(columns))
{
    setObjectName(QStringLiteral("BandsWindow"));
    setWindowTitle(QStringLiteral("Time in Bands"));
    // The window deletes itself when closed. The shared_ptr keeps the columns alive for as long as
    // the window needs them.
    setAttribute(Qt::WA_DeleteOnClose);

    m_channel = new QComboBox(this);
    m_channel->setObjectName(QStringLiteral("BandsChannel"));
    // A combo index doubles as an index into readings, and recount checks that it is in range
    // before using it.
    m_channel->addItems(m_columns->names);
    m_edges = new QLineEdit(this);
    m_edges->setObjectName(QStringLiteral("BandsEdges"));
    m_edges->setPlaceholderText(QStringLiteral("automatic, or edges such as 0,2000,4000"));
    m_edges->setClearButtonEnabled(true);
    m_samples = new SampleChoiceList(m_columns->choices, this);
    m_samples->setObjectName(QStringLiteral("BandsSamples"));
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("BandsError"));
    m_error->setStyleSheet(QStringLiteral("color: #c00000"));
    m_table = new QTableWidget(0, Columns, this);
    m_table->setObjectName(QStringLiteral("BandsTable"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Seconds"), QStringLiteral("Share")});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_chart = new BandsChart(this);

    auto* controls = new QHBoxLayout;
    const std::pair<const char*, QWidget*> labelled[] = {{"&Channel:", m_channel}, {"&Edges:", m_edges}};
    for (const auto& [text, widget] : labelled) {
        auto* label = new QLabel(QLatin1String(text), this);
        label->setBuddy(widget);
        controls->addWidget(label);
        // Only the edges field stretches. The channel box keeps its natural width.
        controls->addWidget(widget, widget == m_edges ? 1 : 0);
    }
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(m_chart);
    auto* side = new QVBoxLayout;
    auto* samplesLabel = new QLabel(QStringLiteral("&Samples:"), this);
    samplesLabel->setBuddy(m_samples);
    side->addWidget(samplesLabel);
    side->addWidget(m_samples, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(side);
    body->addWidget(split, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_error);
    layout->addLayout(body, 1);

    connect(m_channel, &QComboBox::currentIndexChanged, this, &BandsWindow::recount);
    connect(m_samples, &SampleChoiceList::changed, this, &BandsWindow::recount);
    // Only editingFinished recounts the typed edges, so partial typing does not redraw. choose
    // sets the text without that signal and therefore recounts itself.
    connect(m_edges, &QLineEdit::editingFinished, this, &BandsWindow::recount);
    resize(760, 520);
    // The first count runs here, so the table and chart show the initial channel as soon as the
    // window opens.
    recount();
}

void BandsWindow::choose(const QString& channel, const QString& edges, const QStringList& samples)
{
    m_channel->setCurrentText(channel);
    m_edges->setText(edges);
    m_samples->choose(samples);
    recount();
}

void BandsWindow::recount()
{
    const int k = m_channel->currentIndex();
    // Clearing the result first means any error, or a channel index out of range, ends with an
    // empty table and a "No readings" chart.
    m_result = {};
    m_error->clear();
    if (k >= 0 && k < int(m_columns->readings.size())) {
        const std::vector<double>& values = m_columns->readings[size_t(k)];
        const QList<TimeInBands::Samples> ranges = m_samples->ranges();
        std::vector<double> edges;
        // Typed edges override the automatic ones, and text that is only spaces counts as blank. A
        // parse error is shown and stops the count below.
        if (!m_edges->text().trimmed().isEmpty()) {
            const TimeInBands::EdgesParse typed = TimeInBands::parseEdges(m_edges->text());
            if (!typed.error.isEmpty())
                m_error->setText(typed.error);
            edges = typed.edges;
        } else {
            edges = TimeInBands::automaticEdges(values, ranges);
        }
        // Fewer than two edges bound no band, so an error is shown instead of a count.
        if (m_error->text().isEmpty() && edges.size() < 2)
            m_error->setText(QStringLiteral("%1 has no reading in these samples").arg(m_channel->currentText()));
        else if (m_error->text().isEmpty())
            m_result = TimeInBands::timeInBands(values, edges, ranges, m_columns->samplesPerSecond);
    }
    m_table->setRowCount(int(m_result.bands.size()));
    for (int row = 0; row < int(m_result.bands.size()); ++row) {
        const TimeInBands::Band& b = m_result.bands[size_t(row)];
        // Open ends read "below" and "above" instead of a number. A share of 0.256 shows as "25.6
        // %".
        const QString texts[Columns] = {b.below() ? QStringLiteral("below") : QString::fromLatin1(plainNumber(b.from)),
                                        b.above() ? QStringLiteral("above") : QString::fromLatin1(plainNumber(b.to)),
                                        QString::fromLatin1(formatNumber(b.seconds, "0.0")),
                                        QString::fromLatin1(formatNumber(b.share * 100, "0.0")) + QStringLiteral(" %")};
        for (int c = 0; c < Columns; ++c) {
            // setRowCount has already trimmed old rows, and setItem lets the table own, and
            // replace, each cell's item.
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, c, item);
        }
    }
    m_chart->setBands(m_result);
}

QList<QStringList> BandsWindow::tableRows() const
{
    QList<QStringList> rows;
    QStringList heading;
    for (int c = 0; c < Columns; ++c)
        heading << m_table->horizontalHeaderItem(c)->text().remove(QLatin1Char('&'));
    rows << heading;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < Columns; ++c)
            row << (m_table->item(r, c) ? m_table->item(r, c)->text() : QString());
        rows << row;
    }
    return rows;
}

QString BandsWindow::title() const
{
    const QStringList chosen = m_samples->chosen();
    // With no samples chosen this reads, for example, "Time in bands of RPM: Whole log".
    return QStringLiteral("Time in bands of %1: %2")
        .arg(m_channel->currentText(),
             chosen.isEmpty() ? QStringLiteral("Whole log") : chosen.join(QStringLiteral(", ")));
}
