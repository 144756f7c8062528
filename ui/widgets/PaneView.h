#pragma once
// The one way a window shows a pane of byte text (the programmer's and the updater's panes):
// bound to its model, CR LF pairs as line breaks, and a growing text appended, not set again.
#include "core/base/ByteTextModel.h"
#include "core/work/ProgPanes.h"

#include <QObject>
#include <QString>

class QPlainTextEdit;

class PaneView : public QObject {
public:
    // Shows the model in view from now on (owned by view). followEnd: keep the last line in sight.
    PaneView(ByteTextModel& model, QPlainTextEdit* view, bool followEnd);

    // The text colour of a message or a pane, as a style sheet rule.
    static QString colourStyle(ProgPanes::Colour c);

private:
    void show();

    ByteTextModel& m_model;
    QPlainTextEdit* m_view;
    bool m_follow;
    ByteText m_shown;
};
