#pragma once
// What the programming exchanges and workflows show: the text panes, the status line, the
// progress bar, the window caption and the command buttons of the window that runs them. The
// window binds its widgets to this; tests read it directly.
#include "core/base/ByteTextModel.h"
#include <QObject>
#include <QString>

class ProgPanes : public QObject {
    Q_OBJECT
public:
    enum class Colour { Blue, Red };
    // The command buttons the workflows enable and disable.
    enum class Button { READecu_EEPROM, SENDecu_FILE, save, open, Note, READ_ECUscreens, Count };

    explicit ProgPanes(QObject* parent = nullptr);

    ByteTextModel LogText; // the main image text
    ByteTextModel LogText_Verify; // the read-back text of a verify
    ByteTextModel Text1; // the debug log of exchanges
    ByteTextModel Text_ID; // the summary

    // Label_Message: the status line.
    const ByteText& message() const { return m_message; }
    Colour messageColour() const { return m_messageColour; }
    void setMessage(const ByteText& caption, Colour colour);

    // Bar32: progress, 0..32.
    int bar() const { return m_bar; }
    void setBar(int value);
    // A workflow failed: the status line in red with this caption, Bar32 at 0.
    void showFailure(const ByteText& caption);
    // A workflow found the port closed: says so in Text1 and the status line.
    void showNoConnection();

    // The window caption (it may carry a file name).
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption);

    bool enabled(Button b) const { return m_enabled[int(b)]; }
    void setEnabled(Button b, bool on);
    // save and SENDecu_FILE in their strong colours (yellow, red) once an image is present.
    bool imageColours() const { return m_imageColours; }
    void setImageColours(bool on);

    // A workflow is waiting on the dash: the window refuses to close and starts no command.
    bool busy() const { return m_busy; }
    void setBusy(bool on);

signals:
    void messageChanged();
    void barChanged(int value);
    void captionChanged();
    void buttonsChanged();
    void busyChanged(bool busy);

private:
    ByteText m_message;
    Colour m_messageColour = Colour::Blue;
    int m_bar = 0;
    QString m_caption;
    bool m_enabled[int(Button::Count)];
    bool m_imageColours = false;
    bool m_busy = false;
};

// Marks a workflow busy for its lifetime.
class BusyScope {
public:
    explicit BusyScope(ProgPanes& panes) : m_panes(panes), m_was(panes.busy()) { panes.setBusy(true); }
    ~BusyScope() { m_panes.setBusy(m_was); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    ProgPanes& m_panes;
    bool m_was;
};
