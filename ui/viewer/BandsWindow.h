#pragma once
// Time in bands: a channel of the log, logged or math, cut into bands (round automatic edges or
// edges the user types), the time and share in each over the whole log, the view, the time
// points or a lap, as a table and a bar chart.
#include "core/chart/AnalysisColumns.h"

#include <QWidget>
#include <memory>

class BandsChart;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class SampleChoiceList;

class BandsWindow : public QWidget {
    Q_OBJECT
public:
    explicit BandsWindow(std::shared_ptr<const AnalysisColumns> columns, QWidget* parent = nullptr);

    void choose(const QString& channel, const QString& edges = {},
                const QStringList& samples = {QStringLiteral("Whole log")});
    const TimeInBands::Result& result() const { return m_result; }

    enum Column { From, To, Seconds, Share, Columns };

    // The table as it shows, its heading row first (the run report prints it), and what it
    // counts: "Time in bands of RPM: Lap 2, Lap 3".
    QList<QStringList> tableRows() const;
    QString title() const;

private:
    std::shared_ptr<const AnalysisColumns> m_columns;
    QComboBox* m_channel = nullptr;
    QLineEdit* m_edges = nullptr;
    SampleChoiceList* m_samples = nullptr;
    QLabel* m_error = nullptr;
    QTableWidget* m_table = nullptr;
    BandsChart* m_chart = nullptr;
    TimeInBands::Result m_result;

    void recount();
};
