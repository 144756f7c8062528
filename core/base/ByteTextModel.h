#pragma once
// A text pane's content as the logic holds it: byte text with CR LF kept exactly. Windows show
// it read-only and never take text back from the widget.
#include "core/base/ByteText.h"
#include <QObject>

class ByteTextModel : public QObject {
    Q_OBJECT
public:
    explicit ByteTextModel(QObject* parent = nullptr) : QObject(parent) { }

    const ByteText& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    void set(const ByteText& text);
    void append(const ByteText& text);
    void prepend(const ByteText& text);
    void clear() { set({}); }

signals:
    void changed();

private:
    ByteText m_text;
};
