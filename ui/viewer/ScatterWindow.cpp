/*
 * Builds a window that plots one channel against another over the chosen samples, rebuilding the
 * points on every change to the X, Y or colour box or to the sample list. The constructor fills
 * the boxes from the shared columns, wires them to replot and plots once. Each replot collects the
 * finite X/Y pairs with their sample numbers, and a colour value when colouring is on, then hands
 * them to the view. The view's hover signal feeds the read-out label, and its click signal is
 * turned back into a sample number for the viewer. Saving asks for a path, encodes a grab of the
 * view as PNG in memory and writes the bytes in one go.
 */
#include "ui/viewer/ScatterWindow.h"

#include "core/base/SaveWhole.h"
#include "core/base/TextFormat.h"
#include "core/base/UserPrompts.h"
#include "core/logs/math/MathInput.h"
#include "ui/viewer/SampleChoiceList.h"
#include "ui/viewer/ScatterView.h"

#include <QBuffer>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// replot tells these two entries from channel names by their text, not by their position in the
// box.
const QString NoColour = QStringLiteral("None");
const QString ByLap = QStringLiteral("Lap");

QComboBox* combo(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}
} // namespace

ScatterWindow::ScatterWindow(std::shared_ptr<const AnalysisColumns> columns, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), m_columns(std::move(columns)), m_prompts(prompts)
{
    setObjectName(QStringLiteral("ScatterWindow"));
    setWindowTitle(QStringLiteral("Scatter Plot"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_x = combo("ScatterX", this);
    m_y = combo("ScatterY", this);
    m_colour = combo("ScatterColour", this);
    m_x->addItems(m_columns->names);
    m_y->addItems(m_columns->names);
    m_colour->addItem(NoColour);
    // The Lap entry is offered only when the log has laps, so the channel names start at a varying
    // index in this box; replot looks a colour channel up by name for that reason.
    if (!m_columns->laps.empty())
        m_colour->addItem(ByLap);
    m_colour->addItems(m_columns->names);
    m_samples = new SampleChoiceList(m_columns->choices, this);
    m_samples->setObjectName(QStringLiteral("ScatterSamples"));
    // Y starts on the second channel so the first plot is not a channel against itself.
    if (m_columns->names.size() > 1)
        m_y->setCurrentIndex(1);

    m_save = new QPushButton(QStringLiteral("Save &PNG..."), this);
    m_save->setObjectName(QStringLiteral("ScatterSave"));
    m_pointLabel = new QLabel(this);
    m_pointLabel->setObjectName(QStringLiteral("ScatterPointLabel"));
    m_pointLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_view = new ScatterView(this);

    auto* controls = new QHBoxLayout;
    const std::pair<const char*, QComboBox*> labelled[] = {{"&X:", m_x}, {"&Y:", m_y}, {"&Colour:", m_colour}};
    for (const auto& [text, box] : labelled) {
        auto* label = new QLabel(QLatin1String(text), this);
        label->setBuddy(box);
        controls->addWidget(label);
        controls->addWidget(box);
        // Connected only after the boxes are filled and Y is set, so building the window triggers
        // no replot until the explicit one at the end.
        connect(box, &QComboBox::currentIndexChanged, this, &ScatterWindow::replot);
    }
    controls->addStretch();
    controls->addWidget(m_save);
    auto* body = new QHBoxLayout;
    auto* side = new QVBoxLayout;
    auto* samplesLabel = new QLabel(QStringLiteral("&Samples:"), this);
    samplesLabel->setBuddy(m_samples);
    side->addWidget(samplesLabel);
    side->addWidget(m_samples, 1);
    body->addLayout(side);
    body->addWidget(m_view, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(body, 1);
    layout->addWidget(m_pointLabel);
    connect(m_samples, &SampleChoiceList::changed, this, &ScatterWindow::replot);

    connect(m_view, &ScatterView::hovered, this, &ScatterWindow::showPoint);
    connect(m_view, &ScatterView::clicked, this, [this](qsizetype point) {
        // Ignores -1 and any index outside the current points, then passes on the sample the point
        // stands for rather than the point's index.
        if (point >= 0 && size_t(point) < m_view->points().sample.size())
            emit sampleClicked(m_view->points().sample[size_t(point)]);
    });
    connect(m_save, &QPushButton::clicked, this, &ScatterWindow::save);
    resize(900, 560);
    replot();
}

// A name the box does not hold leaves that box's choice as it was; the final replot runs even when
// no box changed and so emitted nothing.
void ScatterWindow::choose(const QString& x, const QString& y, const QString& colour, const QStringList& samples)
{
    m_x->setCurrentText(x);
    m_y->setCurrentText(y);
    m_colour->setCurrentText(colour);
    m_samples->choose(samples);
    replot();
}

void ScatterWindow::replot()
{
    const AnalysisColumns& c = *m_columns;
    const int xi = m_x->currentIndex(), yi = m_y->currentIndex();
    ScatterView::Points points;
    points.xName = m_x->currentText();
    points.yName = m_y->currentText();
    const QString colour = m_colour->currentText();
    // ci stays -1 for the None and Lap entries and for a name the columns do not know, and then
    // colouring falls back to None.
    const int ci = colour == NoColour || colour == ByLap ? -1 : c.indexOf(colour);
    points.colouring = colour == ByLap ? ScatterView::Colouring::Lap
                       : ci >= 0       ? ScatterView::Colouring::Channel
                                       : ScatterView::Colouring::None;
    if (xi >= 0 && yi >= 0 && xi < int(c.readings.size()) && yi < int(c.readings.size())) {
        const std::vector<double>& xs = c.readings[size_t(xi)];
        const std::vector<double>& ys = c.readings[size_t(yi)];
        // Each range is inclusive at both ends. For example, with samples 0..2 and X unreadable at
        // sample 1, two points result, standing for samples 0 and 2.
        for (const TimeInBands::Samples& r : TimeInBands::distinct(m_samples->ranges(), c.samples())) {
            for (qsizetype i = r.first; i <= r.last; ++i) {
                // A point needs finite X and Y only; its colour value may still be non-finite.
                if (!std::isfinite(xs[size_t(i)]) || !std::isfinite(ys[size_t(i)]))
                    continue;
                points.x.push_back(xs[size_t(i)]);
                points.y.push_back(ys[size_t(i)]);
                points.sample.push_back(i);
                // A colour value is pushed only for Lap or Channel colouring, so colour is either
                // empty or as long as x, y and sample.
                if (points.colouring == ScatterView::Colouring::Lap)
                    points.colour.push_back(size_t(i) < c.laps.size() ? c.laps[size_t(i)] : Math::Empty);
                else if (ci >= 0)
                    points.colour.push_back(c.readings[size_t(ci)][size_t(i)]);
            }
        }
    }
    m_pointLabel->setText(QStringLiteral("%1 points; point at one to read it, click to move the chart's cursor there")
                              .arg(points.x.size()));
    m_view->setPoints(std::move(points));
}

void ScatterWindow::showPoint(qsizetype point)
{
    const ScatterView::Points& p = m_view->points();
    // The view reports -1 on leaving every point; the label then keeps its last text.
    if (point < 0 || size_t(point) >= p.sample.size())
        return;
    const qsizetype sample = p.sample[size_t(point)];
    const auto reading = [](double v) { return QString::fromLatin1(formatNumber(v, "0.###")); };
    QString text = QStringLiteral("%1 s   %2 %3   %4 %5")
                       .arg(QString::fromLatin1(formatNumber(double(sample) / m_columns->samplesPerSecond, "0.0")),
                            p.xName, reading(p.x[size_t(point)]), p.yName, reading(p.y[size_t(point)]));
    if (p.colouring == ScatterView::Colouring::Lap && size_t(point) < p.colour.size())
        text += QStringLiteral("   lap %1").arg(reading(p.colour[size_t(point)]));
    else if (p.colouring == ScatterView::Colouring::Channel && size_t(point) < p.colour.size())
        text += QStringLiteral("   %1 %2").arg(m_colour->currentText(), reading(p.colour[size_t(point)]));
    m_pointLabel->setText(text);
}

QString ScatterWindow::savePng(const QString& path) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into memory first, so nothing is written to the path when encoding fails.
    if (!m_view->grab().toImage().save(&buffer, "PNG"))
        return QStringLiteral("the plot could not be turned into a PNG");
    // saveWhole's text is passed on as the reason; an empty string means the file was written.
    return saveWhole(path, bytes);
}

void ScatterWindow::save()
{
    const QString path =
        m_prompts.saveFileName(QStringLiteral("Save Scatter Plot"), QStringLiteral("PNG images (*.png)"));
    // An empty path means the user cancelled the prompt.
    if (path.isEmpty())
        return;
    if (const QString why = savePng(path); !why.isEmpty())
        m_prompts.message(BoxIcon::Exclamation, QStringLiteral("The plot could not be saved."), BoxButtons::Ok,
                          QStringLiteral("Save Scatter Plot"), why);
}
