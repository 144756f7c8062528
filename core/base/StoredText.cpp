/*
 * Maps a settings value to text by its stored type: a missing value gives empty text, a list is
 * rejoined with commas and bytes are read as Latin-1.
 */
#include "core/base/StoredText.h"

#include <QStringList>

std::optional<QString> storedText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return QString();
    case QMetaType::QString: return value.toString();
    case QMetaType::QStringList: return value.toStringList().join(QLatin1Char(','));
    case QMetaType::QByteArray: return QString::fromLatin1(value.toByteArray());
    default: return std::nullopt;
    }
}
