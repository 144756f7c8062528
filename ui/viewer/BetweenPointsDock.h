#pragma once
// The dockable table of the figures between the two time points, one row per channel shown:
// value at point 1 and point 2, difference, minimum, maximum, average, and the time above a
// threshold the user types into the row (as a reading of that channel). The figures come from
// BetweenPoints; the window refills the table whenever the points, the channels or a threshold
// change.
#include "core/chart/BetweenPoints.h"

#include <QColor>
#include <QDockWidget>
#include <QMap>
#include <QVector>

class QLabel;
class QTableWidget;

class BetweenPointsDock : public QDockWidget {
    Q_OBJECT
public:
    enum Column { Channel, Point1, Point2, Difference, Min, Max, Avg, Threshold, SecondsAbove, Columns };

    struct Row {
        int channel = 0;
        QString caption;
        QColor colour;
        QColor textColour;
        BetweenTexts texts;
    };

    explicit BetweenPointsDock(QWidget* parent = nullptr);

    void showRows(const QString& heading, const QVector<Row>& rows);
    // The threshold typed for a channel, as typed (empty when none).
    QString threshold(int channel) const { return m_thresholds.value(channel); }
    void setThreshold(int channel, const QString& typed);
    QTableWidget* table() const { return m_table; }
    QString heading() const;

signals:
    void thresholdsChanged();

private:
    void cellEdited(int row, int column);

    QLabel* m_heading = nullptr;
    QTableWidget* m_table = nullptr;
    QMap<int, QString> m_thresholds;
    QVector<int> m_rowChannels;
    bool m_filling = false;
};
