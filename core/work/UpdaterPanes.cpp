/*
 * Keeps the updater panes consistent. Each change to LogText recomputes whether it holds a
 * burnable map. That result, and every button change, re-applies the rule that SENDecu_FILE stays
 * disabled without a map. Text1's colour signals only when it actually changes.
 */
#include "core/work/UpdaterPanes.h"

#include "core/config/ConfigImage.h"

UpdaterPanes::UpdaterPanes(QObject* parent) : ProgPanes(parent)
{
    connect(&LogText, &ByteTextModel::changed, this, &UpdaterPanes::logTextChanged);
    connect(this, &ProgPanes::buttonsChanged, this, &UpdaterPanes::keepBurnRule);
    reset();
}

void UpdaterPanes::reset()
{
    LogText.clear();
    LogText_Verify.clear();
    Text1.clear();
    Text_ID.set(ByteText("MAP Description") + CRLF);
    setText1Colour(Colour::Blue);
    setMessage("Quarvelin E.C.U. Status", Colour::Blue);
    setCaption(QStringLiteral("Quarvelin Firmware Updater"));
    setEnabled(Button::save, false);
    setEnabled(Button::SENDecu_FILE, false);
    setBar(0);
}

void UpdaterPanes::setText1Colour(Colour colour)
{
    // Equal colours return early, so text1ColourChanged fires only on a real change.
    if (colour == m_text1Colour)
        return;
    m_text1Colour = colour;
    emit text1ColourChanged();
}

void UpdaterPanes::failLine(const ByteText& line)
{
    setText1Colour(Colour::Red);
    Text1.append(line);
}

void UpdaterPanes::setImageButtons(bool on)
{
    setEnabled(Button::save, on);
    setEnabled(Button::SENDecu_FILE, on);
}

void UpdaterPanes::logTextChanged()
{
    const ByteText& text = LogText.text();
    // The cheap search for the last section's start marker comes first, so the full parseImage
    // runs only on texts that could hold all eight sections.
    m_holdsMap = text.contains("START~8") && ConfigImage::parseImage(text).ok;
    keepBurnRule();
}

void UpdaterPanes::keepBurnRule()
{
    // Whatever enabled it, Burn is not offered for a text it could not burn.
    if (!m_holdsMap && enabled(Button::SENDecu_FILE))
        setEnabled(Button::SENDecu_FILE, false);
}
