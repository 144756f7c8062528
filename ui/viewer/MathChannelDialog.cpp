/*
 * Edits a list of math channels in a dialog: the list on the left picks the current channel
 * (m_current), whose name, formula, unit and decimals fill the form on the right and are copied
 * back into m_channels on every edit. m_filling is raised while the code fills widgets itself, so
 * the signals those fills emit do not loop back into selectChannel or edited. Each change reruns
 * refreshPreview, which checks the name, parses the formula and, when a preview callback was
 * given, summarises and plots its values using only the channels listed before the current one.
 * accept closes only once every name is accepted, every formula is non-empty and the library file
 * has been saved.
 */
#include "ui/viewer/MathChannelDialog.h"

#include "core/base/TextFormat.h"
#include "core/logs/math/MathParser.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The preview's values as one line across the box, min-max per pixel column.
class PreviewPlot : public QWidget {
public:
    explicit PreviewPlot(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PreviewPlot"));
        setMinimumHeight(90);
    }
    // Takes the values by value and moves them in, then schedules a repaint; an empty vector
    // leaves just the framed white box.
    void setValues(std::vector<double> values)
    {
        m_values = std::move(values);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(0xc0c0c0));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // First pass: the overall range of the finite values only, so empty (non-finite) samples
        // never stretch the scale.
        double lo = 0, hi = 0;
        bool any = false;
        for (double v : m_values)
            if (std::isfinite(v)) {
                lo = any ? std::min(lo, v) : v;
                hi = any ? std::max(hi, v) : v;
                any = true;
            }
        if (!any)
            return;
        // A flat series would divide by zero below; widening hi by one puts every value at the top
        // of the box, since (hi - v) / (hi - lo) is then 0.
        if (hi == lo)
            hi = lo + 1;
        // The box is inset 2 px left and 3 px top and bottom (hence height - 6); w is at least 1
        // so the column division below never divides by zero.
        const int w = std::max(1, width() - 4), h = height() - 6;
        p.setPen(QColor(0x2f6fbf));
        const size_t n = m_values.size();
        for (int x = 0; x < w; ++x) {
            // Column x covers samples [n*x/w, n*(x+1)/w): with n = 1000 and w = 250, column 3
            // covers 12..15. With fewer samples than columns, e.g. n = 100 and w = 400, `to` is
            // forced to from + 1, so each sample fills four columns.
            const size_t from = n * size_t(x) / size_t(w), to = std::max(from + 1, n * size_t(x + 1) / size_t(w));
            double a = 0, b = 0;
            bool seen = false;
            for (size_t i = from; i < std::min(to, n); ++i)
                if (std::isfinite(m_values[i])) {
                    a = seen ? std::min(a, m_values[i]) : m_values[i];
                    b = seen ? std::max(b, m_values[i]) : m_values[i];
                    seen = true;
                }
            if (seen)
                p.drawLine(QPointF(2 + x, 3 + (hi - a) / (hi - lo) * h), QPointF(2 + x, 3 + (hi - b) / (hi - lo) * h));
        }
    }

private:
    std::vector<double> m_values;
};

// A list widget under the given object name, owned by the parent.
QListWidget* pickList(const char* name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    return list;
}

} // namespace

