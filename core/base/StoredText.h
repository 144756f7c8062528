#pragma once
// A value of the settings file read as text. A value written by hand with commas and no quotes
// (Settings=500000,n,8,1) comes back from an INI file as a list; its parts joined by commas are
// what was written. Nothing when the value is not text at all (@Rect(...), @Variant(...)).
#include <QSettings>
#include <QString>
#include <optional>

std::optional<QString> storedText(const QVariant& value);
inline std::optional<QString> storedText(const QSettings& store, const QString& key)
{
    return storedText(store.value(key));
}
