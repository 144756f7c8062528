/*
 * Each change to the held text emits changed() once, and a call that would leave the text as it
 * was emits nothing.
 */
#include "core/base/ByteTextModel.h"

void ByteTextModel::set(const ByteText& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void ByteTextModel::append(const ByteText& text)
{
    if (text.isEmpty())
        return;
    m_text += text;
    emit changed();
}

void ByteTextModel::prepend(const ByteText& text)
{
    if (text.isEmpty())
        return;
    m_text.prepend(text);
    emit changed();
}