MathChannelDialog::MathChannelDialog(QList<MathChannel> channels, QStringList logChannels, Preview preview,
                                     QString libraryPath, QWidget* parent)
    : QDialog(parent), m_channels(std::move(channels)), m_logChannels(std::move(logChannels)),
      m_preview(std::move(preview)), m_path(std::move(libraryPath))
{
    setObjectName(QStringLiteral("MathChannelDialog"));
    setWindowTitle(QStringLiteral("Math Channels"));

    m_list = pickList("MathChannelList", this);
    m_add = new QPushButton(QStringLiteral("&New"), this);
    m_add->setObjectName(QStringLiteral("MathAdd"));
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    m_remove->setObjectName(QStringLiteral("MathRemove"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("MathName"));
    m_formula = new QLineEdit(this);
    m_formula->setObjectName(QStringLiteral("MathFormula"));
    m_formula->setPlaceholderText(QStringLiteral("e.g. ([Whl RR]-[Speed])/[Speed]*100"));
    m_formula->setMinimumWidth(380);
    m_unit = new QLineEdit(this);
    m_unit->setObjectName(QStringLiteral("MathUnit"));
    m_decimals = new QSpinBox(this);
    m_decimals->setObjectName(QStringLiteral("MathDecimals"));
    // The spin box cannot leave 0..MathLibrary::MaxDecimals, so a channel's decimals stay in that
    // range.
    m_decimals->setRange(0, MathLibrary::MaxDecimals);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("FormulaError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #c00000"));
    m_previewText = new QLabel(this);
    m_previewText->setObjectName(QStringLiteral("PreviewText"));
    m_previewText->setWordWrap(true);
    m_previewPlot = new PreviewPlot(this);
    m_functions = pickList("FunctionList", this);
    // Each function item shows its usage, has its help as tooltip and keeps name plus "()" under
    // Qt::UserRole as the text to insert.
    for (const Math::FunctionInfo& f : Math::functions()) {
        auto* item = new QListWidgetItem(QLatin1String(f.usage), m_functions);
        item->setToolTip(QLatin1String(f.help));
        item->setData(Qt::UserRole, QLatin1String(f.name) + QStringLiteral("()"));
    }
    // Fixed entries whose inserted text differs from what is shown: picking "[X-1]" inserts only
    // "-1" and "[X@-0.5s]" only "@-0.5s" at the cursor; "and" is inserted with spaces around it.
    for (const auto& [usage, help, insert] :
         {std::tuple{"time()", "seconds from the first sample", "time()"},
          std::tuple{"lap()", "the lap number (empty outside a lap)", "lap()"},
          std::tuple{"[X-1]", "X one sample back", "-1"}, std::tuple{"[X@-0.5s]", "X half a second back", "@-0.5s"},
          std::tuple{"+ - * / ^", "arithmetic; / by 0 is empty", "+"},
          std::tuple{"< <= > >= = <>", "comparisons: 1 or 0", ">"},
          std::tuple{"and or not", "logic: 1 or 0", " and "}}) {
        auto* item = new QListWidgetItem(QLatin1String(usage), m_functions);
        item->setToolTip(QLatin1String(help));
        item->setData(Qt::UserRole, QLatin1String(insert));
    }
    // Channel picks carry no Qt::UserRole data, which is how insertPick knows to wrap them in
    // brackets.
    m_channelPicks = pickList("ChannelPickList", this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("MathButtons"));

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Math channels:"), this));
    left->addWidget(m_list, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(m_add);
    listButtons->addWidget(m_remove);
    left->addLayout(listButtons);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), m_name);
    form->addRow(QStringLiteral("&Formula:"), m_formula);
    form->addRow(QStringLiteral("&Unit:"), m_unit);
    form->addRow(QStringLiteral("&Decimals:"), m_decimals);
    auto* picks = new QGridLayout;
    picks->addWidget(new QLabel(QStringLiteral("Functions (double-click to insert):"), this), 0, 0);
    picks->addWidget(new QLabel(QStringLiteral("Channels:"), this), 0, 1);
    picks->addWidget(m_functions, 1, 0);
    picks->addWidget(m_channelPicks, 1, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(m_error);
    right->addLayout(picks, 1);
    right->addWidget(new QLabel(QStringLiteral("Preview on the loaded log:"), this));
    right->addWidget(m_previewText);
    right->addWidget(m_previewPlot);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_buttons);

    connect(m_list, &QListWidget::currentRowChanged, this, &MathChannelDialog::selectChannel);
    connect(m_add, &QPushButton::clicked, this, &MathChannelDialog::addChannel);
    connect(m_remove, &QPushButton::clicked, this, &MathChannelDialog::removeChannel);
    // textEdited fires only for typing, not for setText, whereas the spin box's valueChanged also
    // fires on setValue; that is why edited checks m_filling.
    for (QLineEdit* edit : {m_name, m_formula, m_unit})
        connect(edit, &QLineEdit::textEdited, this, &MathChannelDialog::edited);
    connect(m_decimals, &QSpinBox::valueChanged, this, &MathChannelDialog::edited);
    // Items with inserted text under Qt::UserRole insert that; others are channel names put in
    // brackets, so picking Speed inserts "[Speed]".
    const auto insertPick = [this](QListWidgetItem* item) {
        const QVariant insert = item->data(Qt::UserRole);
        insertIntoFormula(insert.isValid() ? insert.toString() : QStringLiteral("[%1]").arg(item->text()));
    };
    connect(m_functions, &QListWidget::itemActivated, this, insertPick);
    connect(m_channelPicks, &QListWidget::itemActivated, this, insertPick);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &MathChannelDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &MathChannelDialog::reject);

    // The list is filled before selecting; an empty library starts with one fresh channel so the
    // form always edits something.
    fillList();
    if (m_channels.isEmpty())
        addChannel();
    else
        selectChannel(0);
    resize(900, 600);
}

