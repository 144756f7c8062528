#pragma once
#include <QString>

// The folder the file dialogs start in: the program's own when it may be written, else the
// user's documents.
QString dialogStartFolder();
