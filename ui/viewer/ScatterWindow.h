#pragma once
// The scatter (XY) window: any two channels of a log, logged or math, over the whole log, the
// view, the time points or a lap, coloured by lap or by a third channel. The point under the
// mouse is named with its time and readings; a click asks the viewer to move its cursor there.
#include "core/chart/AnalysisColumns.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class SampleChoiceList;
class ScatterView;
class UserPrompts;

class ScatterWindow : public QWidget {
    Q_OBJECT
public:
    ScatterWindow(std::shared_ptr<const AnalysisColumns> columns, UserPrompts& prompts, QWidget* parent = nullptr);

    // Picks by name, as the combo boxes offer them (for the viewer and for tests).
    void choose(const QString& x, const QString& y, const QString& colour = QStringLiteral("None"),
                const QStringList& samples = {QStringLiteral("Whole log")});
    // Writes the plot as a PNG; returns why it could not, or nothing.
    QString savePng(const QString& path) const;

    ScatterView* view() const { return m_view; }

signals:
    // A point was clicked: the viewer moves its cursor to this sample.
    void sampleClicked(qsizetype sample);

private:
    std::shared_ptr<const AnalysisColumns> m_columns;
    UserPrompts& m_prompts;
    QComboBox* m_x = nullptr;
    QComboBox* m_y = nullptr;
    QComboBox* m_colour = nullptr;
    SampleChoiceList* m_samples = nullptr;
    QLabel* m_pointLabel = nullptr;
    QPushButton* m_save = nullptr;
    ScatterView* m_view = nullptr;

    void replot();
    void showPoint(qsizetype point);
    void save();
};