void MathChannelDialog::fillList()
{
    // clear() and addItem() emit currentRowChanged; m_filling makes selectChannel ignore those so
    // m_current is not moved while the list is rebuilt.
    m_filling = true;
    m_list->clear();
    for (const MathChannel& c : m_channels)
        m_list->addItem(c.name.isEmpty() ? QStringLiteral("(no name)") : c.name);
    // Restores the highlight on the current channel; -1 leaves nothing selected.
    m_list->setCurrentRow(m_current);
    m_filling = false;
}

void MathChannelDialog::fillChannelPicks()
{
    // Log channels first, then only the math channels before the current one, as a formula may use
    // only those; the list is rebuilt on each selection since that set depends on m_current.
    m_channelPicks->clear();
    m_channelPicks->addItems(m_logChannels);
    // The math channels before this one may be used in it.
    for (int i = 0; i < m_current && i < m_channels.size(); ++i)
        m_channelPicks->addItem(m_channels[i].name);
}

void MathChannelDialog::selectChannel(int index)
{
    // Rejects reentry from the list's own signal and any index outside m_channels.
    if (m_filling || index < 0 || index >= m_channels.size())
        return;
    m_current = index;
    // Held while the form is filled: setCurrentRow would otherwise re-enter here and the spin
    // box's setValue would call edited.
    m_filling = true;
    m_list->setCurrentRow(index);
    const MathChannel& c = m_channels[index];
    m_name->setText(c.name);
    m_formula->setText(c.formula);
    m_unit->setText(c.unit);
    m_decimals->setValue(c.decimals);
    m_filling = false;
    fillChannelPicks();
    refreshPreview();
}

void MathChannelDialog::insertIntoFormula(const QString& text)
{
    // With no channel there is no formula to write into.
    if (m_current < 0)
        return;
    m_formula->insert(text);
    // A function is written with its brackets: leave the cursor between them.
    if (text.endsWith(QLatin1String("()")) && text != QLatin1String("time()") && text != QLatin1String("lap()"))
        m_formula->cursorBackward(false);
    m_formula->setFocus();
    // Called directly so the channel and preview follow the inserted text.
    edited();
}

void MathChannelDialog::edited()
{
    // Ignores changes made while the form is being filled and edits with no channel selected.
    if (m_filling || m_current < 0)
        return;
    MathChannel& c = m_channels[m_current];
    c.name = m_name->text();
    c.formula = m_formula->text();
    c.unit = m_unit->text();
    c.decimals = m_decimals->value();
    // Only the current item's text is updated, not the whole list, so the selection and scroll
    // stay as they are.
    if (QListWidgetItem* item = m_list->item(m_current))
        item->setText(c.name.isEmpty() ? QStringLiteral("(no name)") : c.name);
    refreshPreview();
}

void MathChannelDialog::addChannel()
{
    // Candidate names must avoid every log channel and every math channel; "Math 1", "Math 2", ...
    // are tried until nameProblem returns empty, so with Math 1 and Math 2 taken the new one is
    // Math 3.
    QStringList taken = m_logChannels;
    for (const MathChannel& c : m_channels)
        taken << c.name;
    QString name = QStringLiteral("Math 1");
    for (int n = 2; !MathLibrary::nameProblem(name, taken).isEmpty(); ++n)
        name = QStringLiteral("Math %1").arg(n);
    // Appended last, so the new channel may use every other channel in its formula.
    m_channels.append(MathChannel{name, {}, {}, 2});
    m_current = int(m_channels.size()) - 1;
    fillList();
    selectChannel(m_current);
    m_formula->setFocus();
}

