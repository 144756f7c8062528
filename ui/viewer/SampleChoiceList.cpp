/*
 * Lists the sample choices by name, in the same order as m_choices, so item i stands for choice i;
 * several may be selected at once. The first item starts selected and every selection change emits
 * changed. choose sets the selection by name under a signal blocker and emits changed once, and
 * ranges joins the selected choices' sample ranges.
 */
#include "ui/viewer/SampleChoiceList.h"

SampleChoiceList::SampleChoiceList(const QList<SampleChoice>& choices, QWidget* parent)
    : QListWidget(parent), m_choices(choices)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const SampleChoice& c : m_choices)
        addItem(c.name);
    setMaximumWidth(170);
    setToolTip(QStringLiteral("Ctrl-click to read several laps together"));
    if (count() > 0)
        item(0)->setSelected(true);
    connect(this, &QListWidget::itemSelectionChanged, this, &SampleChoiceList::changed);
}

void SampleChoiceList::choose(const QStringList& names)
{
    const QSignalBlocker quiet(this);
    clearSelection();
    bool any = false;
    for (int i = 0; i < count(); ++i)
        if (names.contains(item(i)->text())) {
            item(i)->setSelected(true);
            any = true;
        }
    // When none of the names is offered, the first choice is selected so the list never stays
    // empty.
    if (!any && count() > 0)
        item(0)->setSelected(true);
    emit changed();
}

QStringList SampleChoiceList::chosen() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            out << item(i)->text();
    return out;
}

QList<TimeInBands::Samples> SampleChoiceList::ranges() const
{
    QList<TimeInBands::Samples> out;
    for (int i = 0; i < count() && i < m_choices.size(); ++i)
        if (item(i)->isSelected())
            out += m_choices[i].ranges;
    // With nothing selected the first choice's samples are returned, so callers always get samples
    // when any choice exists.
    if (out.isEmpty() && !m_choices.isEmpty())
        out = m_choices.first().ranges;
    return out;
}
