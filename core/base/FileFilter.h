#pragma once
// The program's file filters ("LOG files (*.KXL)|*.KXL|Text files (*.txt)|*.txt": a caption
// and a pattern per kind) and the extension a saved file gets from them.
#include <QString>
#include <QStringList>

namespace FileFilter {
// The captions, in order ("LOG files (*.KXL)", "Text files (*.txt)").
QStringList captions(const QString& filter);
// The extension of the filter's kind at index ("KXL"); empty for a pattern such as "*.*".
QString extension(const QString& filter, int index = 0);
// name with "." + extension added when the file name has no extension of its own; a name
// that has one, or an empty name (cancelled), is returned as it is.
QString withExtension(const QString& name, const QString& extension);
} // namespace FileFilter
