#include "ui/widgets/PaneView.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {
ByteText forWidget(ByteText text)
{
    text.replace("\r\n", "\n");
    return text;
}
} // namespace

PaneView::PaneView(ByteTextModel& model, QPlainTextEdit* view, bool followEnd)
    : QObject(view), m_model(model), m_view(view), m_follow(followEnd)
{
    show();
    connect(&model, &ByteTextModel::changed, this, &PaneView::show);
}

// A read appends block after block to a text of up to a few hundred kilobytes: only the new
// tail goes into the widget then, not the whole text again.
void PaneView::show()
{
    const ByteText& text = m_model.text();
    // A CR LF split across the old end and the tail would show as two line breaks.
    const bool grows =
        !m_shown.isEmpty() && text.size() > m_shown.size() && text.startsWith(m_shown) && !m_shown.endsWith('\r');
    if (grows) {
        QTextCursor c(m_view->document());
        c.movePosition(QTextCursor::End);
        c.insertText(toDisplay(forWidget(text.mid(m_shown.size()))));
    } else {
        m_view->setPlainText(toDisplay(forWidget(text)));
    }
    m_shown = text;
    if (m_follow)
        m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
}

QString PaneView::colourStyle(ProgPanes::Colour c)
{
    return c == ProgPanes::Colour::Red ? QStringLiteral("color: #d00000;") : QStringLiteral("color: #0000d0;");
}
