#pragma once
// The configuration image as a table of values that can be changed one at a time: every
// change goes into the image text (which stays what is saved and burned), can be undone, and
// is told apart from what the dash held at the last read.
#include "core/base/ByteTextModel.h"
#include "core/config/ConfigImage.h"
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class ImageEdits : public QObject {
    Q_OBJECT
public:
    explicit ImageEdits(ByteTextModel& text, QObject* parent = nullptr);

    // All eight sections can be read (only then is there a table to show and edit).
    bool readable() const { return m_parse.ok; }
    // The text holds an image at all (nothing read or opened yet: it does not).
    bool holdsImage() const { return ConfigImage::summary(m_text.text()).has_value(); }
    // Why not: "section 3, line 52: ...".
    const ByteText& problem() const { return m_parse.error; }
    // Value offset (0..255) of section n (1..8).
    int value(int section, int offset) const;
    // What the dash held there at the last read (the image as first opened when no read was
    // made); none before either.
    std::optional<int> readValue(int section, int offset) const;
    bool changedSinceRead(int section, int offset) const;

    // Why the typed text is not a value (empty when it is one: 0..255 in decimal digits).
    static ByteText refusal(const QString& input);
    // Sets the value typed; returns the refusal, or empty when the image text was rewritten.
    ByteText edit(int section, int offset, const QString& input);
    bool canUndo() const { return !m_undo.isEmpty(); }
    // Puts back the value the last edit replaced.
    bool undo();

    // The text now holds what the dash held: the highlight is measured from it.
    void startFromRead();
    // The text was replaced by a file or a backup: earlier edits cannot be undone into it; the
    // last read stays the measure.
    void startFromFile();

signals:
    // The values, the highlight or the undo list changed.
    void changed();

private:
    void reparse();
    bool set(int section, int offset, int value);

    struct Step {
        int section, offset, before;
    };
    ByteTextModel& m_text;
    ConfigImage::ImageParse m_parse;
    std::optional<ConfigImage::Blocks> m_read;
    QList<Step> m_undo;
};