void MathChannelDialog::removeChannel()
{
    if (m_current < 0 || m_current >= m_channels.size())
        return;
    m_channels.removeAt(m_current);
    // Keeps the same position or moves to the new last one: removing index 2 of three gives 1;
    // removing the only channel gives -1.
    m_current = std::min(m_current, int(m_channels.size()) - 1);
    fillList();
    if (m_current >= 0)
        selectChannel(m_current);
    else {
        // With nothing left the form is blanked under m_filling so edited does not run; the
        // decimals spin box keeps its value.
        m_filling = true;
        for (QLineEdit* edit : {m_name, m_formula, m_unit})
            edit->clear();
        m_filling = false;
        m_error->clear();
        m_previewText->clear();
        static_cast<PreviewPlot*>(m_previewPlot)->setValues({});
    }
}

QString MathChannelDialog::nameProblem(int index) const
{
    // Names are checked against the log's channels and every other math channel; the channel's own
    // entry is left out so it does not clash with itself.
    QStringList taken = m_logChannels;
    for (int i = 0; i < m_channels.size(); ++i)
        if (i != index)
            taken << m_channels[i].name;
    return MathLibrary::nameProblem(m_channels[index].name, taken);
}

void MathChannelDialog::refreshPreview()
{
    auto* plot = static_cast<PreviewPlot*>(m_previewPlot);
    // Everything is cleared first so a stale error or preview never outlives the change that made
    // it wrong.
    m_error->clear();
    m_previewText->clear();
    plot->setValues({});
    if (m_current < 0)
        return;
    const MathChannel& c = m_channels[m_current];
    // Checks run in order and stop at the first failure: the name, an empty formula (silently, no
    // error), the parse, the absence of a preview callback, then the evaluation itself.
    if (const QString why = nameProblem(m_current); !why.isEmpty()) {
        m_error->setText(why);
        return;
    }
    if (c.formula.trimmed().isEmpty())
        return;
    if (const Math::Parse p = Math::parse(c.formula); !p.error.ok()) {
        m_error->setText(p.error.message());
        return;
    }
    if (!m_preview) {
        m_previewText->setText(QStringLiteral("No log loaded: the formula reads well."));
        return;
    }
    // Only the channels before the current one are passed along with the formula, matching what
    // the pick list offers.
    const Math::Result r = m_preview(m_channels.mid(0, m_current), c.formula);
    if (!r.error.ok()) {
        m_error->setText(r.error.message());
        return;
    }
    // Statistics count finite values only; the rest are reported as empty. Values {1, NaN, 3} give
    // Min 1, Max 3, Avg 2 and "1 of 3 samples empty".
    double lo = 0, hi = 0, sum = 0;
    qsizetype count = 0;
    for (double v : r.values)
        if (std::isfinite(v)) {
            lo = count ? std::min(lo, v) : v;
            hi = count ? std::max(hi, v) : v;
            sum += v;
            ++count;
        }
    const auto text = [&](double v) { return QString::fromLatin1(MathLibrary::formatValue(v, c.decimals)); };
    const qsizetype empty = qsizetype(r.values.size()) - count;
    m_previewText->setText(count == 0 ? QStringLiteral("Every one of the %1 samples is empty.").arg(r.values.size())
                                      : QStringLiteral("Min %1   Max %2   Avg %3 %4   (%5 of %6 samples empty)")
                                            .arg(text(lo), text(hi), text(sum / double(count)), c.unit.trimmed(),
                                                 QString::number(empty), QString::number(r.values.size())));
    // The plot gets every value, empty ones included; it skips them itself.
    plot->setValues(r.values);
}

void MathChannelDialog::accept()
{
    // The first channel with a bad name is selected before its error is set, because selectChannel
    // runs refreshPreview, which clears m_error.
    for (int i = 0; i < m_channels.size(); ++i) {
        if (const QString why = nameProblem(i); !why.isEmpty()) {
            selectChannel(i);
            m_error->setText(why);
            return;
        }
    }
    // Runs only after every name passes, so a name error is shown before any missing formula.
    for (int i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].formula.trimmed().isEmpty()) {
            selectChannel(i);
            m_error->setText(QStringLiteral("\"%1\" has no formula: write one or remove the channel")
                                 .arg(m_channels[i].name.trimmed()));
            return;
        }
    }
    // A failed save keeps the dialog open with the edits intact; QDialog::accept is reached only
    // when all three checks pass.
    if (const QString why = MathLibrary::save(m_path, m_channels); !why.isEmpty()) {
        m_error->setText(QStringLiteral("The library could not be saved to %1: %2").arg(m_path, why));
        return;
    }
    QDialog::accept();
}
