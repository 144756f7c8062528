#pragma once
// Where the file dialogs start and what the save dialogs suggest. Log dialogs start in the logs
// folder, configuration and map dialogs in the configurations folder beside it
// (~/Documents/Quarvelin Configs, setting [Configs] Folder); each kind then starts where the
// last of its dialogs left off (settings [Folders] Logs and Configs).
#include "core/base/ByteText.h"
#include <QString>

enum class DialogKind { Logs, Configs };

// The folder a dialog of this kind starts in. The configurations folder is made when missing.
QString dialogStartFolder(DialogKind kind);
// A file was chosen in a dialog of this kind: the next one starts in its folder.
void rememberDialogFolder(DialogKind kind, const QString& chosenFile);
// The start folder with a name in it: a save dialog offers that name.
QString suggestedPath(DialogKind kind, const QString& name);

// The configurations folder: [Configs] Folder, else Quarvelin Configs in the documents folder.
QString configsFolder();
QString defaultConfigsFolder();

// The name a log goes by in the names suggested for it: the file it was opened from, without
// extension, or for an upload no file holds, the upload's time from the log's header
// (2026-03-14_09-05-07); "log" when neither is known.
QString logBaseName(const ByteText& dataLog, const QString& dataLogPath);
