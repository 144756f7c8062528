#pragma once
// What the firmware updater's exchanges and commands show. On top of the programming panes:
// the colour of the debug pane, and the rule that Burn is offered only while the map text
// holds all eight map sections (a flash text, a file listing or a dump has none).
#include "core/work/ProgPanes.h"

class UpdaterPanes : public ProgPanes {
    Q_OBJECT
public:
    explicit UpdaterPanes(QObject* parent = nullptr);

    // Text1 is blue and turns red at a failure.
    Colour text1Colour() const { return m_text1Colour; }
    void setText1Colour(Colour colour);

    // Whether LogText holds the eight sections "START~1".."END~8", each with 256 readable values.
    bool holdsMap() const { return m_holdsMap; }

    // Text1 in red, with a line appended.
    void failLine(const ByteText& line);
    // save and SENDecu_FILE together, as every block read sets them.
    void setImageButtons(bool on);

    // The state a fresh window starts from.
    void reset();

signals:
    void text1ColourChanged();

private:
    void logTextChanged();
    void keepBurnRule();

    Colour m_text1Colour = Colour::Blue;
    bool m_holdsMap = false;
};
