/*
 * Keeps a parse of the image text in step with the text model, and changes values only through
 * ConfigImage::setValue. An edit therefore rewrites the text, and the model's changed signal
 * brings it back through reparse. m_read holds the blocks as first read or opened, which
 * changedSinceRead measures against. m_undo stacks each value an edit replaced.
 */
#include "core/config/ImageEdits.h"

ImageEdits::ImageEdits(ByteTextModel& text, QObject* parent) : QObject(parent), m_text(text)
{
    connect(&m_text, &ByteTextModel::changed, this, &ImageEdits::reparse);
    // The first parse runs at once so that m_parse matches the text before any change arrives.
    reparse();
}

void ImageEdits::reparse()
{
    m_parse = ConfigImage::parseImage(m_text.text());
    emit changed();
}

// No range check is made here; callers pass a section from 1..8 and an offset from 0..255.
int ImageEdits::value(int section, int offset) const { return m_parse.blocks[size_t(section - 1)][size_t(offset)]; }

std::optional<int> ImageEdits::readValue(int section, int offset) const
{
    if (!m_read)
        return std::nullopt;
    return (*m_read)[size_t(section - 1)][size_t(offset)];
}

bool ImageEdits::changedSinceRead(int section, int offset) const
{
    const std::optional<int> was = readValue(section, offset);
    // False when there is no baseline or the image does not parse, even if the values differ.
    return readable() && was && *was != value(section, offset);
}

ByteText ImageEdits::refusal(const QString& input)
{
    const QString t = input.trimmed();
    // Accepts one to three digits after trimming: " 42 " passes, "256" fails the limit, "1000"
    // fails the length and "-1" fails the digit check. A refusal quotes at most 20 characters of
    // the input.
    bool digits = !t.isEmpty() && t.size() <= 3;
    for (QChar c : t)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits && t.toInt() <= 255)
        return {};
    return "\"" + fromDisplay(t.left(20)) + "\" is not a value: type a whole number from 0 to 255";
}

ByteText ImageEdits::edit(int section, int offset, const QString& input)
{
    if (ByteText why = refusal(input); !why.isEmpty())
        return why;
    if (!readable())
        return "the image cannot be edited: " + problem();
    const int before = value(section, offset);
    const int after = input.trimmed().toInt();
    // An unchanged value writes nothing and pushes no undo step.
    if (before == after)
        return {};
    if (!set(section, offset, after))
        return "the image cannot be edited: " + problem();
    // The step keeps the value that was replaced, so undo writes it back through the same set.
    m_undo.append({section, offset, before});
    emit changed();
    return {};
}

bool ImageEdits::undo()
{
    if (m_undo.isEmpty() || !readable())
        return false;
    // The step is taken off the stack before it is written back.
    const Step s = m_undo.takeLast();
    set(s.section, s.offset, s.before);
    emit changed();
    return true;
}

bool ImageEdits::set(int section, int offset, int value)
{
    const ConfigImage::ValueEdit e = ConfigImage::setValue(m_text.text(), section, offset, value);
    if (e.ok)
        m_text.set(e.text); // reparsed through changed()
    return e.ok;
}

void ImageEdits::startFromRead()
{
    m_undo.clear();
    // The baseline always follows this read: when the image cannot be parsed, no baseline is left.
    m_read.reset();
    if (readable())
        m_read = m_parse.blocks;
    emit changed();
}

void ImageEdits::startFromFile()
{
    m_undo.clear();
    // With no read to measure from, the image as opened is the measure.
    if (!m_read && readable())
        m_read = m_parse.blocks;
    emit changed();
}
